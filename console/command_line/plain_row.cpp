// SPDX-License-Identifier: MIT
#include "console/command_line/plain_row.hpp"

#include <bit>
#include <cstdint>
#include <cstring>

#include "console/command_line/line_stops.hpp"
#include "console/numbers/number_entry.hpp"

namespace console {

// Once a layout: compiled for size (cold).
[[gnu::cold]] PlainRowPlan plain_row_plan(const RowReading& reading, const Dialect& dialect, bool windows_1252,
                                          std::span<const std::ptrdiff_t> kept_fields) {
  PlainRowPlan plan;
  // One field has no comma: such a line splits at blanks.
  if (dialect.delimiter != ',' || reading.decimal_comma || windows_1252 || reading.fields.size() < 2 ||
      reading.fields.size() > most_plain_fields || kept_fields.size() >= not_kept) {
    return plan;
  }
  plan.fields = reading.fields.size();
  plan.kept.fill(not_kept);
  for (std::size_t k = 0; k < kept_fields.size(); ++k) {
    // A kept cell of no field of this layout stays empty.
    if (kept_fields[k] < 0 || static_cast<std::size_t>(kept_fields[k]) >= plan.fields) continue;
    plan.kept[static_cast<std::size_t>(kept_fields[k])] = static_cast<unsigned char>(k);
  }
  for (std::size_t i = 0; i < plan.fields; ++i) {
    const FieldReading& field = reading.fields[i];
    plan.entries[i] = no_entry;
    if (!field.read) continue;
    if (field.whole || field.units.plain != field.units.wanted) return plan;
    plan.entries[i] = static_cast<unsigned char>(field.entry);
  }
  plan.usable = true;
  return plan;
}

PlainLine read_plain_row(std::string_view bytes, const PlainRowPlan& plan, RowValues& row,
                         std::span<std::string_view> kept) {
  constexpr PlainLine none{std::string_view::npos, false};
  if (bytes.empty()) return none;
  const char* const line = bytes.data();
  const char* const bytes_end = line + bytes.size();
  const char* const scan_end = line + (bytes.size() < longest_entry + 1 ? bytes.size() : longest_entry + 1);
  // A line led by anything else may be a comment or blank, or a row whose
  // first field has blanks before it.
  const char first = line[0];
  if (!((first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z') || (first >= '0' && first <= '9'))) {
    return none;
  }
  row.values = {};
  row.given = {};
  row.refusal.clear();
  row.overflow = false;
  row.shortest_count = 0;
  std::size_t field = 0;
  const char* field_begin = line;
  // The field that ends at `end`, taken; false where the line is not such a row.
  const auto take = [&](const char* end) {
    if (field == plan.fields) return false;
    const char* begin = field_begin;
    // The blanks around it trimmed: spaces, as a tab stopped the scan.
    while (begin < end && *begin == ' ') ++begin;
    while (end > begin && end[-1] == ' ') --end;
    const std::string_view text(begin, static_cast<std::size_t>(end - begin));
    const unsigned char entry = plan.entries[field];
    const unsigned char cell = plan.kept[field++];
    if (cell != not_kept) kept[cell] = text;
    if (entry == no_entry) return true;
    if (text.empty()) return false;
    std::uint64_t word = 0;
    const bool in_word = text.size() <= 8 && bytes_end - begin >= 8;
    if (in_word) std::memcpy(&word, begin, sizeof word);
    const NotedNumberEntry read =
        in_word ? parse_number_in_word_noting_shortest(text, word) : parse_number_noting_shortest(text);
    if (read.entry.status != NumberEntryStatus::number || read.entry.value < 0.0F) return false;
    row.values[entry] = read.entry.value;
    row.given[entry] = true;
    if (read.shortest && row.shortest_count < most_values) {
      row.shortest_values[row.shortest_count] = read.entry.value;
      row.shortest[row.shortest_count++] = text;
    }
    return true;
  };
  // At a comma the field ends, at the LF the line; a byte above ASCII is
  // ordinary, and any other stop is no such row's.
  bool high = false;
  for (const char* block = line; block < scan_end; block += line_block_size) {
    for (std::uint32_t bits = line_stops_before(block, scan_end); bits != 0; bits &= bits - 1) {
      const char* const at = block + std::countr_zero(bits);
      const char c = *at;
      if (c != ',' && c != '\n') {
        if (static_cast<unsigned char>(c) < 0x80) return none;
        high = true;
        continue;
      }
      if (!take(at)) return none;
      if (c == '\n') return field == plan.fields ? PlainLine{static_cast<std::size_t>(at - line), !high} : none;
      field_begin = at + 1;
    }
  }
  return none;
}

}  // namespace console
