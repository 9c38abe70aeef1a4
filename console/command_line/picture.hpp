// SPDX-License-Identifier: MIT
// What a picture (--format=svg, --format=chart) draws, apart from how: the
// rows held until the end, at most most_held_rows of them
// (docs/output_formats.md); the results drawn, a line each, on panels of
// their own scale (the columns' axis names: the two game weights share
// one); each panel's range with its ticks at round numbers; the limits as
// lines across.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/command_line/limits.hpp"
#include "console/command_line/table.hpp"

namespace console {

// The most rows a picture holds: a chart of more has more points than a screen or a page shows.
inline constexpr std::size_t most_held_rows = 10'000;

// The rows held: for each, its x and a value for each column.
struct HeldRows {
  std::vector<float> xs;
  std::vector<float> values;  // row after row, `width` values each
  std::size_t width = 0;
};

// Round numbers from `low` to `high`: 1, 2 or 5 times a power of ten
// apart, the first at or below `low`, the last at or above `high`, about
// `wanted` steps between.
struct Ticks {
  double first = 0;
  double step = 1;
  std::size_t count = 2;  // the ticks, the first and the last among them
  int decimals = 0;       // what a tick's label needs, 0 to 3

  double last() const { return first + step * static_cast<double>(count - 1); }
  double at(std::size_t i) const { return first + step * static_cast<double>(i); }
};

Ticks round_ticks(double low, double high, std::size_t wanted);

// `value` of [low, high] at its place in [to_low, to_high] (high above low).
double scaled(double value, double low, double high, double to_low, double to_high);

// A tick's label: its value with the ticks' decimals ("1.5", "-200").
std::string tick_label(double value, int decimals);

struct Series {
  std::size_t column = 0;  // its place in the row
  std::string_view name;
  std::size_t colour = 0;  // its place among all the picture's series
};

struct LimitLine {
  float value = 0;
  std::string label;  // "min-energy 1000 ft-lbf"
};

struct Panel {
  std::string axis;  // "Energy (ft-lbf)"
  std::vector<Series> series;
  std::vector<LimitLine> limits;
  Ticks y;
};

struct Picture {
  std::string x_name;
  Ticks x;
  std::vector<Panel> panels;
  std::size_t series_count = 0;
};

// The columns a picture draws: those `plot` names (COLUMN[,COLUMN]...,
// by either units' names), else every result shown and each column held
// to a limit; never the x column. The usage error where `plot` names a
// column not drawn, else empty.
std::string plotted_columns(const Table& table, std::string_view plot, const RowLimits& limits, const XAxis& x,
                            std::vector<std::size_t>& plotted);

// The picture of `held`, its columns `plotted`, the limits `limits`.
Picture picture_of(const Table& table, const HeldRows& held, std::span<const std::size_t> plotted,
                   const RowLimits& limits, const XAxis& x, std::size_t wanted_x_ticks, std::size_t wanted_y_ticks);

}  // namespace console
