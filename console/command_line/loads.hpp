// SPDX-License-Identifier: MIT
// Loads answered without a conversation: the one load of the command line's
// entries (or a saved load's), every combination of its ladders, or a
// batch of loads from files or standard input (batch_files.hpp), each
// written as a row of the table (table.hpp) on the checked standard output.
//
// The program's main opens the loads and hands the row of each load to
// answer_each_load, which writes it:
//
//   open_loads(loads, program, line, the program's columns);
//   start_table(loads, the table, with cost columns where costs_shown(loads));
//   return answer_each_load(loads, [](const LoadStream& taken) { return the row of taken.values; });
//
// One load: a fault is the conversation's fault stop (its two lines on
// standard error, exit status 3), and nothing is written before it. A
// batch: a line that is refused, or whose load faults, gives no row and one
// line on standard error, "NAME: FILE:N: REASON" ("NAME: line N: REASON"
// from standard input alone), and the others go on; the exit status is then
// 3 if any load faulted, else 1 if any line was refused or a file could not
// be read, else 0. Ladders: the combinations in the prompts' order, the
// first entry's ladder changing slowest, one at a time, never stored, over
// the one load or over each row of a batch (a ladder's entry replaces its
// column); a combination that faults gives no row and one line on standard
// error naming the values of its ladders, "NAME: velocity 1e39: REASON"
// (after the row's "FILE:N: " in a batch), and the others go on, with the
// statuses of a batch. A failed write to standard output ends the run at
// once with status 1.
#pragma once

#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "console/command_line/batch_files.hpp"
#include "console/command_line/ladder_walk.hpp"
#include "console/command_line/options.hpp"
#include "console/command_line/saved_loads.hpp"
#include "console/command_line/table.hpp"
#include "console/command_line/writer.hpp"
#include "console/numbers/arithmetic.hpp"
#include "console/streams/output.hpp"

namespace console {

struct LoadStream {
  const CommandLine* line = nullptr;
  const ProgramOptions* program = nullptr;
  Table table;
  Output output;
  BatchFiles batch;
  SavedLoad saved;        // the load --load names
  RowValues line_values;  // the command line's values over the saved load's
  // The load taken last: its entries then its costs, in the order of the
  // program's values, and which of them were given (by an option, a column
  // or the saved load); a cost not given is the program's default. A value
  // not given is never read.
  std::array<float, most_values> values{};
  std::array<bool, most_values> given{};
  std::array<bool, most_values> limit_values{};  // the values that are limits, found once
  std::vector<std::string_view> result_names;    // the results' column names in both units
  std::vector<std::string> kept_shown_names;     // the kept columns' names in UTF-8
  KeptFields kept;                               // the rows' kept fields: the names set with the header
  std::string saved_name;                        // --load's name as its file has it, kept as a batch keeps a column
  const Writer* writer = nullptr;                // the writer of the command line's format
  WriterState writer_state;
  LadderWalk walk;                                  // a ladder's combinations
  std::array<bool, most_load_entries> overflows{};  // each entry of the load taken last
  bool walking = false;                             // a ladder walks over the load taken last
  bool batch_rows = false;                          // a batch without ladders: each load is a row of it
  bool line_gives_none = false;                     // a batch: the command line and the saved load give no value
  bool taken = false;                               // one load: it was taken
  bool header_written = false;
  bool any_fault = false;
  // Each row is judged (its verdict, its x, its reach): the table shows the
  // verdict, or a picture holds the rows. Found with the table.
  bool rows_judged = false;
};

// For the command line's loads of the program whose load `columns`
// declares; a batch is read up to its first row, so that its kept columns
// and cost columns are known. The aligned table at a terminal takes the
// window's rows, once.
void open_loads(LoadStream& loads, const ProgramOptions& program, const CommandLine& line,
                std::span<const Column> columns);

// Whether a cost was given: as an option, in the saved load, or as a column
// of a batch's first file.
bool costs_shown(const LoadStream& loads);

// The table the rows are written in; the header of a batch or a ladder goes
// out at once, but where a file was refused before the first row, with the
// first row.
void start_table(LoadStream& loads, const Table& table);

// The next load's values, in `loads.values`; false when there is none
// left. A batch line that is refused is reported on the way; an entry beyond
// single precision is an "Overflow" fault of its load, which for the one
// load of the command line is the fault stop.
bool next_load(LoadStream& loads);

// The size of each row of the table, row_size(loads.table), found once: a
// logic_error where a verdict's row cannot hold it.
std::size_t checked_row_size(const LoadStream& loads);

// A row shorter than its table's: a logic_error.
[[noreturn]] void refuse_short_row();

// The row of the load taken last: its entries and results, in the columns'
// order, after a batch row's kept fields; checked_row_size's values.
void write_answer(LoadStream& loads, std::span<const float> row);

// The load taken last faulted: for one load the fault stop, which ends the
// run; in a batch a line on standard error.
void load_faulted(LoadStream& loads, FaultKind kind);

// Standard output flushed; the exit status.
int close_loads(LoadStream& loads);

// Every load answered: `row_of(loads)` gives the row of the load taken last
// (its first row_size(loads.table) values are written), or raises its
// arithmetic fault; then the exit status.
template <typename RowOf>
int answer_each_load(LoadStream& loads, RowOf&& row_of) {
  const std::size_t size = checked_row_size(loads);
  while (next_load(loads)) {
    try {
      const auto row = row_of(static_cast<const LoadStream&>(loads));
      if (row.size() < size) [[unlikely]]
        refuse_short_row();
      write_answer(loads, std::span<const float>(row.data(), size));
    } catch (const ArithmeticFault& fault) {
      load_faulted(loads, fault.kind);
    }
  }
  return close_loads(loads);
}

// A value of the command line, `value` (a number of the entries' grammar,
// with a unit where it measures something), in the units of `metric`; an
// overflow raised as the "Overflow" fault.
float value_of(const ValueRule& value, std::string_view text, bool metric);

}  // namespace console
