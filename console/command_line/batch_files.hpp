// SPDX-License-Identifier: MIT
// A batch's rows from the files named on the command line, read in turn
// ("-" is standard input), or from standard input where none is named. A
// file that cannot be opened or read is named with the reason and the
// others go on; a refused line is named with its file and line
// ("log.csv:7: ..."; "line 7: ..." for standard input alone), and the
// others go on.
//
// The output has one header: its kept columns (header_match.hpp) are the
// first file's, and a later file fills those it has by name.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/command_line/csv_reader.hpp"
#include "console/command_line/csv_rows.hpp"
#include "console/command_line/kept_text.hpp"
#include "console/command_line/plain_row.hpp"
#include "console/streams/output.hpp"

namespace console {

struct BatchFiles {
  // What the command line says.
  std::span<const std::string_view> files;
  Dialect dialect;
  RowNames names;
  bool metric = false;
  std::span<const ColumnName> renamed;
  std::array<bool, most_values> fixed{};  // the entries given as options
  bool entries_optional = false;          // a loads file: a column or field of an entry may be missing
  bool refused_rows_returned = false;     // a loads file: a refused row is the caller's, its refusal in `row`
  Encoding encoding = Encoding::guessed;  // how a kept cell's text is read

  // Where it stands.
  std::size_t next_file = 0;
  bool reading = false;  // a file is open
  int fd = -1;
  bool from_standard_input = false;  // fd is standard input's, never closed here
  std::string_view name;             // the file's, for messages; empty for standard input alone
  CsvReader reader;
  CsvRecord record;      // the record taken last; of a row read in one scan, its line number alone
  bool first = true;     // no record of this file but skipped ones came yet
  bool pending = false;  // `record` is a row not taken yet
  RowLayout layout;
  RowReading row_reading;                   // how the layout's rows are read
  bool reading_found = false;               // `row_reading` is the layout's, in the reader's dialect
  PlainRowPlan plain_plan;                  // the same for rows read in one scan, where reading_found
  bool plain_ready = false;                 // the next line may be read by plain_plan
  std::vector<std::ptrdiff_t> kept_fields;  // for each kept column: this file's field, or -1

  // What the rows give.
  std::vector<std::string> kept_names;        // the kept columns, from the first file's header
  bool cost_columns = false;                  // the first file's header has a cost column
  std::vector<std::string_view> kept_values;  // of the row taken last, as read; valid until the next
  KeptText kept_text;                         // of the row taken last, in UTF-8
  bool kept_unsplit = false;                  // of the row taken last: no kept value holds a byte that splits a field
  RowValues row;                              // of the row taken last
  bool any_refused = false;                   // a line refused, or a file that failed
};

// Reads up to the first file's first row, so that the kept columns and the
// cost columns are known before anything is written.
void open_batch(BatchFiles& batch, Output& output);

// The next row in `batch.row`, `batch.kept_values` and `batch.kept_text`;
// false at the end of the last file. Refused lines and failed files are
// reported on the way, and once a kept cell read as Windows-1252; but for a
// refused row where `refused_rows_returned`, which is returned with its
// refusal.
bool next_batch_row(BatchFiles& batch, Output& output);

// "log.csv:7: " or "line 7: ", for a message about the row taken last.
std::string where_in_batch(const BatchFiles& batch);

}  // namespace console
