// SPDX-License-Identifier: MIT
#include "console/command_line/loads.hpp"

#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "console/command_line/row_text.hpp"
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
  file.encoding = line.encoding;
  SavedLoad& saved = loads.saved;
  const std::string path = loads_file_path(line.loads_file);
  saved = read_saved_load(file, loads.output, path, line.load_name);
  file.kept_names.clear();  // the file's other columns are not the load's
  if (saved.found && line.mode != Mode::batch) {
    // Its name, in its file's column, as a batch keeps a column.
    file.kept_names.push_back(saved.name_column);
    loads.saved_name = saved.name;
    file.kept_values.assign(1, loads.saved_name);
    const std::string not_utf8 = read_kept_text(file.kept_values, line.encoding, file.kept_text);
    if (!not_utf8.empty()) {
      saved.error = joined({"the load ", quote_typed_text(line.load_name), ": its name is ", not_utf8});
      saved.status = 1;
    }
  }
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

// The flags of the values, a byte each (0 or 1), in one word.
static_assert(sizeof(std::uint64_t) == most_values);
std::uint64_t flags_of(const std::array<bool, most_values>& flags) {
  std::uint64_t word = 0;
  std::memcpy(&word, flags.data(), sizeof word);
  return word;
}

// The place of the first flag set of a word of flags_of.
std::size_t flag_place(std::uint64_t flags) {
  const auto bit = static_cast<std::size_t>(std::countr_zero(flags));
  return std::endian::native == std::endian::little ? bit / 8 : most_values - 1 - bit / 8;
}

// Within next_load's own frame for a batch without ladders, as nearly all are.
// `ladder`: the command line's, known to its caller.
[[gnu::always_inline]] inline bool next_batch_load(LoadStream& loads, bool ladder) {
  BatchFiles& batch = loads.batch;
  while (next_batch_row(batch, loads.output)) {
    if (loads.line_gives_none) [[likely]] {
      // The row's values are the load's, whole: a place it does not give is never read.
      loads.values = batch.row.values;
      loads.given = batch.row.given;
      if (!batch.row.overflow) return true;
    } else {
      // The command line's values first: an entry given fixes its column, a
      // cost given is the value where a row has none.
      // The flags of every place at once, a byte each; a row gives none beyond the program's values.
      const std::uint64_t taken = flags_of(batch.row.given) & ~flags_of(batch.fixed);
      loads.values = loads.line_values.values;
      const std::uint64_t given = flags_of(loads.line_values.given) | taken;
      std::memcpy(loads.given.data(), &given, sizeof given);
      for (std::uint64_t bits = taken; bits != 0; bits &= bits - 1) {
        const std::size_t i = flag_place(bits);
        loads.values[i] = batch.row.values[i];
      }
      // A ladder's combination names the entries that overflow; a row's own do not change.
      if (!batch.row.overflow && !(loads.line_values.overflow && !ladder)) return true;
    }
    load_faulted(loads, FaultKind::overflow);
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
[[gnu::always_inline]] inline bool next_base_load(LoadStream& loads, bool ladder) {
  return loads.line->mode == Mode::batch ? next_batch_load(loads, ladder) : next_line_load(loads);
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

// The combinations of the ladders, counted up to `most` + 1 (then "more").
std::size_t combinations_up_to(const LoadStream& loads, std::size_t most) {
  std::size_t product = 1;
  for (std::size_t i = 0; i < loads.program->entry_count; ++i) {
    if (!is_laddered(loads.walk, i)) continue;
    LadderCursor cursor{};
    std::size_t values = 0;
    for (std::string_view value; values <= most && next_ladder_value(loads.walk.ladders[i], cursor, value);) ++values;
    product = std::min(product * values, most + 1);
  }
  return product;
}

// A usage error of the run, before any row: its line and status 2.
[[noreturn]] void refuse_run(LoadStream& loads, std::string_view error) {
  report(loads.output, error);
  std::exit(2);
}

// A picture takes at most most_held_rows: a ladder of more is refused before any row is computed.
void check_picture_rows(LoadStream& loads) {
  if (!holds_rows(loads.line->format) || !loads.line->ladder) return;
  const std::size_t combinations = combinations_up_to(loads, most_held_rows);
  if (combinations <= most_held_rows) return;
  const std::string most = std::to_string(most_held_rows);
  refuse_run(loads, joined({"--format=", format_words[static_cast<std::size_t>(loads.line->format)], " takes at most ",
                            most, " rows; the ladders give more: use csv, or a wider step"}));
}

// Whether a limit is given: as an option, in the saved load, or as a column of a batch's first file.
bool limits_shown(const LoadStream& loads) {
  const ProgramOptions& program = *loads.program;
  bool given = loads.line->any_limit;
  for (std::size_t i = 0; i < program.value_count; ++i) {
    if (program.table[i].kind != OptionKind::limit) continue;
    given = given || loads.saved.row.given[i];
    for (const HeaderColumn& column : loads.batch.layout.columns) {
      given = given || (column.role == ColumnRole::entry && column.entry == i);
    }
  }
  return given;
}

// The place of the column of the load's entry `entry`.
std::size_t entry_column(const Table& table, std::size_t entry) {
  std::size_t seen = 0;
  for (std::size_t place = 0; place < table.columns.size(); ++place) {
    if (table.columns[place].role != Role::entry) continue;
    if (seen++ == entry) return place;
  }
  return 0;
}

std::string axis_name(const Column& column, Units units) {
  const std::string_view axis = units == Units::metric ? column.axis.metric : column.axis.imperial;
  return std::string(axis.empty() ? (units == Units::metric ? column.metric_name : column.imperial_name) : axis);
}

XAxis column_axis(const Table& table, std::size_t place) {
  XAxis x{XSource::column, place, axis_name(table.columns[place], table.units), {}};
  x.unit = std::string(unit_in_name(x.name));
  return x;
}

XAxis kept_axis(const LoadStream& loads, std::size_t place) {
  const std::string& name = loads.batch.kept_names[place];
  return {XSource::kept, place, name, std::string(unit_in_name(name))};
}

// The rows' x: the column --x names, else the ladder's first varying
// entry, else a batch's range column, else the row's number.
XAxis x_axis_of(LoadStream& loads) {
  const Table& table = loads.table;
  const std::string_view named = loads.line->x_name;
  const std::vector<std::string>& kept = loads.batch.kept_names;
  if (!named.empty()) {
    for (std::size_t i = 0; i < kept.size(); ++i) {
      if (same_header_name(kept[i], named)) return kept_axis(loads, i);
    }
    std::string names;
    for (const std::string& name : kept) names += joined({names.empty() ? "" : ", ", name});
    for (std::size_t place = 0; place < table.columns.size(); ++place) {
      const Column& column = table.columns[place];
      if (column.role == Role::verdict || !is_shown(column, table.with_costs)) continue;
      if (column.imperial_name == named || column.metric_name == named) return column_axis(table, place);
      names += joined({names.empty() ? "" : ", ", name_of(column, table.units)});
    }
    refuse_run(loads, joined({"--x names no column: ", quote_typed_text(named), " (the columns: ", names, ")"}));
  }
  if (loads.line->ladder) {
    for (std::size_t i = 0; i < loads.program->entry_count; ++i) {
      if (is_laddered(loads.walk, i)) return column_axis(table, entry_column(table, i));
    }
  }
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (names_a_range(kept[i])) return kept_axis(loads, i);
  }
  return {};
}

// Whether the load taken last has a limit: given as an option, saved, or in
// its row. Over every place, which no load gives beyond the program's values.
bool any_limit_given(const LoadStream& loads) { return (flags_of(loads.limit_values) & flags_of(loads.given)) != 0; }

// The limits of the load taken last, by the columns they hold.
RowLimits limits_of(const LoadStream& loads) {
  RowLimits limits;
  const ProgramOptions& program = *loads.program;
  for (std::size_t i = 0; i < program.value_count; ++i) {
    if (program.table[i].kind != OptionKind::limit || !loads.given[i]) continue;
    const std::size_t place = program.limited_column[i];
    limits.least[place] = loads.values[i];
    limits.given[place] = true;
    limits.any = true;
  }
  return limits;
}

}  // namespace

// The loads' functions stay out of line, compiled for size, rather than
// inlined into a main compiled for speed: they are off the conversation's path.
[[gnu::noinline, gnu::cold]] void open_loads(LoadStream& loads, const ProgramOptions& program, const CommandLine& line,
                                             std::span<const Column> columns) {
  loads.line = &line;
  loads.program = &program;
  for (std::size_t i = 0; i < program.value_count; ++i)
    loads.limit_values[i] = program.table[i].kind == OptionKind::limit;
  watch_output_for_out_of_memory(loads.output);
  open_output(loads.output, program.program_name);
  // At a terminal (before the output is written in rows, a row at a time there).
  loads.writer = &writer_of(line.format);
  if (line.format == Format::table && loads.output.unbuffered) {
    loads.writer_state.screenful.rows = window_rows(STDOUT_FILENO);
  }
  if (holds_rows(line.format)) loads.writer_state.room = chart_room(loads.output.unbuffered);
  write_in_rows(loads.output);
  BatchFiles& batch = loads.batch;
  loads.result_names = result_names(columns);
  batch.names = {program.values(), program.entry_count, loads.result_names};
  if (line.mode == Mode::list_loads) list_saved_loads(loads);
  if (line.output_delimiter != 0) loads.writer_state.csv_delimiter = line.output_delimiter;
  if (line.ladder) open_walk(loads.walk, std::span<const std::string_view>(line.values.data(), program.entry_count));
  check_picture_rows(loads);
  if (!line.load_name.empty()) take_saved_load(loads);
  take_line_values(loads);
  if (line.mode != Mode::batch) {
    // The loads file's row read last is no row written: no text of it known,
    // and the saved load's name checked for what needs quotes.
    batch.row.shortest_count = 0;
    batch.row.line_fields = {};
    batch.kept_unsplit = false;
    return;
  }
  batch.files = line.files;
  if (line.delimiter != 0) batch.dialect = {line.delimiter, false};
  batch.metric = line.units == Units::metric;
  batch.encoding = line.encoding;
  batch.renamed = std::span<const ColumnName>(line.renamed.data(), line.renamed_count);
  for (std::size_t i = 0; i < program.entry_count; ++i) batch.fixed[i] = !line.values[i].empty();
  // No entry fixed (a fixed entry is given), no value given, none beyond
  // single precision: each row's values are its own.
  loads.line_gives_none = flags_of(loads.line_values.given) == 0 && !loads.line_values.overflow;
  loads.batch_rows = !line.ladder;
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

namespace {

[[gnu::cold]] void write_header(LoadStream& loads) {
  loads.kept_shown_names.clear();
  for (const std::string& name : loads.batch.kept_names) {
    loads.kept_shown_names.push_back(utf8_text(name, loads.line->encoding));
  }
  loads.kept = {loads.batch.kept_names, {}, loads.kept_shown_names, {}};
  loads.writer->header(loads.output, loads.table, loads.writer_state, loads.kept);
  loads.header_written = true;
}

}  // namespace

[[gnu::noinline, gnu::cold]] void start_table(LoadStream& loads, const Table& table) {
  loads.table = table;
  loads.table.entries_named = loads.line->ladder;
  loads.table.with_limits = limits_shown(loads);
  WriterState& state = loads.writer_state;
  state.x = x_axis_of(loads);
  const bool many_rows = loads.line->mode == Mode::batch || loads.line->ladder;
  state.closing = many_rows && loads.table.with_limits;
  // The closing line comes only with the verdict.
  loads.rows_judged = loads.table.with_limits || holds_rows(loads.line->format);
  if (holds_rows(loads.line->format)) {
    // The limits named on the command line or by the saved load, for --plot's default.
    RowLimits limits;
    for (std::size_t i = 0; i < loads.program->value_count; ++i) {
      if (loads.program->table[i].kind == OptionKind::limit && loads.line_values.given[i]) {
        limits.given[loads.program->limited_column[i]] = true;
      }
    }
    const std::string error = plotted_columns(loads.table, loads.line->plot_names, limits, state.x, state.plotted);
    if (!error.empty()) refuse_run(loads, error);
  }
  // Where a file was refused before the first row, nothing goes to standard
  // output before a row: a batch of that file alone writes nothing there.
  if (many_rows && !loads.batch.any_refused) write_header(loads);
}

namespace {

// Every combination of the ladders over each load walked, in a frame of its own.
[[gnu::noinline]] bool next_walked_load(LoadStream& loads) {
  for (;;) {
    if (!loads.walking) {
      if (!next_base_load(loads, true)) return false;
      restart_walk(loads.walk);
      loads.walking = true;
    }
    if (next_ladder_load(loads)) return true;
    loads.walking = false;
  }
}

}  // namespace

[[gnu::noinline]] bool next_load(LoadStream& loads) {
  if (loads.writer_state.full) return false;
  if (loads.batch_rows) [[likely]]
    return next_batch_load(loads, false);
  if (!loads.line->ladder) return next_line_load(loads);
  return next_walked_load(loads);
}

namespace {

// The row to its writer, with its known texts and its kept fields.
[[gnu::always_inline]] inline void hand_row(LoadStream& loads, std::span<const float> values) {
  WriterState& state = loads.writer_state;
  const BatchFiles& batch = loads.batch;
  // A batch row's; none for the one load (open_loads).
  const std::size_t known = batch.row.shortest_count;
  state.known = {std::span<const float>(batch.row.shortest_values.data(), known),
                 std::span<const std::string_view>(batch.row.shortest.data(), known), batch.row.line_fields};
  KeptFields& kept = loads.kept;
  kept.values = batch.kept_values;
  kept.shown_values = batch.kept_text.texts;
  kept.values_unsplit = batch.kept_unsplit;
  loads.writer->row(loads.output, loads.table, values, state, kept);
}

// A row with its verdict, its x and its reach: judged in a copy, then written.
[[gnu::noinline]] void write_judged_answer(LoadStream& loads, std::span<const float> row) {
  WriterState& state = loads.writer_state;
  // The verdict on the row's limits, in its column.
  std::array<float, most_columns + most_counts> verdict_row;
  std::copy(row.begin(), row.end(), verdict_row.begin());
  const std::span<float> judged(verdict_row.data(), row.size());
  state.limits = limits_of(loads);
  const bool meets = meets_limits(state.limits, judged.first(loads.table.columns.size()));
  for (std::size_t place = 0; place < loads.table.columns.size(); ++place) {
    if (loads.table.columns[place].role == Role::verdict) judged[place] = meets ? 1.0F : 0.0F;
  }
  state.row_x = x_of(state.x, judged, loads.batch.kept_values, state.reach.rows + 1);
  note_reach(state.reach, state.row_x, meets);
  hand_row(loads, judged);
}

}  // namespace

namespace {

// Off a row's path, so that write_answer needs no frame of its own.
[[gnu::noinline, gnu::cold]] void write_first_answer(LoadStream& loads, std::span<const float> row) {
  write_header(loads);
  write_answer(loads, row);
}

}  // namespace

[[gnu::noinline, gnu::cold]] std::size_t checked_row_size(const LoadStream& loads) {
  const std::size_t size = row_size(loads.table);
  if (size > most_columns + most_counts) throw std::logic_error("a row longer than a verdict's room");
  return size;
}

[[gnu::noinline, gnu::cold]] void refuse_short_row() { throw std::logic_error("a row of another table"); }

[[gnu::noinline]] void write_answer(LoadStream& loads, std::span<const float> row) {
  if (!loads.header_written) [[unlikely]] {
    write_first_answer(loads, row);
    return;
  }
  WriterState& state = loads.writer_state;
  // Only a row of a table with limits, or held for a picture or the
  // closing line, needs its verdict, its x and its reach: any other goes
  // out as it came.
  if (loads.rows_judged || any_limit_given(loads)) {
    write_judged_answer(loads, row);
    return;
  }
  // No limit and no verdict shown: the limits of the row before, if any, cleared.
  if (state.limits.any) state.limits = RowLimits{};
  ++state.reach.rows;
  hand_row(loads, row);
}

namespace {

// The fault's line on standard error, off a row's path: compiled for size (cold).
[[gnu::noinline, gnu::cold]] void report_fault(LoadStream& loads, FaultKind kind) {
  const std::string where = loads.line->mode == Mode::batch ? where_in_batch(loads.batch) : "";
  const std::string combination = loads.walking ? joined({combination_name(loads), ": "}) : "";
  report(loads.output, joined({where, combination, fault_message(kind)}));
}

}  // namespace

[[gnu::noinline]] void load_faulted(LoadStream& loads, FaultKind kind) {
  if (loads.line->mode != Mode::batch && !loads.line->ladder) {
    fault_stop(loads.output, kind);
  }
  loads.any_fault = true;
  report_fault(loads, kind);
}

[[gnu::noinline]] int close_loads(LoadStream& loads) {
  if (loads.writer_state.full) {
    // A picture of a batch past its rows: nothing of a half picture, and the status of a refused line.
    const std::string most = std::to_string(most_held_rows);
    report(loads.output, joined({"--format=", format_words[static_cast<std::size_t>(loads.line->format)],
                                 " takes at most ", most, " rows: the batch stops there; use csv for more"}));
    flush_output(loads.output);
    return 1;
  }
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
