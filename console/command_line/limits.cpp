// SPDX-License-Identifier: MIT
#include "console/command_line/limits.hpp"

#include <cmath>
#include <limits>

#include "console/numbers/measured_entry.hpp"
#include "console/numbers/shortest_float.hpp"
#include "console/text/joined.hpp"

namespace console {
namespace {

// Holds rows to the least values of their columns and words the outcome. For a single row,
// meets_limits decides and verdict_line names what was met or missed. Over many rows, x_of gives
// each its x, note_reach folds x and verdict into a Reach in row order, and closing_line reads the
// Reach after the last row.
bool met(const RowLimits& limits, std::span<const float> values, std::size_t place) {
  // A NaN value compares false, so it misses a limit given for its column.
  return !limits.given[place] || values[place] >= limits.least[place];
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Only `name` is lowered, so `word` must be in lower case already.
bool contains_word(std::string_view name, std::string_view word) {
  if (name.size() < word.size()) return false;
  for (std::size_t at = 0; at + word.size() <= name.size(); ++at) {
    bool same = true;
    for (std::size_t i = 0; same && i < word.size(); ++i) same = lower(name[at + i]) == word[i];
    if (same) return true;
  }
  return false;
}

std::string shortest(float value) {
  ShortestText room{};
  return std::string(write_shortest(value, room));
}

// An x value as the closing line names it: "400 yd", or "row 4".
std::string x_text(const XAxis& x, float value) {
  if (x.source == XSource::row_number) return joined({"row ", shortest(value)});
  if (x.unit.empty()) return joined({x.name, " ", shortest(value)});
  return joined({shortest(value), " ", x.unit});
}

}  // namespace

bool meets_limits(const RowLimits& limits, std::span<const float> values) {
  // The second bound keeps `place` inside the arrays of RowLimits.
  for (std::size_t place = 0; place < values.size() && place < most_columns; ++place) {
    if (!met(limits, values, place)) return false;
  }
  return true;
}

std::string limits_named(const Table& table, const RowLimits& limits, std::span<const float> values) {
  std::string named;
  std::size_t count = 0;
  for (std::size_t place = 0; place < table.columns.size(); ++place) {
    // Empty `values` lists every limit given; otherwise those the row meets are left out.
    if (!limits.given[place] || (!values.empty() && met(limits, values, place))) continue;
    const ColumnLimit& limit = table.columns[place].limit;
    const std::string one = joined(
        {shortest(limits.least[place]), " ", table.units == Units::metric ? limit.metric_unit : limit.imperial_unit});
    // The second limit is joined with " and " before it is known whether a third follows; the
    // block below then mends it.
    named = count == 0 ? one : joined({named, count == 1 ? " and " : ", ", one});
    ++count;
  }
  // Three or more: "a, b and c".
  if (count > 2) {
    // With three, "a and b, c" becomes "a, b, c", then "a, b and c".
    const std::size_t first_and = named.find(" and ");
    named.replace(first_and, 5, ", ");
    const std::size_t last_comma = named.rfind(", ");
    named.replace(last_comma, 2, " and ");
  }
  return named;
}

std::string_view unit_in_name(std::string_view name) {
  const std::size_t open = name.find_last_of("([");
  if (open != std::string_view::npos) {
    // A bracket left open falls through to the underscore rule.
    const std::size_t close = name.find_first_of(")]", open);
    if (close != std::string_view::npos) return name.substr(open + 1, close - open - 1);
  }
  const std::size_t underscore = name.rfind('_');
  if (underscore != std::string_view::npos) return name.substr(underscore + 1);
  return {};
}

bool names_a_range(std::string_view name) {
  const std::string_view unit = unit_in_name(name);
  // The unit must be spelled as one of these, while the word beside it matches in any case:
  // "RANGE_yd" counts, "range_YD" does not.
  const bool range_unit = unit == "yd" || unit == "m" || unit == "yds" || unit == "Yd" || unit == "M";
  return range_unit && (contains_word(name, "range") || contains_word(name, "distance"));
}

float x_of(const XAxis& x, std::span<const float> values, std::span<const std::string_view> kept_values,
           std::size_t row_number) {
  switch (x.source) {
    // `x.place` is not checked here, so it must lie within `values`.
    case XSource::column: return values[x.place];
    case XSource::kept: {
      if (x.place >= kept_values.size()) break;
      const MeasuredEntry entry = parse_measured(kept_values[x.place], {});
      if (entry.status != MeasuredEntryStatus::number) break;
      return entry.value;
    }
    case XSource::row_number: return static_cast<float>(row_number);
  }
  // Reached by a kept field that is absent or no number; note_reach counts such a row but takes no
  // x from it.
  return std::numeric_limits<float>::quiet_NaN();
}

void note_reach(Reach& reach, float x, bool met) {
  ++reach.rows;
  if (std::isnan(x)) return;
  if (met) {
    reach.any_met = true;
    reach.last_met = x;
    // A later row that meets the limits cancels an earlier miss. With 300 met, 400 missed and 500
    // met, `last_met` is 500 and no miss follows it.
    reach.unmet_after = false;
    return;
  }
  if (!reach.any_unmet) reach.first_unmet = x;
  reach.any_unmet = true;
  // Only the first miss after `last_met` is kept: 500 and 600 both missed after 400 leaves 500.
  if (reach.any_met && !reach.unmet_after) {
    reach.first_unmet_after = x;
    reach.unmet_after = true;
  }
}

std::string closing_line(const Table& table, const RowLimits& limits, const XAxis& x, const Reach& reach) {
  const std::string named = limits_named(table, limits);
  if (!reach.any_met) {
    // Neither flag is set when there were no rows, or when each x was NaN.
    if (!reach.any_unmet) return joined({"No row to hold to ", named, ".\n"});
    return joined({"Does not meet ", named, " at ", x_text(x, reach.first_unmet), " or after.\n"});
  }
  const std::string reached = joined({"Meets ", named, " out to ", x_text(x, reach.last_met)});
  if (!reach.unmet_after) return joined({reached, ", the last row.\n"});
  return joined({reached, "; not at ", x_text(x, reach.first_unmet_after), ".\n"});
}

std::string verdict_line(const Table& table, const RowLimits& limits, std::span<const float> values) {
  if (meets_limits(limits, values)) return joined({"Meets ", limits_named(table, limits), ".\n"});
  // Passing `values` narrows the list to the limits this row misses.
  return joined({"Falls short of ", limits_named(table, limits, values), ".\n"});
}

}  // namespace console
