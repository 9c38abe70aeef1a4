// SPDX-License-Identifier: MIT
#include "console/command_line/writer.hpp"

#include <stdexcept>

namespace console {

const Writer& writer_of(Format format) {
  switch (format) {
    case Format::text: return text_writer;
    case Format::csv: return csv_writer;
    case Format::json: return json_writer;
    case Format::table: return table_writer;
    case Format::svg: return svg_writer;
    case Format::chart: return chart_writer;
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  throw std::logic_error("a format without its writer");
}

void hold_row(const Table& table, std::span<const float> values, WriterState& state) {
  HeldRows& held = state.held;
  // Tested before the row is added, so exactly most_held_rows fit; the next one sets `full` and is
  // dropped, the rows held before it staying as they are.
  if (held.xs.size() == most_held_rows) {
    state.full = true;
    return;
  }
  held.width = row_size(table);
  held.xs.push_back(state.row_x);
  // Rows lie end to end in one vector: with a width of 5, row 2 (from 0) starts at index 10, and
  // its x is xs[2].
  held.values.insert(held.values.end(), values.begin(), values.end());
}

// Without `closing` nothing goes out, not even the row's end.
void write_closing_line(Output& output, const Table& table, const WriterState& state) {
  if (!state.closing) return;
  write_output(output, closing_line(table, state.limits, state.x, state.reach));
  end_row(output);
}

void write_totals_and_closing_line(Output& output, const Table& table, WriterState& state) {
  write_totals(output, table, state.sums);
  write_closing_line(output, table, state);
}

void write_no_header(Output&, const Table&, WriterState&, const KeptFields&) {}
void write_no_end(Output&, const Table&, WriterState&) {}

}  // namespace console
