// SPDX-License-Identifier: MIT
#include "console/text/display_width.hpp"

#include "console/text/code_point_ranges.hpp"
#include "console/text/display_width_table.hpp"
#include "console/text/grapheme.hpp"
#include "console/text/utf8.hpp"

namespace console {
namespace {

// Works out how many terminal columns text takes, from single characters up to whole strings.
// text_columns walks its text by grapheme cluster and adds up cluster_columns, which goes by the
// first character and, for emoji presentation sequences and flags, the second. Two more functions
// serve clusters that terminals draw differently: one detects them, the other gives an upper
// bound. Nothing is kept between calls.
constexpr char32_t emoji_presentation_selector = 0xFE0F;
constexpr char32_t zero_width_joiner = 0x200D;
constexpr char32_t combining_keycap = 0x20E3;

bool is_regional_indicator(char32_t code_point) { return code_point >= 0x1F1E6 && code_point <= 0x1F1FF; }
bool is_skin_tone_modifier(char32_t code_point) { return code_point >= 0x1F3FB && code_point <= 0x1F3FF; }
bool is_tag(char32_t code_point) { return code_point >= 0xE0020 && code_point <= 0xE007F; }

// Whether terminals draw a cluster with this character in it differently.
bool makes_width_doubtful(char32_t code_point) {
  return code_point == emoji_presentation_selector || code_point == zero_width_joiner ||
         code_point == combining_keycap || is_regional_indicator(code_point) || is_skin_tone_modifier(code_point) ||
         is_tag(code_point);
}

// `character` must hold at least one byte: for an empty view both lengths are 0, the check lets it
// through and code_point_of would read bytes that are not there.
int columns_of_character(std::string_view character) {
  if (utf8_character_length(character) != character.size()) return 1;  // a byte outside UTF-8
  return character_columns(code_point_of(character));
}

// At least 1, so the loops that step by it get past a byte outside UTF-8.
std::size_t character_length(std::string_view text, std::size_t at) {
  const std::size_t length = utf8_character_length(text.substr(at));
  return length == 0 ? 1 : length;
}

}  // namespace

int character_columns(char32_t code_point) {
  if (code_point < 0x7F) return code_point >= 0x20 ? 1 : 0;  // the common case, quickly
  if (is_in(display_width_table::no_column, code_point)) return 0;
  return is_in(display_width_table::two_columns, code_point) ? 2 : 1;
}

int cluster_columns(std::string_view cluster) {
  if (cluster.empty()) return 0;
  const std::size_t first = character_length(cluster, 0);
  const std::string_view second = cluster.substr(first, character_length(cluster.substr(first), 0));
  // The size check comes first because `second` is empty in a one-character cluster, and an empty
  // view would pass the length test.
  if (first < cluster.size() && utf8_character_length(second) == second.size() &&
      (code_point_of(second) == emoji_presentation_selector || is_regional_indicator(code_point_of(second)))) {
    return 2;  // an emoji presentation sequence, or a flag
  }
  return columns_of_character(cluster.substr(0, first));
}

bool cluster_width_in_doubt(std::string_view cluster) {
  for (std::size_t at = 0; at < cluster.size(); at += character_length(cluster, at)) {
    const std::size_t length = utf8_character_length(cluster.substr(at));
    if (length > 0 && makes_width_doubtful(code_point_of(cluster.substr(at, length)))) return true;
  }
  return false;
}

int widest_cluster_columns(std::string_view cluster) {
  int columns = 0;
  for (std::size_t at = 0; at < cluster.size(); at += character_length(cluster, at)) {
    // An emoji with a skin-tone modifier gives 2 + 2 = 4, a letter with a combining mark 2 + 0 =
    // 2.
    if (columns_of_character(cluster.substr(at, character_length(cluster, at))) > 0) columns += 2;
  }
  return columns;
}

std::size_t text_columns(std::string_view text) {
  std::size_t columns = 0;
  for (std::size_t at = 0; at < text.size();) {
    // ASCII text before an ASCII character, the common case: one column each, quickly.
    const auto byte = static_cast<unsigned char>(text[at]);
    // The next byte matters because a combining mark there would belong to this character's
    // cluster: "e" before U+0301 goes on to cluster_end, and the two count as one column.
    if (byte >= 0x20 && byte < 0x7F && (at + 1 == text.size() || static_cast<unsigned char>(text[at + 1]) < 0x7F)) {
      ++columns;
      ++at;
      continue;
    }
    const std::size_t end = cluster_end(text, at);
    columns += static_cast<std::size_t>(cluster_columns(text.substr(at, end - at)));
    at = end;
  }
  return columns;
}

}  // namespace console
