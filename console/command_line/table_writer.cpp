// SPDX-License-Identifier: MIT
// The aligned table for people (table.hpp): a header line of the column
// names, again at the top of every screenful at a terminal, then a line a
// row; a batch's kept fields left-aligned in front. The rounds' columns
// stay out of its rows: their totals come at the end (round_totals.hpp).

#include <algorithm>
#include <string>

#include "console/command_line/row_text.hpp"
#include "console/command_line/writer.hpp"

namespace console {
namespace {

std::size_t width_of(std::size_t name_size) { return std::max(name_size, narrowest_cell); }

// The table's columns in these rows: those of the rounds left to the totals.
Table row_columns(const Table& table) {
  Table shown = table;
  shown.totals = nullptr;
  return shown;
}

// A cell: `text` right-aligned in `width`, after the gap.
void add_cell(RowText& row, std::string_view text, std::size_t width, bool first) {
  if (!first) row.add_blanks(cell_gap);
  if (text.size() < width) row.add_blanks(width - text.size());
  row.add(text);
}

// A kept field's cell: its text left-aligned in the width of its name, the
// gap after it. It goes out as it is, of any length.
void write_kept_cell(Output& output, std::string_view text, std::size_t width) {
  constexpr std::string_view blanks = "                ";
  write_output(output, text);
  for (std::size_t left = (text.size() < width ? width - text.size() : 0) + cell_gap; left > 0;) {
    const std::size_t some = std::min(left, blanks.size());
    write_output(output, blanks.substr(0, some));
    left -= some;
  }
}

void write_kept_cells(Output& output, const KeptFields& kept, bool header) {
  for (std::size_t i = 0; i < kept.names.size(); ++i) {
    write_kept_cell(output, header ? std::string_view(kept.names[i]) : kept.values[i], width_of(kept.names[i].size()));
  }
}

// Headers come once, or once a screenful: kept small ([[gnu::cold]]).
[[gnu::cold]] void write_table_header(Output& output, const Table& table, WriterState& state, const KeptFields& kept) {
  write_kept_cells(output, kept, true);
  RowText row;
  bool first = true;
  for_each_name(row_columns(table), [&row, &first](std::string_view name) {
    add_cell(row, name, width_of(name.size()), first);
    first = false;
  });
  row.add('\n');
  write_output(output, row.text());
  end_header(output);
  state.screenful.lines = 1;
}

void write_table_row(Output& output, const Table& table, std::span<const float> values, WriterState& state,
                     const KeptFields& kept) {
  Screenful& screenful = state.screenful;
  if (screenful.rows > 1 && screenful.lines >= screenful.rows) write_table_header(output, table, state, kept);
  ++screenful.lines;
  write_kept_cells(output, kept, false);
  RowText row;
  ValueRoom room;
  bool first = true;
  for_each_value(row_columns(table), values, room, [&row, &first](std::string_view name, std::string_view text) {
    add_cell(row, text, width_of(name.size()), first);
    first = false;
  });
  row.add('\n');
  write_output(output, row.text());
  add_to_totals(state.sums, table, values);
  end_row(output);
}

void write_table_end(Output& output, const Table& table, WriterState& state) {
  write_totals(output, table, state.sums);
}

}  // namespace

extern const Writer table_writer{write_table_header, write_table_row, write_table_end};

}  // namespace console
