// SPDX-License-Identifier: MIT
#include "console/command_line/loads.hpp"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "console/fault_stop.hpp"
#include "console/numbers/number_entry.hpp"
#include "console/out_of_memory.hpp"
#include "console/terminal/terminal.hpp"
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

// The next combination's entries, each read where its value changed; a
// combination with an entry beyond single precision is its row's fault.
bool next_ladder_load(LoadStream& loads) {
  std::size_t changed = 0;
  while (next_combination(loads.walk, changed)) {
    for (std::size_t i = changed; i < loads.entry_options.size(); ++i) {
      const NumberEntry entry = parse_number(loads.walk.texts[i]);
      loads.overflows[i] = entry.status == NumberEntryStatus::overflow;
      loads.entries[i] = entry.value;
    }
    if (std::find(loads.overflows.begin(), loads.overflows.end(), true) == loads.overflows.end()) return true;
    load_faulted(loads, FaultKind::overflow);
  }
  return false;
}

// The values of a combination's ladders, and of an entry that is not a
// ladder where it overflows alone: "weight 150, velocity 1e39". Each is a
// number of the entries' grammar, shown as it is.
std::string combination_name(const LoadStream& loads) {
  std::string name;
  for (std::size_t i = 0; i < loads.entry_options.size(); ++i) {
    if (!is_laddered(loads.walk, i) && !loads.overflows[i]) continue;
    if (!name.empty()) name += ", ";
    name += joined({loads.entry_options[i].name, " ", loads.walk.texts[i]});
  }
  return name;
}

}  // namespace

void open_loads(LoadStream& loads, const ProgramOptions& program, const CommandLine& line, const Table& table) {
  loads.line = &line;
  loads.table = table;
  loads.entry_options = program.entries();
  watch_output_for_out_of_memory(loads.output);
  open_output(loads.output, program.program_name);
  write_in_rows(loads.output);
  if (line.format == Format::table) loads.screenful.rows = window_rows(STDOUT_FILENO);
  if (line.ladder) {
    open_walk(loads.walk, std::span<const std::string_view>(line.values.data(), loads.entry_options.size()));
    write_header(loads.output, line.format, table, loads.screenful);
  }
  if (line.mode == Mode::batch) {
    open_line_reader(loads.reader);
    write_header(loads.output, line.format, table, loads.screenful);
  }
}

bool next_load(LoadStream& loads) {
  if (loads.line->mode == Mode::batch) return next_batch_load(loads);
  if (loads.line->ladder) return next_ladder_load(loads);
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
  if (loads.line->mode == Mode::one_load && !loads.line->ladder) {
    write_header(loads.output, loads.line->format, loads.table, loads.screenful);
  }
  write_row(loads.output, loads.line->format, loads.table, row, loads.screenful);
}

void load_faulted(LoadStream& loads, FaultKind kind) {
  if (loads.line->ladder) {
    loads.any_fault = true;
    report(loads.output, joined({combination_name(loads), ": ", fault_message(kind)}));
    return;
  }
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
