// SPDX-License-Identifier: MIT
#include "console/command_line/table.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>

#include "console/numbers/number_format.hpp"
#include "console/numbers/shortest_float.hpp"

namespace console {
namespace {

std::string_view name_of(const Column& column, Units units) {
  return units == Units::metric ? column.metric_name : column.imperial_name;
}

// A row's characters, gathered so that a row goes out in one piece: the
// longest has 18 cells of at most 48 characters, a name and their marks.
struct RowText {
  std::array<char, 4096> chars;
  std::size_t used = 0;

  void add(std::string_view text) {
    std::memcpy(chars.data() + used, text.data(), text.size());
    used += text.size();
  }
  // Marks one at a time: a store each, where memcpy would be a call.
  void add(char c) { chars[used++] = c; }
  void add_blanks(std::size_t count) {
    std::memset(chars.data() + used, ' ', count);
    used += count;
  }
  std::string_view text() const { return {chars.data(), used}; }
};

// The digits of a count, without a division by a variable.
std::string_view count_text(std::uint32_t count, std::array<char, 10>& room) {
  char* at = room.data() + room.size();
  do {
    *--at = static_cast<char>('0' + count % 10);
    count /= 10;
  } while (count != 0);
  return {at, static_cast<std::size_t>(room.data() + room.size() - at)};
}

// Room for one value's text, in either form.
struct ValueRoom {
  ShortestText shortest;
  FixedText fixed;
};

std::string_view value_text(Shown shown, float value, ValueRoom& room) {
  if (shown == Shown::entry) return write_shortest(value, room.shortest);
  return write_fixed(value, shown == Shown::two_decimals ? 2 : 3, room.fixed);
}

std::size_t width_of(std::size_t name_size) { return std::max(name_size, narrowest_cell); }

// A cell of the aligned table: `text` right-aligned in `width`, after the gap.
void add_cell(RowText& row, std::string_view text, std::size_t width, bool first) {
  if (!first) row.add_blanks(cell_gap);
  if (text.size() < width) row.add_blanks(width - text.size());
  row.add(text);
}

// The name of a count column, in `room`.
std::string_view count_name(const CountColumns& columns, std::uint32_t count, std::array<char, 32>& room) {
  std::array<char, 10> digits_room{};
  const std::string_view digits = count_text(count, digits_room);
  std::memcpy(room.data(), columns.name.data(), columns.name.size());
  std::memcpy(room.data() + columns.name.size(), digits.data(), digits.size());
  return {room.data(), columns.name.size() + digits.size()};
}

// A CSV field in quotes where it holds what would split or trim it, or
// make its line a comment, when read back; a quote in it doubled.
void write_csv_text(Output& output, std::string_view text) {
  const bool plain = text.find_first_of(",\";\t\r\n") == std::string_view::npos &&
                     (text.empty() || (text.front() != ' ' && text.back() != ' ' && text.front() != '#'));
  if (plain) {
    write_output(output, text);
    return;
  }
  write_output(output, "\"");
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t quote = std::min(text.find('"', at), text.size());
    write_output(output, text.substr(at, quote - at));
    if (quote < text.size()) write_output(output, "\"\"");
    at = quote + 1;
  }
  write_output(output, "\"");
}

// A JSON string: the quote and the backslash escaped, the control characters as \u00XX.
void write_json_text(Output& output, std::string_view text) {
  write_output(output, "\"");
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      const char escaped[2] = {'\\', c};
      write_output(output, std::string_view(escaped, 2));
    } else if (static_cast<unsigned char>(c) < 0x20) {
      constexpr std::string_view hex = "0123456789abcdef";
      const char escaped[6] = {'\\', 'u', '0', '0', hex[static_cast<unsigned char>(c) >> 4], hex[c & 0xF]};
      write_output(output, std::string_view(escaped, 6));
    } else {
      write_output(output, std::string_view(&c, 1));
    }
  }
  write_output(output, "\"");
}

void write_kept(Output& output, Format format, const KeptFields& kept) {
  if (kept.names.empty()) return;
  for (std::size_t i = 0; i < kept.names.size(); ++i) {
    if (format == Format::text) {
      write_output(output, i > 0 ? "; " : "");
      write_output(output, kept.names[i]);
      write_output(output, ": ");
      write_output(output, kept.values[i]);
    } else if (format == Format::csv) {
      write_csv_text(output, kept.values[i]);
      write_output(output, ",");
    } else {
      write_json_text(output, kept.names[i]);
      write_output(output, ":");
      write_json_text(output, kept.values[i]);
      write_output(output, ",");
    }
  }
  if (format == Format::text) write_output(output, "\n");
}

// A kept field's cell of the aligned table: its text left-aligned in the
// width of its name, the gap after it. It goes out as it is, of any length.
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
[[gnu::cold]] void write_table_header(Output& output, const Table& table, Screenful& screenful,
                                      const KeptFields& kept) {
  write_kept_cells(output, kept, true);
  RowText row;
  bool first = true;
  for (const Column& column : table.columns) {
    if (!is_shown(column, table.with_costs)) continue;
    const std::string_view name = name_of(column, table.units);
    add_cell(row, name, width_of(name.size()), first);
    first = false;
  }
  for (const std::uint32_t count : table.count_columns.counts) {
    std::array<char, 32> room{};
    const std::string_view name = count_name(table.count_columns, count, room);
    add_cell(row, name, width_of(name.size()), first);
    first = false;
  }
  row.add('\n');
  write_output(output, row.text());
  end_header(output);
  screenful.lines = 1;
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
    FixedText fixed;
    line.add(write_fixed(values[i], 2, fixed));
    line.add(".\n");
    write_output(output, line.text());
  }
}

void write_text_block(Output& output, const Table& table, std::span<const float> values, const KeptFields& kept) {
  write_kept(output, Format::text, kept);
  render_text(table.text, shown_results(table, values).shown(),
              [&output](std::string_view piece) { write_output(output, piece); });
  write_count_lines(output, table.count_columns, values.subspan(table.columns.size()));
  end_row(output);
}

void write_table_row(Output& output, const Table& table, std::span<const float> values, Screenful& screenful,
                     const KeptFields& kept) {
  if (screenful.rows > 1 && screenful.lines >= screenful.rows) write_table_header(output, table, screenful, kept);
  ++screenful.lines;
  write_kept_cells(output, kept, false);
  RowText row;
  ValueRoom room;
  bool first = true;
  for (std::size_t i = 0; i < table.columns.size(); ++i) {
    const Column& column = table.columns[i];
    if (!is_shown(column, table.with_costs)) continue;
    add_cell(row, value_text(column.shown, values[i], room), width_of(name_of(column, table.units).size()), first);
    first = false;
  }
  for (std::size_t i = 0; i < table.count_columns.counts.size(); ++i) {
    std::array<char, 32> name_room{};
    const std::size_t width =
        width_of(count_name(table.count_columns, table.count_columns.counts[i], name_room).size());
    add_cell(row, write_fixed(values[table.columns.size() + i], 2, room.fixed), width, first);
    first = false;
  }
  row.add('\n');
  write_output(output, row.text());
  end_row(output);
}

}  // namespace

ShownResults shown_results(const Table& table, std::span<const float> row) {
  ShownResults results;
  for (std::size_t i = 0; i < table.columns.size(); ++i) {
    const Column& column = table.columns[i];
    if (column.role == Role::result && is_shown(column, table.with_costs)) results.values.at(results.count++) = row[i];
  }
  return results;
}

[[gnu::cold]] void write_header(Output& output, Format format, const Table& table, Screenful& screenful,
                                const KeptFields& kept) {
  if (format == Format::table) {
    write_table_header(output, table, screenful, kept);
    return;
  }
  if (format != Format::csv) return;
  for (const std::string& name : kept.names) {
    write_csv_text(output, name);
    write_output(output, ",");
  }
  RowText row;
  bool first = true;
  for (const Column& column : table.columns) {
    if (!is_shown(column, table.with_costs)) continue;
    if (!first) row.add(',');
    first = false;
    row.add(name_of(column, table.units));
  }
  for (const std::uint32_t count : table.count_columns.counts) {
    std::array<char, 32> room{};
    if (!first) row.add(',');
    first = false;
    row.add(count_name(table.count_columns, count, room));
  }
  row.add('\n');
  write_output(output, row.text());
  end_header(output);
}

void write_row(Output& output, Format format, const Table& table, std::span<const float> values, Screenful& screenful,
               const KeptFields& kept) {
  if (values.size() != row_size(table)) {
    throw std::logic_error("a row of another table");
  }
  if (format == Format::text) {
    write_text_block(output, table, values, kept);
    return;
  }
  if (format == Format::table) {
    write_table_row(output, table, values, screenful, kept);
    return;
  }
  const bool json = format == Format::json;
  RowText row;
  ValueRoom room;
  // The kept fields, of any length, go out ahead of the row's gathered characters.
  if (json && kept.names.empty()) row.add('{');
  if (json && !kept.names.empty()) write_output(output, "{");
  write_kept(output, format, kept);
  bool first = true;
  for (std::size_t i = 0; i < table.columns.size(); ++i) {
    const Column& column = table.columns[i];
    if (!is_shown(column, table.with_costs)) continue;
    if (!first) row.add(',');
    first = false;
    if (json) {
      row.add('"');
      row.add(name_of(column, table.units));
      row.add('"');
      row.add(':');
    }
    row.add(value_text(column.shown, values[i], room));
  }
  for (std::size_t i = 0; i < table.count_columns.counts.size(); ++i) {
    if (!first) row.add(',');
    first = false;
    if (json) {
      std::array<char, 32> name_room{};
      row.add('"');
      row.add(count_name(table.count_columns, table.count_columns.counts[i], name_room));
      row.add('"');
      row.add(':');
    }
    row.add(write_fixed(values[table.columns.size() + i], 2, room.fixed));
  }
  if (json) row.add('}');
  row.add('\n');
  write_output(output, row.text());
  end_row(output);
}

}  // namespace console
