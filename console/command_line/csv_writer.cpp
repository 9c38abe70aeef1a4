// SPDX-License-Identifier: MIT
// CSV (RFC 4180): a header line of the column names, then a line a row; a
// batch's kept fields first, quoted where needed. The delimiter is the
// writer state's: with ';' or a tab the numbers' decimal mark is a comma,
// so that the file comes back in the dialect it was read in.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "console/command_line/csv_reader.hpp"
#include "console/command_line/row_text.hpp"
#include "console/command_line/writer.hpp"

namespace console {
namespace {

// The bytes that make a CSV field need quotes wherever they stand.
constexpr std::array<unsigned char, 256> splits_field = [] {
  std::array<unsigned char, 256> splits{};
  for (const char c : std::string_view(",\";\t\r\n")) splits[static_cast<unsigned char>(c)] = 1;
  return splits;
}();

// Sixteen bytes compared at once (GCC's and Clang's vector extensions).
using Block = unsigned char __attribute__((vector_size(16)));
constexpr std::size_t block_size = sizeof(Block);

// Whether a byte of `text` splits a field: a block at a time, the last one
// overlapping the one before, and a text shorter than a block through the table.
bool has_split(std::string_view text) {
  if (text.size() < block_size) {
    unsigned char splits = 0;
    for (const char c : text) splits |= splits_field[static_cast<unsigned char>(c)];
    return splits != 0;
  }
  const auto splits_in = [](const char* at) {
    Block block;
    std::memcpy(&block, at, block_size);
    return (block == ',') | (block == '"') | (block == ';') | (block == '\t') | (block == '\r') | (block == '\n');
  };
  const char* const last = text.data() + text.size() - block_size;
  auto found = splits_in(last);
  for (const char* at = text.data(); at < last; at += block_size) found |= splits_in(at);
  std::array<std::uint64_t, 2> halves{};
  std::memcpy(halves.data(), &found, sizeof halves);
  return (halves[0] | halves[1]) != 0;
}

// A CSV field in quotes where it holds what would split or trim it, or
// make its line a comment (a "#" first), when read back; a quote in it doubled.
void write_csv_text(Output& output, std::string_view text) {
  const bool plain =
      !has_split(text) && (text.empty() || (text.front() != ' ' && text.back() != ' ' && text.front() != '#'));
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

// Each kept text, of any length, with its delimiter: out ahead of the row's gathered characters.
template <typename Text>
void write_kept(Output& output, std::span<const Text> texts, char delimiter) {
  for (const std::string_view text : texts) {
    write_csv_text(output, text);
    write_output(output, std::string_view(&delimiter, 1));
  }
}

// A number's text with its decimal point a comma.
void add_decimal_comma(RowText& row, std::string_view text) {
  const std::size_t begin = row.used;
  row.add(text);
  std::replace(row.chars.begin() + static_cast<std::ptrdiff_t>(begin),
               row.chars.begin() + static_cast<std::ptrdiff_t>(row.used), '.', ',');
}

[[gnu::cold]] void write_csv_header(Output& output, const Table& table, WriterState& state, const KeptFields& kept) {
  const char delimiter = state.csv_delimiter;
  write_kept(output, kept.names, delimiter);
  RowText row;
  bool first = true;
  for_each_name(table, [&row, &first, delimiter](std::string_view name) {
    if (!first) row.add(delimiter);
    first = false;
    row.add(name);
  });
  row.add('\n');
  write_output(output, row.text());
  end_header(output);
}

void write_csv_row(Output& output, const Table& table, std::span<const float> values, WriterState& state,
                   const KeptFields& kept) {
  const char delimiter = state.csv_delimiter;
  if (!kept.names.empty()) write_kept(output, kept.values, delimiter);
  const bool decimal_comma = takes_decimal_comma({delimiter, false});
  RowText row;
  ValueRoom room;
  room.known = state.known;
  bool first = true;
  for_each_value(table, values, room,
                 [&row, &first, delimiter, decimal_comma](std::string_view, std::string_view text) {
                   if (!first) row.add(delimiter);
                   first = false;
                   if (decimal_comma) {
                     add_decimal_comma(row, text);
                   } else {
                     row.add(text);
                   }
                 });
  row.add('\n');
  write_output(output, row.text());
  end_row(output);
}

}  // namespace

extern const Writer csv_writer{write_csv_header, write_csv_row, write_no_end};

}  // namespace console
