// SPDX-License-Identifier: MIT
// A writer for each output format, chosen once by its Format: each format's
// header, row (with a batch's kept cells) and end in one place, one file a
// format (text_writer.cpp, csv_writer.cpp, json_writer.cpp,
// table_writer.cpp, svg_writer.cpp, chart_writer.cpp). The text, csv,
// json and table writers write a row as it comes; the pictures (svg, chart)
// hold their rows in their WriterState, up to most_held_rows, and write the
// whole at the end (docs/output_formats.md).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "console/command_line/limits.hpp"
#include "console/command_line/picture.hpp"
#include "console/command_line/round_totals.hpp"
#include "console/command_line/row_text.hpp"
#include "console/command_line/table.hpp"
#include "console/streams/output.hpp"

namespace console {

// The chart's room at the terminal: the window's, or 80 by 24 through a
// pipe; in UTF-8 (braille) or ASCII, in colour at a terminal.
struct ChartRoom {
  int columns = 80;
  int rows = 24;
  bool utf8 = false;
  bool colour = false;
};

// The chart's room on standard output (`at_terminal`: it is a terminal).
ChartRoom chart_room(bool at_terminal);

// How a csv cell is written: its entry's text, true or false, or with two
// or three decimals (the kind's value).
enum class CsvKind : std::uint8_t { entry = 0, verdict = 1, two_decimals = 2, three_decimals = 3 };

// A cell of a csv row: the place of its value in the row, and how it is written.
struct CsvCell {
  std::uint8_t place = 0;
  CsvKind kind = CsvKind::entry;
};

inline constexpr std::size_t no_line_entries = SIZE_MAX;

// The cells of a table's csv row, found once (the columns shown, then the
// count columns), with the delimiter and the most characters they take,
// where each row would test every column again. Room for any row a load
// writes (loads.cpp: most_columns + most_counts values).
struct CsvCells {
  std::array<CsvCell, 32> cells{};
  std::size_t count = 0;
  std::size_t most = 0;  // the most characters of the cells, their delimiters and the LF
  char delimiter = ',';
  bool decimal_comma = false;  // a number's point is a comma
  // The cells from the first that show an entry's text, with commas
  // between, where every other cell is a result (two or three decimals),
  // else no_line_entries: a row whose line holds as many texts (KnownTexts)
  // is its line's fields and its results.
  std::size_t line_entries = no_line_entries;
  bool found = false;
};

// What a writer keeps between its calls.
struct WriterState {
  Screenful screenful;  // the aligned table's place on the screen
  // The csv's delimiter, ',', ';' or a tab; with ';' or a tab its numbers
  // have a decimal comma, as a file of that dialect is read.
  char csv_delimiter = ',';
  RoundSums sums;                      // the totals of text and of the aligned table, where the table has them
  std::vector<std::string> json_keys;  // the kept columns' keys in JSON, each once
  RowLimits limits;                    // the limits of the row written last (the loads set them before it)
  XAxis x;                             // each row's x: a range, the ladder's entry, --x, or the row's number
  float row_x = 0;                     // the x of the row written last
  Reach reach;                         // how far the rows met the limits, for the closing line
  bool closing = false;                // a batch or a ladder held to limits: the closing line at the end
  // A picture's: its rows, the columns it draws, the chart's room.
  HeldRows held;
  std::vector<std::size_t> plotted;
  ChartRoom room;
  bool full = false;   // a row came beyond most_held_rows: nothing is drawn
  KnownTexts known;    // of the row written next (the loads set them before it)
  CsvCells csv_cells;  // of the table the csv rows are written in
};

struct Writer {
  // Before the first row (a batch's or a ladder's at once): the csv header,
  // the aligned table's, or nothing; `kept` has no values here.
  void (*header)(Output& output, const Table& table, WriterState& state, const KeptFields& kept);
  // One row: a batch's kept fields, then a value for each column of the
  // table, in order, shown or not, then one for each count column.
  void (*row)(Output& output, const Table& table, std::span<const float> values, WriterState& state,
              const KeptFields& kept);
  // After the last row, before standard output is flushed.
  void (*end)(Output& output, const Table& table, WriterState& state);
};

extern const Writer text_writer;
extern const Writer csv_writer;
extern const Writer json_writer;
extern const Writer table_writer;
extern const Writer svg_writer;
extern const Writer chart_writer;

// Whether the format's writer holds its rows to the end (a picture).
constexpr bool holds_rows(Format format) { return format == Format::svg || format == Format::chart; }

// A picture's row held, or `state.full` where most_held_rows are held already.
void hold_row(const Table& table, std::span<const float> values, WriterState& state);

// The closing line, where the rows are held to limits.
void write_closing_line(Output& output, const Table& table, const WriterState& state);

// The end of text and of the aligned table: the totals of --rounds, then the
// closing line.
void write_totals_and_closing_line(Output& output, const Table& table, WriterState& state);

// The writer of `format`: a Format without its writer does not compile (-Wswitch).
const Writer& writer_of(Format format);

// For the writers that write nothing before their rows, or after them.
void write_no_header(Output& output, const Table& table, WriterState& state, const KeptFields& kept);
void write_no_end(Output& output, const Table& table, WriterState& state);

}  // namespace console
