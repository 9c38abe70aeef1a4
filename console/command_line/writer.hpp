// SPDX-License-Identifier: MIT
// A writer for each output format, chosen once by its Format: each format's
// header, row (with a batch's kept cells) and end in one place, one file a
// format (text_writer.cpp, csv_writer.cpp, json_writer.cpp,
// table_writer.cpp). Every writer today writes a row as it comes; a writer
// that needs the whole table (a chart) would keep its rows in its
// WriterState and write them at the end (docs/output_formats.md).
#pragma once

#include <span>

#include "console/command_line/round_totals.hpp"
#include "console/command_line/table.hpp"
#include "console/streams/output.hpp"

namespace console {

// What a writer keeps between its calls.
struct WriterState {
  Screenful screenful;  // the aligned table's place on the screen
  // The csv's delimiter, ',', ';' or a tab; with ';' or a tab its numbers
  // have a decimal comma, as a file of that dialect is read.
  char csv_delimiter = ',';
  RoundSums sums;  // the totals of text and of the aligned table, where the table has them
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

// The writer of `format`: a Format without its writer does not compile (-Wswitch).
const Writer& writer_of(Format format);

// For the writers that write nothing before their rows, or after them.
void write_no_header(Output& output, const Table& table, WriterState& state, const KeptFields& kept);
void write_no_end(Output& output, const Table& table, WriterState& state);

}  // namespace console
