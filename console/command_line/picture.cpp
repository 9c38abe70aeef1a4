// SPDX-License-Identifier: MIT
#include "console/command_line/picture.hpp"

#include <algorithm>
#include <cmath>

#include "console/command_line/row_text.hpp"
#include "console/numbers/number_format.hpp"
#include "console/numbers/shortest_float.hpp"
#include "console/text/joined.hpp"

namespace console {
namespace {

// Turns held rows into a picture ready to draw: which columns become series, which panel each goes
// on, and what round-numbered range each axis has. plotted_columns chooses the column places
// first, and picture_of then groups them into panels by axis name. Extent gathers the finite
// values of an axis, and round_ticks widens that range to whole steps. A column's place in the
// table is also its index within a held row, so both must use the same table.
std::string_view axis_of(const Column& column, Units units) {
  const std::string_view axis = units == Units::metric ? column.axis.metric : column.axis.imperial;
  return axis.empty() ? name_of(column, units) : axis;
}

// The place of the column named `name` in either units; columns.size() where none.
std::size_t column_place(const Table& table, std::string_view name) {
  for (std::size_t i = 0; i < table.columns.size(); ++i) {
    if (table.columns[i].imperial_name == name || table.columns[i].metric_name == name) return i;
  }
  return table.columns.size();
}

bool drawable(const Column& column, const Table& table) {
  return column.role != Role::verdict && is_shown(column, table);
}

// The low and high mean nothing until `any` is set, so callers choose their own range for an axis
// without a finite value.
struct Extent {
  double low = 0;
  double high = 0;
  bool any = false;

  void take(double value) {
    // A NaN or an infinity is skipped, as it would leave the axis without a usable step.
    if (!std::isfinite(value)) return;
    low = any ? std::min(low, value) : value;
    high = any ? std::max(high, value) : value;
    any = true;
  }
};

}  // namespace

// The step is the smallest of 1, 2, 5 or 10 times a power of ten that is not below the raw one.
// For 0 to 2700 with 5 wanted, raw is 540 and power 100; 500 is too small, so the step is 1000 and
// the 4 ticks run from 0 to 3000.
Ticks round_ticks(double low, double high, std::size_t wanted) {
  if (!(high > low)) {
    // One value: a step of a round size about it.
    const double size = low == 0 ? 1 : std::pow(10.0, std::floor(std::log10(std::fabs(low))));
    low -= size;
    high += size;
  }
  const double raw = (high - low) / static_cast<double>(std::max<std::size_t>(wanted, 1));
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  double step = 10 * power;
  for (const double factor : {1.0, 2.0, 5.0}) {
    // The tolerance keeps a raw step that rounding put a hair above a factor from jumping to the
    // next one.
    if (factor * power >= raw * (1 - 1e-9)) {
      step = factor * power;
      break;
    }
  }
  Ticks ticks;
  ticks.step = step;
  // A bound that is a multiple of the step but for rounding counts as one, here and for `last`, so
  // no spare tick is added.
  ticks.first = std::floor(low / step + 1e-9) * step;
  const double last = std::ceil(high / step - 1e-9) * step;
  ticks.count = static_cast<std::size_t>(std::llround((last - ticks.first) / step)) + 1;
  // A step of 0.5 has a logarithm of about -0.3, whose floor -1 gives one decimal; steps of 1 or
  // more give none.
  ticks.decimals = std::clamp(static_cast<int>(-std::floor(std::log10(step) + 1e-9)), 0, 3);
  return ticks;
}

double scaled(double value, double low, double high, double to_low, double to_high) {
  // Nothing is clamped, and to_low may exceed to_high to turn an axis over: 1500 of [0, 3000] onto
  // [400, 0] is 200.
  return to_low + (value - low) / (high - low) * (to_high - to_low);
}

std::string tick_label(double value, int decimals) {
  FixedText room{};
  // A tick near zero is zero, not "-0".
  if (std::fabs(value) < 1e-9) value = 0;
  return std::string(write_fixed(static_cast<float>(value), decimals, room));
}

std::string plotted_columns(const Table& table, std::string_view plot, const RowLimits& limits, const XAxis& x,
                            std::vector<std::size_t>& plotted) {
  plotted.clear();
  const auto is_x = [&x](std::size_t place) { return x.source == XSource::column && x.place == place; };
  if (plot.empty()) {
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
      const Column& column = table.columns[i];
      if (!drawable(column, table) || is_x(i)) continue;
      // A limit brings in a column that is no result, so that its line has a series beside it.
      if (column.role == Role::result || limits.given[i]) plotted.push_back(i);
    }
    return "";
  }
  for (std::size_t begin = 0;;) {
    // The last name has no comma after it; npos then becomes the text's end, which also ends the
    // loop.
    const std::size_t end = std::min(plot.find(',', begin), plot.size());
    const std::string_view name = plot.substr(begin, end - begin);
    const std::size_t place = column_place(table, name);
    if (place == table.columns.size() || !drawable(table.columns[place], table)) {
      std::string names;
      for (const Column& column : table.columns) {
        if (drawable(column, table)) names += joined({names.empty() ? "" : ", ", name_of(column, table.units)});
      }
      return joined({"--plot names no column drawn: \"", name, "\" (the columns: ", names, ")"});
    }
    // A name given twice, or in both units, is drawn once, at its first place in the order given.
    if (std::find(plotted.begin(), plotted.end(), place) == plotted.end()) plotted.push_back(place);
    if (end == plot.size()) return "";
    begin = end + 1;
  }
}

Picture picture_of(const Table& table, const HeldRows& held, std::span<const std::size_t> plotted,
                   const RowLimits& limits, const XAxis& x, std::size_t wanted_x_ticks, std::size_t wanted_y_ticks) {
  Picture picture;
  picture.x_name = x.name;
  Extent xs;
  for (const float value : held.xs) xs.take(value);
  picture.x = round_ticks(xs.any ? xs.low : 0, xs.any ? xs.high : 1, wanted_x_ticks);
  for (const std::size_t place : plotted) {
    const Column& column = table.columns[place];
    const std::string_view axis = axis_of(column, table.units);
    auto panel = std::find_if(picture.panels.begin(), picture.panels.end(),
                              [axis](const Panel& each) { return each.axis == axis; });
    if (panel == picture.panels.end()) {
      picture.panels.push_back({std::string(axis), {}, {}, {}});
      // Adding a panel may move the others, so the iterator is taken afresh.
      panel = picture.panels.end() - 1;
    }
    // The colour counts on across panels, so no two series of a picture share one.
    panel->series.push_back({place, name_of(column, table.units), picture.series_count++});
    if (limits.given[place]) {
      ShortestText room{};
      const std::string_view unit =
          table.units == Units::metric ? column.limit.metric_unit : column.limit.imperial_unit;
      panel->limits.push_back({limits.least[place], joined({"--", column.limit.option.name, " ",
                                                            write_shortest(limits.least[place], room), " ", unit})});
    }
  }
  const std::size_t rows = held.xs.size();
  for (Panel& panel : picture.panels) {
    Extent ys;
    for (const Series& series : panel.series) {
      for (std::size_t row = 0; row < rows; ++row) ys.take(held.values[row * held.width + series.column]);
    }
    // The limits widen the range too, so a limit beyond every value still falls inside its panel.
    for (const LimitLine& limit : panel.limits) ys.take(limit.value);
    // Values above zero are drawn from zero, so that a line's height is its size.
    if (ys.any && ys.low > 0) ys.low = 0;
    panel.y = round_ticks(ys.any ? ys.low : 0, ys.any ? ys.high : 1, wanted_y_ticks);
  }
  return picture;
}

}  // namespace console
