// SPDX-License-Identifier: MIT
#include "console/text/grapheme.hpp"

#include "console/text/code_point_ranges.hpp"
#include "console/text/grapheme_table.hpp"
#include "console/text/utf8.hpp"

namespace console {
namespace {

using grapheme_table::Break;

// The length of the character at `at`: a whole UTF-8 sequence, else one byte.
std::size_t character_length(std::string_view text, std::size_t at) {
  const std::size_t length = utf8_character_length(text.substr(at));
  return length == 0 ? 1 : length;
}

// The start of the character that ends at `at`.
std::size_t character_start_before(std::string_view text, std::size_t at) {
  std::size_t start = at - 1;
  while (start > 0 && at - start < 4 && is_utf8_continuation(static_cast<unsigned char>(text[start]))) --start;
  return start + character_length(text, start) == at ? start : at - 1;
}

struct Character {
  Break property;
  bool pictographic;
};

Character character_at(std::string_view text, std::size_t at) {
  const std::size_t length = utf8_character_length(text.substr(at));
  // A byte outside UTF-8 shows as one character (U+FFFD) that marks may follow.
  if (length == 0) return {Break::other, false};
  const char32_t code_point = code_point_of(text.substr(at, length));
  if (code_point < 0x7F) {
    if (code_point >= 0x20) return {Break::other, false};  // the common case, quickly
    return {code_point == '\r' ? Break::cr : code_point == '\n' ? Break::lf : Break::control, false};
  }
  // The Hangul syllables: LV at every 28th from U+AC00, LVT between.
  constexpr char32_t hangul_first = 0xAC00;
  constexpr char32_t hangul_last = 0xD7A3;
  constexpr char32_t trailing_consonants = 28;
  if (code_point >= hangul_first && code_point <= hangul_last) {
    return {(code_point - hangul_first) % trailing_consonants == 0 ? Break::lv : Break::lvt, false};
  }
  const grapheme_table::BreakRange* range = range_of(grapheme_table::breaks, code_point);
  return {range == nullptr ? Break::other : range->value, is_in(grapheme_table::extended_pictographic, code_point)};
}

bool is_control(Break property) { return property == Break::control || property == Break::cr || property == Break::lf; }

// GB11: an Extended_Pictographic character, then Extend characters, before
// the ZWJ that ends at `zwj_end`.
bool pictographic_before_zwj(std::string_view text, std::size_t zwj_start) {
  std::size_t at = zwj_start;
  while (at > 0) {
    at = character_start_before(text, at);
    const Character before = character_at(text, at);
    if (before.pictographic) return true;
    if (before.property != Break::extend) return false;
  }
  return false;
}

// GB12, GB13: the regional indicators right before `at`, counted.
std::size_t regional_indicators_before(std::string_view text, std::size_t at) {
  std::size_t count = 0;
  while (at > 0) {
    at = character_start_before(text, at);
    if (character_at(text, at).property != Break::regional_indicator) break;
    ++count;
  }
  return count;
}

// Whether a cluster ends at `at`, a character's start inside `text`: the
// rules of UAX #29, GB3 to GB999.
bool is_boundary(std::string_view text, std::size_t at) {
  const std::size_t before_start = character_start_before(text, at);
  const Character before = character_at(text, before_start);
  const Character after = character_at(text, at);
  const Break b = before.property;
  const Break a = after.property;
  if (b == Break::cr && a == Break::lf) return false;                                                        // GB3
  if (is_control(b) || is_control(a)) return true;                                                           // GB4, GB5
  if (b == Break::l && (a == Break::l || a == Break::v || a == Break::lv || a == Break::lvt)) return false;  // GB6
  if ((b == Break::lv || b == Break::v) && (a == Break::v || a == Break::t)) return false;                   // GB7
  if ((b == Break::lvt || b == Break::t) && a == Break::t) return false;                                     // GB8
  if (a == Break::extend || a == Break::zwj || a == Break::spacing_mark) return false;             // GB9, GB9a
  if (b == Break::prepend) return false;                                                           // GB9b
  if (b == Break::zwj && after.pictographic) return !pictographic_before_zwj(text, before_start);  // GB11
  if (b == Break::regional_indicator && a == Break::regional_indicator) {
    return regional_indicators_before(text, at) % 2 == 0;  // GB12, GB13
  }
  return true;  // GB999
}

}  // namespace

std::size_t cluster_end(std::string_view text, std::size_t at) {
  at += character_length(text, at);
  while (at < text.size() && !is_boundary(text, at)) at += character_length(text, at);
  return at;
}

std::size_t cluster_start_before(std::string_view text, std::size_t at) {
  std::size_t start = character_start_before(text, at);
  while (start > 0 && !is_boundary(text, start)) start = character_start_before(text, start);
  return start;
}

}  // namespace console
