// SPDX-License-Identifier: MIT
// The limits a row is held to (--min-energy, --min-velocity, --game, each a
// least value of one column, declared with that column), the verdict on
// them, and how far a batch or a ladder still meets them all: the x value
// of each row (a range column, the ladder's varying entry, a column --x
// names, or the row's number) and the closing line that names the farthest
// x that meets every limit, with the first after it that does not ("Meets
// 1000 ft-lbf out to 400 yd; not at 500 yd.").
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "console/command_line/table.hpp"

namespace console {

// The most columns a program's table has (powder_charge's has 14).
inline constexpr std::size_t most_columns = 16;

// The limits of one row, by the place of the column each holds.
struct RowLimits {
  std::array<float, most_columns> least{};
  std::array<bool, most_columns> given{};
  bool any = false;
};

// Whether the row's `values` (one a column, in order) meet every limit given.
bool meets_limits(const RowLimits& limits, std::span<const float> values);

// The limits given, "1000 ft-lbf and 1800 fps"; with `values`, those the row misses alone.
std::string limits_named(const Table& table, const RowLimits& limits, std::span<const float> values = {});

// Where a row's x value comes from.
enum class XSource { row_number, column, kept };

struct XAxis {
  XSource source = XSource::row_number;
  std::size_t place = 0;  // the column's, or the kept field's
  std::string name = "Row";
  std::string unit;  // "yd", where the name carries one
};

// The unit a header carries, in brackets or after its last "_": "yd" of
// "Range (yd)" and of "range_yd"; empty where none.
std::string_view unit_in_name(std::string_view name);

// Whether a kept column's header names a range: "range" or "distance" with a unit of yd or m.
bool names_a_range(std::string_view name);

// The x value of a row (NaN where a kept field is no number); `row_number` counts from 1.
float x_of(const XAxis& x, std::span<const float> values, std::span<const std::string_view> kept_values,
           std::size_t row_number);

// How far the rows met every limit, in their order.
struct Reach {
  std::size_t rows = 0;
  bool any_met = false;
  float last_met = 0;  // the x of the last row that met them all
  bool unmet_after = false;
  float first_unmet_after = 0;  // the x of the first row after it that did not
  bool any_unmet = false;
  float first_unmet = 0;  // of all the rows
};

void note_reach(Reach& reach, float x, bool met);

// The closing line, with its line end: "Meets 1000 ft-lbf out to 400 yd; not at 500 yd.\n".
std::string closing_line(const Table& table, const RowLimits& limits, const XAxis& x, const Reach& reach);

// The text block's line on the row's verdict: "Meets 1000 ft-lbf.\n" or "Falls short of 1800 fps.\n".
std::string verdict_line(const Table& table, const RowLimits& limits, std::span<const float> values);

}  // namespace console
