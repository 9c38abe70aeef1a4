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

// The most results a text block has fields for.
constexpr std::size_t most_results = 8;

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

// Headers come once, or once a screenful: kept small ([[gnu::cold]]).
[[gnu::cold]] void write_table_header(Output& output, const Table& table, Screenful& screenful) {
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

void write_text_block(Output& output, const Table& table, std::span<const float> values) {
  // The results alone fill the text's fields.
  std::array<float, most_results> results{};
  std::size_t count = 0;
  for (std::size_t i = 0; i < table.columns.size(); ++i) {
    const Column& column = table.columns[i];
    if (column.role == Role::result && is_shown(column, table.with_costs)) results.at(count++) = values[i];
  }
  render_text(table.text, std::span<const float>(results.data(), count),
              [&output](std::string_view piece) { write_output(output, piece); });
  write_count_lines(output, table.count_columns, values.subspan(table.columns.size()));
  end_row(output);
}

void write_table_row(Output& output, const Table& table, std::span<const float> values, Screenful& screenful) {
  if (screenful.rows > 1 && screenful.lines >= screenful.rows) write_table_header(output, table, screenful);
  ++screenful.lines;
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

[[gnu::cold]] void write_header(Output& output, Format format, const Table& table, Screenful& screenful) {
  if (format == Format::table) {
    write_table_header(output, table, screenful);
    return;
  }
  if (format != Format::csv) return;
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

void write_row(Output& output, Format format, const Table& table, std::span<const float> values, Screenful& screenful) {
  if (values.size() != table.columns.size() + table.count_columns.counts.size()) {
    throw std::logic_error("a row of another table");
  }
  if (format == Format::text) {
    write_text_block(output, table, values);
    return;
  }
  if (format == Format::table) {
    write_table_row(output, table, values, screenful);
    return;
  }
  const bool json = format == Format::json;
  RowText row;
  ValueRoom room;
  if (json) row.add('{');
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
