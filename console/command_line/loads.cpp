// SPDX-License-Identifier: MIT
#include "console/command_line/loads.hpp"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "console/numbers/measured_entry.hpp"
#include "console/streams/fault_stop.hpp"
#include "console/streams/out_of_memory.hpp"
#include "console/terminal/terminal.hpp"
#include "console/text/joined.hpp"
#include "console/text/utf8.hpp"

namespace console {
namespace {

// The result columns' names in both units, which a file may hold and which are recomputed.
std::vector<std::string_view> result_names(std::span<const Column> columns) {
  std::vector<std::string_view> names;
  for (const Column& column : columns) {
    if (column.role != Role::result) continue;
    names.push_back(column.imperial_name);
    if (column.metric_name != column.imperial_name) names.push_back(column.metric_name);
  }
  return names;
}

// The values the command line gives (entries, costs), over a saved load's,
// in `loads.line_values`; the others stay not given. A value beyond single
// precision is the fault of every load, kept for each; an entry's is marked
// in `loads.overflows` too, for a ladder's messages. A ladder's entry is
// given, its values those of each combination.
void take_line_values(LoadStream& loads) {
  const bool metric = loads.line->units == Units::metric;
  RowValues& taken = loads.line_values;
  taken.overflow = loads.saved.row.overflow;
  for (std::size_t i = 0; i < loads.program->value_count; ++i) {
    const std::string_view text = loads.line->values[i];
    const bool entry = i < loads.program->entry_count;
    taken.given[i] = !text.empty() || loads.saved.row.given[i];
    taken.values[i] = loads.saved.row.values[i];
    if (text.empty() || (entry && is_laddered(loads.walk, i))) continue;
    try {
      taken.values[i] = value_of(loads.program->rules[i], text, metric);
    } catch (const ArithmeticFault&) {
      taken.overflow = true;
      if (entry) loads.overflows[i] = true;
    }
  }
}

// The load --load names, from its file; a load that cannot be had ends the
// run, as a usage error where its name is not in the file.
void take_saved_load(LoadStream& loads) {
  const CommandLine& line = *loads.line;
  // The batch's reader reads the loads file: a saved load is never a batch's.
  BatchFiles& file = loads.batch;
  if (line.delimiter != 0) file.dialect = {line.delimiter, false};
  file.metric = line.units == Units::metric;
  SavedLoad& saved = loads.saved;
  const std::string path = loads_file_path(line.loads_file);
  saved = read_saved_load(file, loads.output, path, line.load_name);
  file.kept_names.clear();  // the file's other columns are not the load's
  for (std::size_t i = 0; saved.found && i < loads.program->entry_count; ++i) {
    if (!line.values[i].empty() || saved.row.given[i]) continue;
    saved.error = joined({"the ", loads.program->table[i].name, " is missing: the load ",
                          quote_typed_text(line.load_name), " has none"});
    saved.status = 2;
    break;
  }
  if (saved.found && saved.error.empty()) return;
  if (!saved.error.empty()) report(loads.output, saved.error);
  std::exit(saved.status);
}

// The loads file's names, one a line (--list-loads); the run ends.
[[noreturn]] void list_saved_loads(LoadStream& loads) {
  const CommandLine& line = *loads.line;
  if (line.delimiter != 0) loads.batch.dialect = {line.delimiter, false};
  const int status = write_load_names(loads.batch, loads.output, loads_file_path(line.loads_file));
  flush_output(loads.output);
  std::exit(status);
}

bool next_batch_load(LoadStream& loads) {
  BatchFiles& batch = loads.batch;
  while (next_batch_row(batch, loads.output)) {
    // The command line's values first: an entry given fixes its column, a
    // cost given is the value where a row has none.
    loads.values = loads.line_values.values;
    loads.given = loads.line_values.given;
    for (std::size_t i = 0; i < loads.program->value_count; ++i) {
      if (batch.row.given[i] && !batch.fixed[i]) {
        loads.values[i] = batch.row.values[i];
        loads.given[i] = true;
      }
    }
    // A ladder's combination names the entries that overflow; a row's own do not change.
    const bool overflow = batch.row.overflow || (loads.line_values.overflow && !loads.line->ladder);
    if (overflow) {
      load_faulted(loads, FaultKind::overflow);
      continue;
    }
    return true;
  }
  return false;
}

// The load of the command line (or the saved load), once.
bool next_line_load(LoadStream& loads) {
  if (loads.taken) return false;
  loads.taken = true;
  loads.values = loads.line_values.values;
  loads.given = loads.line_values.given;
  if (loads.line_values.overflow && !loads.line->ladder) load_faulted(loads, FaultKind::overflow);
  return true;
}

// The next load a ladder walks over: a batch's row, or the command line's.
bool next_base_load(LoadStream& loads) {
  return loads.line->mode == Mode::batch ? next_batch_load(loads) : next_line_load(loads);
}

// The next combination's entries over the load walked, each read where its
// value changed; a combination with a value beyond single precision is its
// row's fault.
bool next_ladder_load(LoadStream& loads) {
  const bool metric = loads.line->units == Units::metric;
  std::size_t changed = 0;
  while (next_combination(loads.walk, changed)) {
    for (std::size_t i = changed; i < loads.program->entry_count; ++i) {
      if (!is_laddered(loads.walk, i)) continue;
      try {
        loads.values[i] = value_of(loads.program->rules[i], loads.walk.texts[i], metric);
        loads.overflows[i] = false;
      } catch (const ArithmeticFault&) {
        loads.overflows[i] = true;
      }
    }
    const bool overflow = loads.line_values.overflow ||
                          std::find(loads.overflows.begin(), loads.overflows.end(), true) != loads.overflows.end();
    if (!overflow) return true;
    load_faulted(loads, FaultKind::overflow);
  }
  return false;
}

// The values of a combination's ladders, and of an entry that is not a
// ladder where it overflows alone: "weight 150, velocity 1e39". Each is a
// number of the entries' grammar, shown as it is.
std::string combination_name(const LoadStream& loads) {
  std::string name;
  for (std::size_t i = 0; i < loads.program->entry_count; ++i) {
    if (!is_laddered(loads.walk, i) && !loads.overflows[i]) continue;
    if (!name.empty()) name += ", ";
    name += joined({loads.program->table[i].name, " ", loads.walk.texts[i]});
  }
  return name;
}

}  // namespace

// The loads' functions stay out of line, compiled for size, rather than
// inlined into a main compiled for speed: they are off the conversation's path.
[[gnu::noinline]] void open_loads(LoadStream& loads, const ProgramOptions& program, const CommandLine& line,
                                  std::span<const Column> columns) {
  loads.line = &line;
  loads.program = &program;
  watch_output_for_out_of_memory(loads.output);
  open_output(loads.output, program.program_name);
  // At a terminal (before the output is written in rows, a row at a time there).
  loads.writer = &writer_of(line.format);
  if (line.format == Format::table && loads.output.unbuffered) {
    loads.writer_state.screenful.rows = window_rows(STDOUT_FILENO);
  }
  write_in_rows(loads.output);
  BatchFiles& batch = loads.batch;
  loads.result_names = result_names(columns);
  batch.names = {program.values(), program.entry_count, loads.result_names};
  if (line.mode == Mode::list_loads) list_saved_loads(loads);
  if (line.output_delimiter != 0) loads.writer_state.csv_delimiter = line.output_delimiter;
  if (line.ladder) open_walk(loads.walk, std::span<const std::string_view>(line.values.data(), program.entry_count));
  if (!line.load_name.empty()) take_saved_load(loads);
  take_line_values(loads);
  if (line.mode != Mode::batch) return;
  batch.files = line.files;
  if (line.delimiter != 0) batch.dialect = {line.delimiter, false};
  batch.metric = line.units == Units::metric;
  batch.renamed = std::span<const ColumnName>(line.renamed.data(), line.renamed_count);
  for (std::size_t i = 0; i < program.entry_count; ++i) batch.fixed[i] = !line.values[i].empty();
  open_batch(batch, loads.output);
  // The csv goes back in the first file's dialect, unless the command line names another.
  if (line.output_delimiter == 0) loads.writer_state.csv_delimiter = batch.reader.dialect.delimiter;
}

[[gnu::noinline]] bool costs_shown(const LoadStream& loads) {
  bool saved_cost = false;
  for (std::size_t i = loads.program->entry_count; i < loads.program->value_count; ++i) {
    saved_cost = saved_cost || loads.saved.row.given[i];
  }
  return loads.line->any_cost || loads.batch.cost_columns || saved_cost;
}

[[gnu::noinline]] void start_table(LoadStream& loads, const Table& table) {
  loads.table = table;
  loads.table.entries_named = loads.line->ladder;
  // Where a file was refused before the first row, nothing goes to standard
  // output before a row: a batch of that file alone writes nothing there.
  if ((loads.line->mode == Mode::batch || loads.line->ladder) && !loads.batch.any_refused) {
    loads.writer->header(loads.output, table, loads.writer_state, {loads.batch.kept_names, {}});
    loads.header_written = true;
  }
}

[[gnu::noinline]] bool next_load(LoadStream& loads) {
  if (!loads.line->ladder) return next_base_load(loads);
  // Every combination of the ladders over each load walked.
  for (;;) {
    if (!loads.walking) {
      if (!next_base_load(loads)) return false;
      restart_walk(loads.walk);
      loads.walking = true;
    }
    if (next_ladder_load(loads)) return true;
    loads.walking = false;
  }
}

[[gnu::noinline]] void write_answer(LoadStream& loads, std::span<const float> row) {
  if (!loads.header_written) {
    loads.writer->header(loads.output, loads.table, loads.writer_state, {loads.batch.kept_names, {}});
    loads.header_written = true;
  }
  if (row.size() != row_size(loads.table)) throw std::logic_error("a row of another table");
  loads.writer->row(loads.output, loads.table, row, loads.writer_state,
                    {loads.batch.kept_names, loads.batch.kept_values});
}

[[gnu::noinline]] void load_faulted(LoadStream& loads, FaultKind kind) {
  if (loads.line->mode != Mode::batch && !loads.line->ladder) {
    fault_stop(loads.output, kind);
  }
  loads.any_fault = true;
  const std::string where = loads.line->mode == Mode::batch ? where_in_batch(loads.batch) : "";
  const std::string combination = loads.walking ? joined({combination_name(loads), ": "}) : "";
  report(loads.output, joined({where, combination, fault_message(kind)}));
}

[[gnu::noinline]] int close_loads(LoadStream& loads) {
  loads.writer->end(loads.output, loads.table, loads.writer_state);
  flush_output(loads.output);
  if (loads.any_fault) return 3;
  if (loads.batch.any_refused) return 1;
  return 0;
}

float value_of(const ValueRule& value, std::string_view text, bool metric) {
  EntryUnits units;
  if (value.quantity) {
    units = {value.quantity, unit_of(*value.quantity, metric), unit_of(*value.quantity, metric)};
  }
  const MeasuredEntry entry = parse_measured(text, units);
  if (entry.status == MeasuredEntryStatus::overflow) arithmetic_fault(FaultKind::overflow);
  return entry.value;
}

}  // namespace console
