// SPDX-License-Identifier: MIT
#include "console/command_line/loads.hpp"

#include <unistd.h>

#include <cstring>
#include <string>

#include "console/fault_stop.hpp"
#include "console/numbers/number_entry.hpp"
#include "console/out_of_memory.hpp"
#include "console/text/joined.hpp"
#include "console/text/utf8.hpp"

namespace console {
namespace {

void report_line(LoadStream& loads, std::string_view reason) {
  report(loads.output, joined({"line ", std::to_string(loads.reader.line_number), ": ", reason}));
}

// The entries of a batch line; false where one is refused or faults.
bool take_entries(LoadStream& loads, const LoadLine& load) {
  for (std::size_t i = 0; i < loads.entry_options.size(); ++i) {
    const NumberEntry entry = parse_number(load.entries[i]);
    if (entry.status == NumberEntryStatus::not_a_number) {
      loads.any_refused = true;
      report_line(loads, joined({"not a number for the ", loads.entry_options[i].name, ": ",
                                 quote_typed_text(load.entries[i])}));
      return false;
    }
    if (entry.status == NumberEntryStatus::overflow) {
      load_faulted(loads, FaultKind::overflow);
      return false;
    }
    loads.entries[i] = entry.value;
  }
  return true;
}

bool next_batch_load(LoadStream& loads) {
  for (;;) {
    const Line line = next_line(loads.reader, STDIN_FILENO);
    if (line.status == BatchLineStatus::end) return false;
    if (line.status == BatchLineStatus::too_long) {
      loads.any_refused = true;
      report_line(loads, line.refusal);
      loads.seen_load = true;
      continue;
    }
    const LoadLine load = split_load_line(line.text, !loads.seen_load, loads.entry_options);
    if (load.status == LoadLineStatus::skipped) continue;
    loads.seen_load = true;
    if (load.status == LoadLineStatus::header) continue;
    if (load.status == LoadLineStatus::refused) {
      loads.any_refused = true;
      report_line(loads, load.refusal);
      continue;
    }
    if (take_entries(loads, load)) return true;
  }
}

}  // namespace

void open_loads(LoadStream& loads, const ProgramOptions& program, const CommandLine& line, const Table& table) {
  loads.line = &line;
  loads.table = table;
  loads.entry_options = program.entries();
  watch_output_for_out_of_memory(loads.output);
  open_output(loads.output, program.program_name);
  write_in_rows(loads.output);
  if (line.mode == Mode::batch) {
    open_line_reader(loads.reader);
    write_header(loads.output, line.format, table);
  }
}

bool next_load(LoadStream& loads) {
  if (loads.line->mode == Mode::batch) return next_batch_load(loads);
  if (loads.taken) return false;
  loads.taken = true;
  try {
    for (std::size_t i = 0; i < loads.entry_options.size(); ++i) loads.entries[i] = value_of(loads.line->values[i]);
  } catch (const ArithmeticFault& fault) {
    load_faulted(loads, fault.kind);
  }
  return true;
}

void write_answer(LoadStream& loads, std::span<const float> row) {
  if (loads.line->mode == Mode::one_load) write_header(loads.output, loads.line->format, loads.table);
  write_row(loads.output, loads.line->format, loads.table, row);
}

void load_faulted(LoadStream& loads, FaultKind kind) {
  if (loads.line->mode != Mode::batch) fault_stop(loads.output, kind);
  loads.any_fault = true;
  report_line(loads, fault_message(kind));
}

int close_loads(LoadStream& loads) {
  flush_output(loads.output);
  if (loads.reader.input.read_error != 0) {
    report(loads.output, joined({"cannot read standard input: ", std::strerror(loads.reader.input.read_error)}));
  }
  if (loads.any_fault) return 3;
  if (loads.any_refused || loads.reader.input.read_error != 0) return 1;
  return 0;
}

float value_of(std::string_view text) {
  const NumberEntry entry = parse_number(text);
  if (entry.status == NumberEntryStatus::overflow) arithmetic_fault(FaultKind::overflow);
  return entry.value;
}

}  // namespace console
