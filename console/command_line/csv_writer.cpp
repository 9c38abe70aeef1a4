// SPDX-License-Identifier: MIT
// CSV (RFC 4180): a header line of the column names, then a line a row; a
// batch's kept fields first, quoted where needed. The delimiter is the
// writer state's: with ';' or a tab the numbers' decimal mark is a comma,
// so that the file comes back in the dialect it was read in.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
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

// Whether a text written as a CSV field needs quotes: it holds what would
// split or trim it, or make its line a comment (a "#" first), when read
// back. `unsplit`: it holds no byte that splits a field.
[[gnu::always_inline]] inline bool needs_quotes(std::string_view text, bool unsplit) {
  return (!unsplit && has_split(text)) ||
         (!text.empty() && (text.front() == ' ' || text.back() == ' ' || text.front() == '#'));
}

// A CSV field in quotes where it needs them; a quote in it doubled.
void write_csv_text(Output& output, std::string_view text) {
  if (!needs_quotes(text, false)) {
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

// Each kept text, of any length, with its delimiter.
template <typename Text>
void write_kept(Output& output, std::span<const Text> texts, char delimiter) {
  for (const std::string_view text : texts) {
    write_csv_text(output, text);
    write_output(output, std::string_view(&delimiter, 1));
  }
}

// The most characters a kept text takes in a row: in quotes, each of them a quote doubled, and its delimiter.
constexpr std::size_t most_kept_characters(std::size_t size) { return 2 * size + 3; }

// A kept text in quotes in place, a quote in it doubled; the end of what it wrote.
[[gnu::cold, gnu::noinline]] char* put_quoted_text(char* to, std::string_view text) {
  *to++ = '"';
  for (const char c : text) {
    if (c == '"') *to++ = '"';
    *to++ = c;
  }
  *to++ = '"';
  return to;
}

// A kept text in place, as write_csv_text writes it; the end of what it wrote.
[[gnu::always_inline]] inline char* put_csv_text(char* to, std::string_view text, bool unsplit) {
  if (!needs_quotes(text, unsplit)) [[likely]]
    return put_text(to, text);
  return put_quoted_text(to, text);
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

constexpr CsvKind csv_kind(Shown shown) {
  switch (shown) {
    case Shown::entry: return CsvKind::entry;
    case Shown::verdict: return CsvKind::verdict;
    case Shown::two_decimals: return CsvKind::two_decimals;
    case Shown::three_decimals: return CsvKind::three_decimals;
  }
  return CsvKind::entry;
}

// An entry's text: its known text, tried at `next`, then moved past (the
// known texts come in their fields' order, most often the entries' own),
// else its shortest text: any other known text of the value is that text.
[[gnu::always_inline]] inline std::string_view entry_text_at(float value, ShortestText& shortest, KnownTexts known,
                                                             std::size_t& next) {
  if (next < known.texts.size() && bit_cast<std::uint32_t>(known.values[next]) == bit_cast<std::uint32_t>(value) &&
      !known.texts[next].empty())
    return known.texts[next++];
  return write_shortest(value, shortest);
}

// A cell's text, as value_text writes it, the decimals its kind's value.
[[gnu::always_inline]] inline std::string_view cell_text(CsvKind kind, float value, ShortestText& shortest,
                                                         FixedText& fixed, KnownTexts known, std::size_t& next) {
  if (kind >= CsvKind::two_decimals) [[likely]]
    return write_fixed(value, static_cast<int>(kind), fixed);
  if (kind == CsvKind::entry) return entry_text_at(value, shortest, known, next);
  return value != 0.0F ? "true" : "false";
}

// Each kept text at `to`, as write_csv_text writes it, with the delimiter
// after it; the end of what it wrote.
[[gnu::always_inline]] inline char* put_kept_texts(char* to, const KeptFields& kept, char delimiter) {
  if (kept.names.empty()) return to;
  const bool unsplit = kept.values_unsplit;
  for (const std::string_view text : kept.values) {
    to = put_csv_text(to, text, unsplit);
    *to++ = delimiter;
  }
  return to;
}

// The cells of `table`'s rows, once: the columns shown, then the count
// columns, which have two decimals; with the delimiter, and the most
// characters of the cells: each value's text of at most a FixedText's (as a
// ShortestText's), its delimiter, and the LF.
[[gnu::cold]] void find_cells(const Table& table, const WriterState& state, CsvCells& cells) {
  if (row_size(table) > cells.cells.size()) throw std::logic_error("a csv row of more cells than it has room for");
  cells.count = 0;
  for (std::size_t i = 0; i < table.columns.size(); ++i) {
    if (is_shown(table.columns[i], table))
      cells.cells[cells.count++] = {static_cast<std::uint8_t>(i), csv_kind(table.columns[i].shown)};
  }
  for (std::size_t i = 0; i < table.count_columns.counts.size(); ++i) {
    cells.cells[cells.count++] = {static_cast<std::uint8_t>(table.columns.size() + i), CsvKind::two_decimals};
  }
  static_assert(sizeof(ShortestText) <= sizeof(FixedText));
  cells.most = cells.count * (sizeof(FixedText) + 1) + 1;
  cells.delimiter = state.csv_delimiter;
  cells.decimal_comma = takes_decimal_comma({state.csv_delimiter, false});
  // The cells from the first that show an entry's text, with commas between.
  std::size_t leading_entries = 0;
  if (cells.delimiter == ',') {
    while (leading_entries < cells.count && cells.cells[leading_entries].kind == CsvKind::entry) ++leading_entries;
  }
  const auto first_result = cells.cells.begin() + static_cast<std::ptrdiff_t>(leading_entries);
  const bool results_fixed = std::all_of(first_result, cells.cells.begin() + static_cast<std::ptrdiff_t>(cells.count),
                                         [](const CsvCell& cell) { return cell.kind >= CsvKind::two_decimals; });
  // The leading entries' values first in the row, in order, as a line row's are compared.
  bool entries_in_place = true;
  for (std::size_t i = 0; i < leading_entries; ++i) entries_in_place = entries_in_place && cells.cells[i].place == i;
  cells.line_entries = leading_entries > 0 && results_fixed && entries_in_place ? leading_entries : no_line_entries;
  cells.found = true;
}

// The row in place at `to`, where there is room for `cells.most` and the
// kept texts' most_kept_characters; the end of what it wrote. Cell by cell,
// for the rows that are not of line_entries entries: out of line, one copy
// for its callers.
[[gnu::noinline]] char* put_row(char* to, const CsvCells& cells, std::span<const float> values, KnownTexts known,
                                const KeptFields& kept) {
  // Held apart from the row's characters, which could alias them to the compiler.
  const char delimiter = cells.delimiter;
  const CsvCell* cell = cells.cells.data();
  const CsvCell* const last = cell + cells.count;
  to = put_kept_texts(to, kept, delimiter);
  char* const numbers = to;
  ShortestText shortest;
  FixedText fixed;
  std::size_t next_known = 0;
  for (; cell != last; ++cell) {
    const float value = values[cell->place];
    const auto bits = bit_cast<std::uint32_t>(value);
    // A result in place, where its text would be copied out of a FixedText.
    if (cell->kind == CsvKind::two_decimals && fixed_in_range(bits)) [[likely]] {
      to = put_fixed<2>(to, bits);
    } else if (cell->kind == CsvKind::three_decimals && fixed_in_range(bits)) {
      to = put_fixed<3>(to, bits);
    } else {
      to = put_text(to, cell_text(cell->kind, value, shortest, fixed, known, next_known));
    }
    *to++ = delimiter;
  }
  // Each number's decimal point a comma: the cells' texts and their
  // delimiters (';' or a tab), never the kept texts.
  if (cells.decimal_comma) [[unlikely]]
    std::replace(numbers, to, '.', ',');
  // The LF in place of the last cell's delimiter.
  if (to != numbers) --to;
  *to++ = '\n';
  return to;
}

// Bits of `count` floats from `at`, in one word for one or two.
[[gnu::always_inline]] inline std::uint64_t float_bits(const float* at, std::size_t count) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, at, count * sizeof(float));
  return bits;
}

// Whether the row's first values are `known`, bit for bit: up to four in
// two words, where a loop would test each.
[[gnu::always_inline]] inline bool same_first_values(std::span<const float> values, std::span<const float> known) {
  const float* const row = values.data();
  const float* const line = known.data();
  switch (known.size()) {
    case 1: return float_bits(row, 1) == float_bits(line, 1);
    case 2: return float_bits(row, 2) == float_bits(line, 2);
    case 3:
      return ((float_bits(row, 2) ^ float_bits(line, 2)) | (float_bits(row + 2, 1) ^ float_bits(line + 2, 1))) == 0;
    case 4:
      return ((float_bits(row, 2) ^ float_bits(line, 2)) | (float_bits(row + 2, 2) ^ float_bits(line + 2, 2))) == 0;
    default:
      return std::equal(known.begin(), known.end(), values.begin(),
                        [](float a, float b) { return bit_cast<std::uint32_t>(a) == bit_cast<std::uint32_t>(b); });
  }
}

// The results of a row of line_entries entries, at `to`, each with a comma
// before it, then the LF in place of the last comma: the end of what was
// written, or null where a result is beyond put_fixed's range.
[[gnu::always_inline]] inline char* put_results(char* to, const CsvCells& cells, std::span<const float> values) {
  const CsvCell* cell = cells.cells.data() + cells.line_entries;
  const CsvCell* const last = cells.cells.data() + cells.count;
  for (; cell != last; ++cell) {
    const auto bits = bit_cast<std::uint32_t>(values[cell->place]);
    if (!fixed_in_range(bits)) [[unlikely]]
      return nullptr;
    to = cell->kind == CsvKind::two_decimals ? put_fixed<2>(to, bits) : put_fixed<3>(to, bits);
    *to++ = ',';
  }
  to[-1] = '\n';
  return to;
}

// The kept texts and the entries of a row of line_entries entries whose
// line does not hold them, at `to`, each with a comma after it: each
// entry's known text or its shortest (entry_text_at). The end of what it
// wrote.
[[gnu::always_inline]] inline char* put_entries(char* to, const CsvCells& cells, std::span<const float> values,
                                                KnownTexts known, const KeptFields& kept) {
  to = put_kept_texts(to, kept, ',');
  ShortestText shortest;
  std::size_t next = 0;
  for (std::size_t i = 0; i < cells.line_entries; ++i) {
    to = put_text(to, entry_text_at(values[i], shortest, known, next));
    *to++ = ',';
  }
  return to;
}

// The most characters of a row's kept texts.
[[gnu::always_inline]] inline std::size_t most_kept_row_characters(const KeptFields& kept) {
  std::size_t most = 0;
  if (!kept.names.empty()) {
    for (const std::string_view text : kept.values) most += most_kept_characters(text.size());
  }
  return most;
}

// The row where the block has not the room for it in place: gathered
// apart, then written. Off a row's path: nearly every row has the room.
[[gnu::cold, gnu::noinline]] void write_row_apart(Output& output, const CsvCells& cells, std::span<const float> values,
                                                  KnownTexts known, const KeptFields& kept, std::size_t most) {
  const std::unique_ptr<char[]> apart(new char[most]);
  const auto size = static_cast<std::size_t>(put_row(apart.get(), cells, values, known, kept) - apart.get());
  write_output(output, {apart.get(), size});
}

void write_csv_row(Output& output, const Table& table, std::span<const float> values, WriterState& state,
                   const KeptFields& kept) {
  if (!state.csv_cells.found) [[unlikely]]
    find_cells(table, state, state.csv_cells);
  const CsvCells& cells = state.csv_cells;
  // A row of line_entries entries: its line's fields or its kept texts and
  // entries, then its results.
  char* room = nullptr;
  char* to = nullptr;
  if (state.known.values.size() == cells.line_entries && !state.known.line_fields.empty() &&
      same_first_values(values, state.known.values)) [[likely]] {
    room = room_at_end(output, cells.most + state.known.line_fields.size() + 1);
    if (room != nullptr) [[likely]] {
      to = put_text(room, state.known.line_fields);
      *to++ = ',';
    }
  } else if (cells.line_entries != no_line_entries) {
    room = room_at_end(output, cells.most + most_kept_row_characters(kept));
    if (room != nullptr) [[likely]]
      to = put_entries(room, cells, values, state.known, kept);
  }
  if (room != nullptr) [[likely]] {
    if (char* const end = put_results(to, cells, values)) [[likely]] {
      take_row(output, static_cast<std::size_t>(end - room));
      return;
    }
  }
  // Any other row, cell by cell.
  const std::size_t most = cells.most + most_kept_row_characters(kept);
  char* const cells_room = room_at_end(output, most);
  if (cells_room != nullptr) [[likely]] {
    take_room(output, static_cast<std::size_t>(put_row(cells_room, cells, values, state.known, kept) - cells_room));
  } else {
    write_row_apart(output, cells, values, state.known, kept, most);
  }
  end_row(output);
}

}  // namespace

extern const Writer csv_writer{write_csv_header, write_csv_row, write_no_end};

}  // namespace console
