// SPDX-License-Identifier: MIT
// A batch's row read in the one scan of its line, nearly every row: a line
// led by a letter or a digit, without quotes, a NUL, a ';' or a tab, split
// at commas into just the layout's fields, each entry's field a plain
// number (no unit, not below 0) in the units wanted. The fields are views
// into the input buffer and the numbers are read as they are found.
// Any other line is left to the record's reader (csv_reader.hpp) and
// read_row_with (csv_rows.hpp), which read such a line alike.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "console/command_line/csv_reader.hpp"
#include "console/command_line/csv_rows.hpp"

namespace console {

// The most fields a row so read has.
inline constexpr std::size_t most_plain_fields = 16;

// Of a field, no entry (it is kept or passed over), or no kept cell.
inline constexpr unsigned char no_entry = 0xFF;
inline constexpr unsigned char not_kept = 0xFF;

// How a field is read: an entry's that is no kept cell as a number in its
// word where it can be, or scanned for its end; past the last, none.
enum class PlainField : unsigned char { number, scanned, beyond };

// How a layout's rows are read in one scan, found once for the layout.
struct PlainRowPlan {
  bool usable = false;  // the layout's rows may be so read
  // Its fields are the kept cells in their order, then entries' alone: a
  // row of them all shortest and untrimmed is written back as its line holds it.
  bool echoes = false;
  std::size_t fields = 0;
  std::size_t entry_fields = 0;                            // the fields that give an entry
  std::array<unsigned char, most_plain_fields> entries{};  // the entry each field gives, or no_entry
  std::array<unsigned char, most_plain_fields> kept{};     // the kept cell each field is, or not_kept
  std::array<PlainField, most_plain_fields + 1> kinds{};   // beyond from `fields` on
};

// The plan of the rows `reading` reads in `dialect`, with the field of
// each kept cell in `kept_fields` (or -1); not usable where a comma does
// not separate, a field is read otherwise than as a plain number, more
// fields are read than most_values, or a kept cell is read as Windows-1252.
PlainRowPlan plain_row_plan(const RowReading& reading, const Dialect& dialect, bool windows_1252,
                            std::span<const std::ptrdiff_t> kept_fields);

// What read_plain_row found of a line.
struct PlainLine {
  std::size_t length;  // without its LF; npos where the line is not taken
  bool ascii;          // no byte above ASCII
};

// The row of `bytes` up to their first LF by `plan`: its values in `row`,
// as read_row_with gives them (with its line_fields where the plan echoes
// and the row allows), and its kept fields, trimmed, in `kept`
// (those of no field left as they are). Nothing taken (length npos, `row`
// and `kept` then undefined) for a line that is not such a row, or has no
// LF within its first longest_entry + 1 bytes.
PlainLine read_plain_row(std::string_view bytes, const PlainRowPlan& plan, RowValues& row,
                         std::span<std::string_view> kept);

}  // namespace console
