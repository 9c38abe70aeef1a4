// SPDX-License-Identifier: MIT
// Text: the program's result block a row, as the conversation writes it; a
// batch's kept fields on one line above it ("name: 308 Win; range_yd:
// 100"), over a ladder with the entries ("weight_gr: 150; velocity_fps:
// 2400"), escaped as typed text, the count columns' lines and what the
// shelf allows below, and where limits are given a line on the row's
// verdict. No header; at the end the totals of the rounds
// (round_totals.hpp), then the closing line on the limits, for a batch or a
// ladder.

#include "console/command_line/row_text.hpp"
#include "console/command_line/shelf_line.hpp"
#include "console/command_line/writer.hpp"
#include "console/text/utf8.hpp"

namespace console {
namespace {

// The kept fields, then over a ladder the entries ("weight_gr: 150"), on one line.
void write_kept_line(Output& output, const Table& table, std::span<const float> values, const KeptFields& kept) {
  for (std::size_t i = 0; i < kept.names.size(); ++i) {
    write_output(output, i > 0 ? "; " : "");
    write_output(output, escape_typed_text(kept.shown_names[i]));
    write_output(output, ": ");
    write_output(output, escape_typed_text(kept.shown_values[i]));
  }
  for (std::size_t i = 0; table.entries_named && i < table.columns.size(); ++i) {
    const Column& column = table.columns[i];
    if (column.role != Role::entry) continue;
    ValueRoom room;
    write_output(output, i > 0 || !kept.names.empty() ? "; " : "");
    write_output(output, name_of(column, table.units));
    write_output(output, ": ");
    write_output(output, value_text(column.shown, values[i], room));
  }
  write_output(output, "\n");
}

// The lines below the text block for the count columns.
void write_count_lines(Output& output, const CountColumns& columns, std::span<const float> values) {
  for (std::size_t i = 0; i < columns.counts.size(); ++i) {
    RowText line;
    std::array<char, 10> room{};
    const std::string_view digits = count_text(columns.counts[i], room);
    const std::string_view middle = columns.counts[i] == 1 ? columns.line_middle_one : columns.line_middle;
    const std::size_t used = columns.line_begin.size() + digits.size() + middle.size();
    if (used < columns.value_column) line.add_blanks(columns.value_column - used);
    line.add(columns.line_begin);
    line.add(digits);
    line.add(middle);
    line.add("$ ");
    FixedText fixed;
    line.add(write_fixed(values[i], 2, fixed));
    line.add(".\n");
    write_output(output, line.text());
  }
}

void write_text_row(Output& output, const Table& table, std::span<const float> values, WriterState& state,
                    const KeptFields& kept) {
  if (!kept.names.empty() || table.entries_named) write_kept_line(output, table, values, kept);
  render_text(table.text, shown_results(table, values).shown(),
              [&output](std::string_view piece) { write_output(output, piece); });
  write_count_lines(output, table.count_columns, values.subspan(table.columns.size()));
  write_shelf_line(output, table, values);
  if (state.limits.any) write_output(output, verdict_line(table, state.limits, values.first(table.columns.size())));
  add_to_totals(state.sums, table, values);
  end_row(output);
}

}  // namespace

extern const Writer text_writer{write_no_header, write_text_row, write_totals_and_closing_line};

}  // namespace console
