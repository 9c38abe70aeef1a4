// SPDX-License-Identifier: MIT
#include "console/command_line/plain_row.hpp"

#include <array>
#include <bit>
#include <cstdint>

#include "console/command_line/line_stops.hpp"
#include "console/numbers/byte_words.hpp"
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
  // No more entry fields than a row notes shortest texts: each is noted without a count's check.
  std::size_t entry_fields = 0;
  for (std::size_t i = 0; i < plan.fields; ++i) {
    const FieldReading& field = reading.fields[i];
    plan.entries[i] = no_entry;
    if (!field.read) continue;
    if (field.whole || field.units.plain != field.units.wanted || ++entry_fields > most_values) return plan;
    plan.entries[i] = static_cast<unsigned char>(field.entry);
  }
  plan.entry_fields = entry_fields;
  plan.kinds.fill(PlainField::beyond);
  for (std::size_t i = 0; i < plan.fields; ++i) {
    const bool number = plan.entries[i] != no_entry && plan.kept[i] == not_kept;
    plan.kinds[i] = number ? PlainField::number : PlainField::scanned;
  }
  const std::size_t kept_count = kept_fields.size();
  plan.echoes = kept_count < plan.fields;
  for (std::size_t i = 0; i < plan.fields; ++i) {
    const bool kept_in_order = plan.kept[i] == i && plan.entries[i] == no_entry;
    const bool entry_alone = plan.kept[i] == not_kept && plan.entries[i] != no_entry;
    plan.echoes = plan.echoes && (i < kept_count ? kept_in_order : entry_alone);
  }
  plan.usable = true;
  return plan;
}

namespace {

// The first stop of the block at `at`, of `halves` its stops, that is no
// byte above ASCII, or null where it has none.
[[gnu::noinline, gnu::cold]] const char* first_stop_not_above_ascii(const char* at,
                                                                    const std::array<std::uint64_t, 2>& halves) {
  for (std::size_t half = 0; half < 2; ++half) {
    for (std::uint64_t stops = halves[half]; stops != 0;) {
      const std::size_t place = first_byte_place(stops);
      const char* const stop = at + 8 * half + place;
      if (static_cast<unsigned char>(*stop) < 0x80) return stop;
      stops = without_byte(stops, place);
    }
  }
  return nullptr;
}

}  // namespace

PlainLine read_plain_row(std::string_view bytes, const PlainRowPlan& plan, RowValues& row,
                         std::span<std::string_view> kept) {
  constexpr PlainLine none{std::string_view::npos, false};
  if (bytes.empty()) return none;
  const char* const line = bytes.data();
  const char* const bytes_end = line + bytes.size();
  const char* const scan_end = line + (bytes.size() < longest_entry + 1 ? bytes.size() : longest_entry + 1);
  // A field that begins before this has its word and a byte after it.
  const char* const word_end = bytes.size() > 8 ? bytes_end - 8 : line;
  // A line led by anything else may be a comment or blank, or a row whose
  // first field has blanks before it.
  const char first = line[0];
  if (!((first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z') || (first >= '0' && first <= '9'))) {
    return none;
  }
  row.values = {};
  row.given = {};
  // Cleared only where a refused row left one: a test, no store.
  if (!row.refusal.empty()) [[unlikely]]
    row.refusal.clear();
  row.overflow = false;
  row.shortest_count = 0;
  std::size_t field = 0;
  const char* field_begin = line;
  // The line is written back as it stands where each field is: untrimmed,
  // a kept one not led by a '#' (which is written in quotes), and each
  // entry's its shortest text.
  bool echo = plan.echoes;
  // The field that ends at `end`, taken; false where the line is not such a row.
  const auto take = [&](const char* end) {
    const char* begin = field_begin;
    // The blanks around it trimmed: spaces, as a tab stopped the scan.
    // (Each byte read is the line's: an empty field's first is its end, the
    // byte before a field's end is the delimiter before it, and the first
    // field is led by a letter or a digit.)
    if (*begin == ' ' || *begin == '#' || end[-1] == ' ') [[unlikely]] {
      echo = false;
      while (begin < end && *begin == ' ') ++begin;
      while (end > begin && end[-1] == ' ') --end;
    }
    const std::string_view text(begin, static_cast<std::size_t>(end - begin));
    const unsigned char entry = plan.entries[field];
    const unsigned char cell = plan.kept[field++];
    if (cell != not_kept) kept[cell] = text;
    if (entry == no_entry) return true;
    if (text.empty()) return false;
    const NotedNumberEntry read = parse_number_noting_shortest(text);
    if (read.entry.status != NumberEntryStatus::number || read.entry.value < 0.0F) return false;
    row.values[entry] = read.entry.value;
    row.given[entry] = true;
    if (read.shortest) {
      row.shortest_values[row.shortest_count] = read.entry.value;
      row.shortest[row.shortest_count++] = text;
    }
    return true;
  };
  // A field ends at a comma, the line at the LF; a byte above ASCII is
  // ordinary, and any other stop is no such row's.
  bool high = false;
  // The row taken, its line ending at `end`.
  const auto ended = [&](const char* end) {
    const auto length = static_cast<std::size_t>(end - line);
    // Within the scan, never npos: the caller's check of it folds away.
    if (length > longest_entry) __builtin_unreachable();
    row.line_fields =
        echo && row.shortest_count == plan.entry_fields ? std::string_view(line, length) : std::string_view();
    return PlainLine{length, !high};
  };
  for (;;) {
    PlainField kind = plan.kinds[field];
    // Entries' fields of digits and a point, each ended within its first
    // nine bytes, as nearly all are: read one after another, each with its
    // end in its word.
    while (kind == PlainField::number && field_begin < word_end) {
      const NumberField number = parse_number_field_noting_shortest(field_begin, word_at(field_begin));
      const char* const at = field_begin + number.length;
      const char stop = *at;
      if (stop != ',' && stop != '\n') break;
      // An empty field or a point alone, no number: no such row's, as take finds.
      if (number.read.entry.status != NumberEntryStatus::number) return none;
      const unsigned char entry = plan.entries[field++];
      const float value = number.read.entry.value;
      row.values[entry] = value;
      row.given[entry] = true;
      // Noted in the next place, which a text not the shortest leaves to the next.
      row.shortest_values[row.shortest_count] = value;
      row.shortest[row.shortest_count] = {field_begin, number.length};
      row.shortest_count += number.read.shortest ? 1 : 0;
      // A line longer than the scan is not taken.
      if (stop == '\n') {
        if (field != plan.fields || at >= scan_end) return none;
        return ended(at);
      }
      field_begin = at + 1;
      kind = plan.kinds[field];
    }
    if (kind == PlainField::beyond) return none;
    // Any other field: its bytes scanned a block at a time for the stops,
    // found in two halves of eight, as most blocks have none.
    const char* end = nullptr;
    for (const char* block = field_begin;; block += line_block_size) {
      const std::ptrdiff_t left = scan_end - block;
      if (left <= 0) return none;
      const auto count = static_cast<std::size_t>(left);
      const std::array<std::uint64_t, 2> halves =
          count >= line_block_size ? line_stop_bytes_in(block) : line_stop_bytes_in_tail(block, count);
      const std::uint64_t low = halves[0];
      const std::uint64_t high_half = halves[1];
      if ((low | high_half) == 0) continue;
      end = block + (low != 0 ? first_byte_place(low) : 8 + first_byte_place(high_half));
      if (static_cast<unsigned char>(*end) < 0x80) break;
      // The block's first stop is above ASCII, and before the field's end.
      high = true;
      end = first_stop_not_above_ascii(block, halves);
      if (end != nullptr) break;
    }
    // A field ends at a comma, the line at the LF; any other stop is no such
    // row's. One bit of a word for each: each stop here, below 0x80, is below 64.
    constexpr std::uint64_t field_ends = std::uint64_t{1} << ',' | std::uint64_t{1} << '\n';
    if ((field_ends >> (static_cast<unsigned char>(*end) & 63) & 1) == 0) return none;
    if (!take(end)) return none;
    if (*end == '\n') return field == plan.fields ? ended(end) : none;
    field_begin = end + 1;
  }
}

}  // namespace console
