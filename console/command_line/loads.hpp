// SPDX-License-Identifier: MIT
// Loads answered without a conversation: the one load of the command line's
// entries, every combination of its ladders, or a batch of loads from
// standard input, each written as a row of the table (table.hpp) on the
// checked standard output.
//
// The program's main runs the loop in plain sight:
//
//   while (next_load(loads)) {
//     try { write_answer(loads, row computed from loads.entries); }
//     catch (const ArithmeticFault& fault) { load_faulted(loads, fault.kind); }
//   }
//   return close_loads(loads);
//
// One load: a fault is the conversation's fault stop (its two lines on
// standard error, exit status 3), and nothing is written before it. A
// batch: a line that is refused, or whose load faults, gives no row and one
// line on standard error, "NAME: line N: REASON", and the others go on; the
// exit status is then 3 if any load faulted, else 1 if any line was refused
// or standard input could not be read, else 0. Ladders: the combinations in
// the prompts' order, the first entry's ladder changing slowest, one at a
// time, never stored; a combination that faults gives no row and one line
// on standard error naming the values of its ladders, "NAME: velocity 1e39:
// REASON", and the others go on, with the statuses of a batch. A failed
// write to standard output ends the run at once with status 1.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "console/command_line/batch_reader.hpp"
#include "console/command_line/ladder_walk.hpp"
#include "console/command_line/options.hpp"
#include "console/command_line/table.hpp"
#include "console/numbers/arithmetic.hpp"
#include "console/output.hpp"

namespace console {

struct LoadStream {
  const CommandLine* line = nullptr;
  Table table;
  std::span<const Option> entry_options;
  Output output;
  LineReader reader;                                // a batch's standard input
  std::array<float, most_load_entries> entries{};   // the entries of the load taken last
  Screenful screenful;                              // the aligned table's place on the screen
  LadderWalk walk;                                  // a ladder's combinations
  std::array<bool, most_load_entries> overflows{};  // each entry of the load taken last
  bool taken = false;                               // one load: it was taken
  bool seen_load = false;                           // a batch: a line that was not skipped came
  bool any_fault = false;
  bool any_refused = false;
};

// For the command line's loads of the program, with the table of its units;
// the header of a batch or a ladder goes out at once. The aligned table at a
// terminal takes the window's rows, once.
void open_loads(LoadStream& loads, const ProgramOptions& program, const CommandLine& line, const Table& table);

// The next load's entries, in `loads.entries`; false when there is none
// left. A batch line that is refused is reported on the way; an entry beyond
// single precision is an "Overflow" fault of its load, which for the one
// load of the command line is the fault stop.
bool next_load(LoadStream& loads);

// The row of the load taken last: its entries and results, in the columns' order.
void write_answer(LoadStream& loads, std::span<const float> row);

// The load taken last faulted: for one load the fault stop, which ends the
// run; in a batch a line on standard error.
void load_faulted(LoadStream& loads, FaultKind kind);

// Standard output flushed; the exit status.
int close_loads(LoadStream& loads);

// A value of the command line (a number of the entries' grammar), with an
// overflow raised as the "Overflow" fault.
float value_of(std::string_view text);

}  // namespace console
