// SPDX-License-Identifier: MIT
#include "console/text/display_width.hpp"

#include <algorithm>

#include "console/text/display_width_table.hpp"
#include "console/text/utf8.hpp"

namespace console {
namespace {

template <std::size_t size>
bool is_in(const std::array<display_width_table::Range, size>& ranges, char32_t code_point) {
  const auto after =
      std::upper_bound(ranges.begin(), ranges.end(), code_point,
                       [](char32_t point, const display_width_table::Range& r) { return point < r.first; });
  return after != ranges.begin() && code_point <= (after - 1)->last;
}

// The length of the character at `at`: a whole UTF-8 sequence, else one byte.
std::size_t character_length(std::string_view text, std::size_t at) {
  const std::size_t length = utf8_character_length(text.substr(at));
  return length == 0 ? 1 : length;
}

int columns_at(std::string_view text, std::size_t at, std::size_t length) {
  if (utf8_character_length(text.substr(at, length)) != length) return 1;  // a byte outside UTF-8
  return character_columns(code_point_of(text.substr(at, length)));
}

// The start of the character that ends at `at`.
std::size_t character_start_before(std::string_view text, std::size_t at) {
  std::size_t start = at - 1;
  while (start > 0 && at - start < 4 && is_utf8_continuation(static_cast<unsigned char>(text[start]))) --start;
  return start + character_length(text, start) == at ? start : at - 1;
}

}  // namespace

int character_columns(char32_t code_point) {
  if (code_point < 0x7F) return code_point >= 0x20 ? 1 : 0;  // the common case, quickly
  if (is_in(display_width_table::no_column, code_point)) return 0;
  return is_in(display_width_table::two_columns, code_point) ? 2 : 1;
}

std::size_t text_columns(std::string_view text) {
  std::size_t columns = 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = character_length(text, at);
    columns += static_cast<std::size_t>(columns_at(text, at, length));
    at += length;
  }
  return columns;
}

std::size_t cluster_end(std::string_view text, std::size_t at) {
  at += character_length(text, at);
  while (at < text.size()) {
    const std::size_t length = character_length(text, at);
    if (columns_at(text, at, length) != 0) break;
    at += length;
  }
  return at;
}

std::size_t cluster_start_before(std::string_view text, std::size_t at) {
  std::size_t start = character_start_before(text, at);
  while (start > 0 && columns_at(text, start, character_length(text, start)) == 0) {
    start = character_start_before(text, start);
  }
  return start;
}

}  // namespace console
