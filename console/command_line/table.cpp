// SPDX-License-Identifier: MIT
#include "console/command_line/table.hpp"

#include <algorithm>
#include <array>
#include <cstring>

#include "console/numbers/number_format.hpp"
#include "console/numbers/shortest_float.hpp"

namespace console {
namespace {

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

// A cell of the aligned table: `text` right-aligned in `width`, after the gap.
void add_cell(RowText& row, std::string_view text, std::size_t width, bool first) {
  if (!first) row.add_blanks(cell_gap);
  if (text.size() < width) row.add_blanks(width - text.size());
  row.add(text);
}

std::size_t width_of(std::size_t name_size) { return std::max(name_size, narrowest_cell); }

void write_table_header(Output& output, const Table& table, Screenful& screenful) {
  RowText row;
  for (std::size_t i = 0; i < table.columns.size(); ++i) {
    const std::string_view name = table.columns[i].name;
    add_cell(row, name, width_of(name.size()), i == 0);
  }
  for (const std::uint32_t count : table.count_columns.counts) {
    std::array<char, 10> room{};
    const std::string_view digits = count_text(count, room);
    const std::size_t size = table.count_columns.name.size() + digits.size();
    if (!table.columns.empty()) row.add_blanks(cell_gap);
    if (size < narrowest_cell) row.add_blanks(narrowest_cell - size);
    row.add(table.count_columns.name);
    row.add(digits);
  }
  row.add('\n');
  write_output(output, row.text());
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
    if (used < columns.line_middle_end) line.add_blanks(columns.line_middle_end - used);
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
  std::array<float, most_values> results{};
  std::size_t count = 0;
  for (std::size_t i = 0; i < table.columns.size(); ++i) {
    if (table.columns[i].shown != Shown::entry) results[count++] = values[i];
  }
  render_text(table.text, std::span<const float>(results.data(), count),
              [&output](std::string_view piece) { write_output(output, piece); });
  write_count_lines(output, table.count_columns, values.subspan(table.columns.size()));
}

}  // namespace

void write_header(Output& output, Format format, const Table& table, Screenful& screenful) {
  if (format == Format::table) {
    write_table_header(output, table, screenful);
    return;
  }
  if (format != Format::csv) return;
  RowText row;
  for (std::size_t i = 0; i < table.columns.size(); ++i) {
    if (i > 0) row.add(',');
    row.add(table.columns[i].name);
  }
  for (const std::uint32_t count : table.count_columns.counts) {
    std::array<char, 10> room{};
    if (!table.columns.empty()) row.add(',');
    row.add(table.count_columns.name);
    row.add(count_text(count, room));
  }
  row.add('\n');
  write_output(output, row.text());
}

void write_row(Output& output, Format format, const Table& table, std::span<const float> values, Screenful& screenful) {
  if (format == Format::text) {
    write_text_block(output, table, values);
    return;
  }
  const std::size_t column_count = table.columns.size();
  RowText row;
  if (format == Format::table) {
    if (screenful.rows > 1 && screenful.lines >= screenful.rows) write_table_header(output, table, screenful);
    ++screenful.lines;
    ValueRoom room;
    for (std::size_t i = 0; i < column_count; ++i) {
      add_cell(row, value_text(table.columns[i].shown, values[i], room), width_of(table.columns[i].name.size()),
               i == 0);
    }
    for (std::size_t i = 0; i < table.count_columns.counts.size(); ++i) {
      std::array<char, 10> digits{};
      const std::size_t name_size =
          table.count_columns.name.size() + count_text(table.count_columns.counts[i], digits).size();
      add_cell(row, write_fixed(values[column_count + i], 2, room.fixed), width_of(name_size), column_count + i == 0);
    }
    row.add('\n');
    write_output(output, row.text());
    return;
  }
  const bool json = format == Format::json;
  if (json) row.add('{');
  ValueRoom room;
  for (std::size_t i = 0; i < column_count; ++i) {
    if (i > 0) row.add(',');
    if (json) {
      row.add('"');
      row.add(table.columns[i].name);
      row.add('"');
      row.add(':');
    }
    row.add(value_text(table.columns[i].shown, values[i], room));
  }
  for (std::size_t i = 0; i < table.count_columns.counts.size(); ++i) {
    if (column_count + i > 0) row.add(',');
    if (json) {
      std::array<char, 10> digits{};
      row.add('"');
      row.add(table.count_columns.name);
      row.add(count_text(table.count_columns.counts[i], digits));
      row.add('"');
      row.add(':');
    }
    row.add(write_fixed(values[column_count + i], 2, room.fixed));
  }
  if (json) row.add('}');
  row.add('\n');
  write_output(output, row.text());
}

}  // namespace console
