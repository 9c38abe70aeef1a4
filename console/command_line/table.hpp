// SPDX-License-Identifier: MIT
// One load's entries and results as a table row: the program's text block,
// a CSV row (RFC 4180; numbers only, so nothing is quoted), a JSON line
// (one object, JSON Lines) or a line of an aligned table for people.
// Entries are written in the fewest characters that read back to the
// single-precision value used; results with the decimals the screen shows,
// by the same formatter, so that a table never disagrees with the
// conversation.
//
// The aligned table: a header line of the CSV column names, then a line a
// row; each column as wide as its name or `narrowest_cell`, whichever is
// more, numbers right-aligned under a right-aligned name, `cell_gap`
// blanks between columns. A value wider than its column widens its own cell
// only, so that a row never waits for the rows after it. At a terminal the
// header comes again at the top of every screenful (the window's rows);
// through a pipe or into a file it is written once.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "console/command_line/options.hpp"
#include "console/output.hpp"

namespace console {

enum class Shown { entry, two_decimals, three_decimals };

struct Column {
  std::string_view name;  // the CSV header and the JSON key, with the unit
  Shown shown;
};

// Columns of the cost of N of something (a box of rounds), one for each N
// asked for, after the table's columns: named `name` and N, with two
// decimals; in text a line below the block,
// "`line_begin`N`line_middle`VALUE.", its `line_middle` ending where the
// block's lines end theirs, at `line_middle_end`.
struct CountColumns {
  std::span<const std::uint32_t> counts;
  std::string_view name;         // "cost_per_"
  std::string_view line_begin;   // "The cost of "
  std::string_view line_middle;  // " rounds is "; with 1, `line_middle_one`
  std::string_view line_middle_one;
  std::size_t line_middle_end = 0;
};

struct Table {
  std::span<const Column> columns;
  // The text block, with a "%.2f" or "%.3f" field for each column that is
  // not an entry, in the columns' order.
  std::string_view text;
  CountColumns count_columns;
};

inline constexpr std::size_t narrowest_cell = 10;
inline constexpr std::size_t cell_gap = 2;

// Where an aligned table stands: the rows of the terminal it is shown on
// (0 where it is not shown on one) and the lines written since its header.
struct Screenful {
  int rows = 0;
  int lines = 0;
};

// The CSV header line, or the aligned table's; nothing in the other formats.
void write_header(Output& output, Format format, const Table& table, Screenful& screenful);

// One row: a value for each column, then for each count column, in order.
void write_row(Output& output, Format format, const Table& table, std::span<const float> values, Screenful& screenful);

}  // namespace console
