// SPDX-License-Identifier: MIT
// The aligned table for people (table.hpp): a header line of the column
// names, again at the top of every screenful at a terminal, then a line a
// row; a batch's kept fields left-aligned in front, escaped as typed text
// and aligned by the columns they take on the screen, at a terminal cut to
// their columns with an ellipsis. The rounds' columns stay out of its rows:
// their totals come at the end (round_totals.hpp), then the closing line on
// the limits, for a batch or a ladder held to them.

#include <algorithm>
#include <string>

#include "console/command_line/row_text.hpp"
#include "console/command_line/writer.hpp"
#include "console/text/display_width.hpp"
#include "console/text/grapheme.hpp"
#include "console/text/utf8.hpp"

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

// A kept field's text cut to `width` columns, its last one an ellipsis
// ("A long lo…"), where it is wider; its columns in `shown`.
std::string_view cut_to_width(std::string_view text, std::size_t width, std::size_t& shown) {
  shown = text_columns(text);
  if (shown <= width) return text;
  std::size_t at = 0;
  shown = 1;
  for (std::size_t end = 0; at < text.size(); at = end) {
    end = cluster_end(text, at);
    const auto columns = static_cast<std::size_t>(cluster_columns(text.substr(at, end - at)));
    if (shown + columns > width) break;
    shown += columns;
  }
  return text.substr(0, at);
}

// A kept field's cell: its text escaped and left-aligned in the columns of
// its name, the gap after it. It goes out whole, of any length; at a
// terminal, cut to its column with an ellipsis, so that a row keeps the
// header's columns.
void write_kept_cell(Output& output, std::string_view text, std::size_t width, bool at_terminal) {
  constexpr std::string_view blanks = "                ";
  const std::string escaped = escape_typed_text(text);
  std::size_t columns = 0;
  if (at_terminal) {
    const std::string_view cut = cut_to_width(escaped, width, columns);
    write_output(output, cut);
    if (cut.size() < escaped.size()) write_output(output, "\u2026");
  } else {
    columns = text_columns(escaped);
    write_output(output, escaped);
  }
  for (std::size_t left = (columns < width ? width - columns : 0) + cell_gap; left > 0;) {
    const std::size_t some = std::min(left, blanks.size());
    write_output(output, blanks.substr(0, some));
    left -= some;
  }
}

void write_kept_cells(Output& output, const KeptFields& kept, bool header, bool at_terminal) {
  for (std::size_t i = 0; i < kept.shown_names.size(); ++i) {
    const std::string_view name = kept.shown_names[i];
    const std::size_t width = width_of(text_columns(escape_typed_text(name)));
    write_kept_cell(output, header ? name : kept.shown_values[i], width, at_terminal && !header);
  }
}

// Headers come once, or once a screenful: kept small ([[gnu::cold]]).
[[gnu::cold]] void write_table_header(Output& output, const Table& table, WriterState& state, const KeptFields& kept) {
  write_kept_cells(output, kept, true, false);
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
  write_kept_cells(output, kept, false, screenful.rows > 0);
  RowText row;
  ValueRoom room;
  room.known = state.known;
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

}  // namespace

extern const Writer table_writer{write_table_header, write_table_row, write_totals_and_closing_line};

}  // namespace console
