// SPDX-License-Identifier: MIT
// What the writers share: a row's characters gathered so that it goes out
// in one piece, a value's text as its column shows it, a column's name in
// the table's units, and the name and digits of a count column.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "console/command_line/table.hpp"
#include "console/numbers/bit_cast.hpp"
#include "console/numbers/number_format.hpp"
#include "console/numbers/shortest_float.hpp"

namespace console {

// `size` bytes, of one to two words, copied as a word at each end.
template <typename Word>
void copy_overlapping(char* to, const char* from, std::size_t size) {
  Word head;
  Word tail;
  std::memcpy(&head, from, sizeof head);
  std::memcpy(&tail, from + size - sizeof tail, sizeof tail);
  std::memcpy(to, &head, sizeof head);
  std::memcpy(to + size - sizeof tail, &tail, sizeof tail);
}

// `text` copied to `to`, and the end of the copy: up to 64 bytes (a row's
// line) in overlapping copies of one to four words at each end, where
// memcpy would be a call.
[[gnu::always_inline]] inline char* put_text(char* to, std::string_view text) {
  const char* const from = text.data();
  const std::size_t size = text.size();
  if (size >= 8) {
    if (size <= 16) {
      copy_overlapping<std::uint64_t>(to, from, size);
    } else if (size <= 32) {
      copy_overlapping<std::array<std::uint64_t, 2>>(to, from, size);
    } else if (size <= 64) {
      copy_overlapping<std::array<std::uint64_t, 4>>(to, from, size);
    } else {
      std::memcpy(to, from, size);
    }
  } else if (size >= 4) {
    copy_overlapping<std::uint32_t>(to, from, size);
  } else if (size > 0) {
    to[0] = from[0];
    to[size / 2] = from[size / 2];
    to[size - 1] = from[size - 1];
  }
  return to + size;
}

// A row's characters: the longest has 18 cells of at most 48 characters,
// a name and their marks.
struct RowText {
  std::array<char, 4096> chars;
  std::size_t used = 0;

  [[gnu::always_inline]] void add(std::string_view text) {
    char* const to = chars.data() + used;
    const std::size_t size = text.size();
    // A value's text, of 16 bytes at most nearly always, in two overlapping
    // copies of a word, where memcpy would be a call.
    if (size >= 8 && size <= 16) {
      copy_overlapping<std::uint64_t>(to, text.data(), size);
    } else if (size >= 4 && size < 8) {
      copy_overlapping<std::uint32_t>(to, text.data(), size);
    } else {
      std::memcpy(to, text.data(), size);
    }
    used += size;
  }
  // Marks one at a time: a store each, where memcpy would be a call.
  void add(char c) { chars[used++] = c; }
  void add_blanks(std::size_t count) {
    std::memset(chars.data() + used, ' ', count);
    used += count;
  }
  std::string_view text() const { return {chars.data(), used}; }
};

inline std::string_view name_of(const Column& column, Units units) {
  return units == Units::metric ? column.metric_name : column.imperial_name;
}

// Values whose shortest text is known, each beside its text (empty where
// it is not): a batch row's fields that already are it, written back as
// they stand. Found by the value, wherever a column shows it.
struct KnownTexts {
  std::span<const float> values;
  std::span<const std::string_view> texts;
  // The row's kept cells, then the texts, as its line holds them, with a
  // comma between each; empty where the line holds any other (RowValues).
  std::string_view line_fields;
};

// Room for one value's text, in either form, and the texts known.
struct ValueRoom {
  ShortestText shortest;
  FixedText fixed;
  KnownTexts known{};
};

// An entry's text: its known text, else its shortest, in `shortest`.
[[gnu::always_inline]] inline std::string_view entry_text(float value, ShortestText& shortest, KnownTexts known) {
  const auto bits = bit_cast<std::uint32_t>(value);
  for (std::size_t i = 0; i < known.texts.size(); ++i) {
    const std::string_view text = known.texts[i];
    if (!text.empty() && bit_cast<std::uint32_t>(known.values[i]) == bits) return text;
  }
  return write_shortest(value, shortest);
}

// A value's text as its column shows it, in `shortest` or `fixed` where it
// is written, `known` its known texts (a copy, held apart from what a row's
// characters may overwrite). Inline: it runs for each cell of each row.
[[gnu::always_inline]] inline std::string_view value_text(Shown shown, float value, ShortestText& shortest,
                                                          FixedText& fixed, KnownTexts known) {
  if (shown == Shown::entry) return entry_text(value, shortest, known);
  if (shown == Shown::verdict) return value != 0.0F ? "true" : "false";
  return write_fixed(value, shown == Shown::two_decimals ? 2 : 3, fixed);
}

[[gnu::always_inline]] inline std::string_view value_text(Shown shown, float value, ValueRoom& room) {
  return value_text(shown, value, room.shortest, room.fixed, room.known);
}

// The digits of a count, without a division by a variable.
std::string_view count_text(std::uint32_t count, std::array<char, 10>& room);

// The name of a count column, in `room`.
std::string_view count_name(const CountColumns& columns, std::uint32_t count, std::array<char, 32>& room);

// Calls `cell(name)` for each column shown and each count column, in order.
template <typename Cell>
void for_each_name(const Table& table, Cell&& cell) {
  for (const Column& column : table.columns) {
    if (is_shown(column, table)) cell(name_of(column, table.units));
  }
  for (const std::uint32_t count : table.count_columns.counts) {
    std::array<char, 32> room{};
    cell(count_name(table.count_columns, count, room));
  }
}

// Calls `cell(name, text)` for each value of `values` shown, then each
// count column's (two decimals), in order.
template <typename Cell>
void for_each_value(const Table& table, std::span<const float> values, ValueRoom& room, Cell&& cell) {
  // The table's choices read once, where the cells' calls would have them read again each column.
  const bool with_costs = table.with_costs;
  const bool with_limits = table.with_limits;
  const bool with_rounds = table.totals != nullptr;
  const bool with_shelf = table.shelf != nullptr;
  const std::span<const Column> columns = table.columns;
  const Units units = table.units;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const Column& column = columns[i];
    if (!is_shown(column, with_costs, with_limits, with_rounds, with_shelf)) continue;
    cell(name_of(column, units), value_text(column.shown, values[i], room));
  }
  for (std::size_t i = 0; i < table.count_columns.counts.size(); ++i) {
    std::array<char, 32> name_room{};
    const std::string_view name = count_name(table.count_columns, table.count_columns.counts[i], name_room);
    cell(name, write_fixed(values[table.columns.size() + i], 2, room.fixed));
  }
}

}  // namespace console
