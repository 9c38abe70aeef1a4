// SPDX-License-Identifier: MIT
#include "console/command_line/plain_record.hpp"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "console/command_line/line_stops.hpp"

namespace console {
namespace {

// What stops the scan over a line's ordinary bytes.
enum ByteClass : unsigned char { ordinary, line_end, not_plain, comma, other_delimiter };

constexpr std::array<unsigned char, 256> byte_classes = [] {
  std::array<unsigned char, 256> classes{};
  classes['\n'] = line_end;
  classes['"'] = not_plain;
  classes['\0'] = not_plain;
  classes[','] = comma;
  classes[';'] = other_delimiter;
  classes['\t'] = other_delimiter;
  return classes;
}();

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// A ';' or tab that does not separate in the dialect of `delimiter`.
bool is_stray(char c, char delimiter) { return (c == ';' || c == '\t') && c != delimiter; }

// The field from `begin` to `end` of the line at `line`, the blanks around
// it trimmed (but the delimiter, a tab).
[[gnu::always_inline]] inline void add_trimmed(CsvRecord& record, const char* line, const char* begin, const char* end,
                                               char delimiter) {
  // A byte above a blank, nearly every field's first and last, is looked at once.
  while (begin < end && static_cast<unsigned char>(*begin) <= ' ' && is_blank(*begin) && *begin != delimiter) ++begin;
  while (end > begin && static_cast<unsigned char>(end[-1]) <= ' ' && is_blank(end[-1]) && end[-1] != delimiter) --end;
  record.fields.push_back({static_cast<std::size_t>(begin - line), static_cast<std::size_t>(end - begin)});
}

// The line split at runs of blanks, which hold no comma.
void split_at_blanks(CsvRecord& record, const char* line, const char* end) {
  const char* at = line;
  for (;;) {
    while (at < end && is_blank(*at)) ++at;
    if (at == end) return;
    const char* const begin = at;
    while (at < end && !is_blank(*at)) ++at;
    record.fields.push_back({static_cast<std::size_t>(begin - line), static_cast<std::size_t>(at - begin)});
  }
}

// A field's first ';' or tab that does not separate, kept as its stray.
void note_strays(CsvRecord& record, char delimiter) {
  for (CsvField& field : record.fields) {
    for (const char c : record.raw.substr(field.begin, field.size)) {
      if (!is_stray(c, delimiter)) continue;
      field.stray = c;
      break;
    }
  }
}

}  // namespace

std::size_t split_plain_record(std::string_view bytes, const Dialect& dialect, CsvRecord& record) {
  const char delimiter = dialect.delimiter;
  const char* const line = bytes.data();
  const char* const scan_end = line + (bytes.size() < longest_entry + 1 ? bytes.size() : longest_entry + 1);
  record.fields.clear();
  bool any_comma = false;
  char other = 0;
  bool ascii = true;
  const char* field_begin = line;
  // What each byte that is not ordinary does; true at the line's end.
  const auto stop = [&](const char* at) {
    const char c = *at;
    // The delimiter first, the stop of nearly every field.
    if (c == delimiter) {
      any_comma = any_comma || c == ',';
      add_trimmed(record, line, field_begin, at, delimiter);
      field_begin = at + 1;
      return false;
    }
    const unsigned char kind = byte_classes[static_cast<unsigned char>(c)];
    if (kind == ordinary) {
      ascii = ascii && static_cast<unsigned char>(c) < 0x80;
      return false;
    }
    if (kind == line_end || kind == not_plain) return true;
    if (kind == comma) {
      any_comma = true;
    } else if (kind == other_delimiter && other == 0) {
      other = c;
    }
    return false;
  };
  // The stop that ends the scan (the line end, or a byte that is not plain),
  // or null: the blocks' stops found once each and taken in turn.
  const auto scan = [&]() -> const char* {
    for (const char* block = line; block < scan_end; block += line_block_size) {
      for (std::uint32_t bits = line_stops_before(block, scan_end); bits != 0; bits &= bits - 1) {
        const char* const at = block + std::countr_zero(bits);
        if (stop(at)) return at;
      }
    }
    return nullptr;
  };
  const char* const at = scan();
  if (at == nullptr || *at != '\n') return std::string_view::npos;
  const auto length = static_cast<std::size_t>(at - line);
  record.raw = {line, length};
  record.fields_in_raw = true;
  record.ascii = ascii;
  record.comma_outside_quotes = any_comma;
  record.other_delimiter_outside_quotes = other;
  record.split_at_blanks = dialect.blanks_separate && !any_comma;
  if (record.split_at_blanks) {
    split_at_blanks(record, line, at);
  } else {
    // The last field, but for a line of blanks alone, which has none.
    bool only_blanks = record.fields.empty();
    for (const char* c = field_begin; only_blanks && c < at; ++c) only_blanks = is_blank(*c) && *c != delimiter;
    if (!only_blanks) add_trimmed(record, line, field_begin, at, delimiter);
  }
  if (other != 0) note_strays(record, delimiter);
  return length;
}

}  // namespace console
