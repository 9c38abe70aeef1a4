// SPDX-License-Identifier: MIT
#include "console/text/utf8.hpp"

#include <array>

#include "console/text/code_point_ranges.hpp"
#include "console/text/display_width.hpp"
#include "console/text/escaped_table.hpp"

namespace console {

// Checks, decodes, encodes and quotes UTF-8. utf8_character_length is the gate: it validates the
// bytes at the start of a view, and code_point_of then decodes without checks of its own. The
// tests for what may be shown build on both and on the escape tables, and quote_typed_text uses
// them to choose between a character and its escape. append_utf16 goes the other way, from UTF-16
// units to bytes, with its state kept by the caller between calls.
std::size_t utf8_sequence_length(unsigned char lead) {
  if (lead < 0x80) return 1;
  // C0 and C1 are left out because they could begin nothing but overlong forms of ASCII; F5 and
  // above would pass U+10FFFF.
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

bool is_utf8_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

std::size_t utf8_character_length(std::string_view text) {
  if (text.empty()) return 0;
  const auto lead = static_cast<unsigned char>(text[0]);
  const std::size_t length = utf8_sequence_length(lead);
  // The size is compared before the loop reads the later bytes, so a sequence cut short gives 0.
  if (length == 0 || length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if (!is_utf8_continuation(static_cast<unsigned char>(text[i]))) return 0;
  }
  if (length >= 3) {
    // Overlong forms, UTF-16 surrogates and values beyond U+10FFFF.
    const auto second = static_cast<unsigned char>(text[1]);
    // The second byte is enough to tell: E0 9F BF would be U+07FF, which fits in two bytes, and ED
    // A0 80 would be the surrogate U+D800.
    if (lead == 0xE0 && second < 0xA0) return 0;
    if (lead == 0xED && second > 0x9F) return 0;
    if (lead == 0xF0 && second < 0x90) return 0;
    if (lead == 0xF4 && second > 0x8F) return 0;
  }
  return length;
}

std::size_t character_count(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < text.size(); ++count) {
    // ASCII, nearly every byte, without a closer look.
    if (static_cast<unsigned char>(text[at]) < 0x80) {
      ++at;
      continue;
    }
    const std::size_t length = utf8_character_length(text.substr(at));
    at += length == 0 ? 1 : length;
  }
  return count;
}

bool more_characters_than(std::string_view text, std::size_t most) {
  if (text.size() <= most) return false;
  return text.size() > 4 * most || character_count(text) > most;
}

bool is_printable_character(std::string_view character) {
  if (character.empty()) return false;
  const auto lead = static_cast<unsigned char>(character[0]);
  if (character.size() == 1) return lead >= 0x20 && lead < 0x7F;
  // Comparing with the whole size also rejects a view of more than one character.
  if (utf8_character_length(character) != character.size()) return false;
  // U+0080 to U+009F, the C1 controls, are C2 80 to C2 9F.
  return !(lead == 0xC2 && static_cast<unsigned char>(character[1]) < 0xA0);
}

// The size alone picks the layout, so the view must hold exactly one character; an empty one would
// fall to the four-byte case and be read past its end. E2 82 AC gives 0x2000 + 0x80 + 0x2C,
// U+20AC.
char32_t code_point_of(std::string_view character) {
  const auto byte = [&](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(character[i])); };
  switch (character.size()) {
    case 1: return byte(0);
    case 2: return ((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F);
    case 3: return ((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
    default: return ((byte(0) & 0x07) << 18) | ((byte(1) & 0x3F) << 12) | ((byte(2) & 0x3F) << 6) | (byte(3) & 0x3F);
  }
}

namespace {

// Characters that show nothing, or look like a space, or change the order
// of what follows: in a message they would hide what was typed.
bool is_invisible(char32_t c) { return is_in(escaped_table::escaped, c); }

bool is_mark(char32_t c) { return is_in(escaped_table::marks, c); }

// No printable ASCII character is escaped: one byte needs no look in the table.
constexpr bool escapes_no_printable_ascii() {
  for (const escaped_table::Range& range : escaped_table::escaped) {
    if (range.first < 0x7F && range.last >= 0x20) return false;
  }
  return true;
}
static_assert(escapes_no_printable_ascii());

}  // namespace

bool is_shown_raw(std::string_view character) {
  // A printable byte is ASCII, never escaped.
  return is_printable_character(character) && (character.size() == 1 || !is_invisible(code_point_of(character)));
}

bool shows_alone(std::string_view character) {
  // A single byte is no mark.
  return is_shown_raw(character) && (character.size() == 1 || !is_mark(code_point_of(character)));
}

void append_utf8(std::string& bytes, char32_t c) {
  if (c < 0x80) {
    bytes += static_cast<char>(c);
  } else if (c < 0x800) {
    bytes += static_cast<char>(0xC0 | (c >> 6));
    bytes += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    bytes += static_cast<char>(0xE0 | (c >> 12));
    bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    bytes += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    bytes += static_cast<char>(0xF0 | (c >> 18));
    bytes += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    bytes += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// `high_surrogate` must be 0 before the first unit and be passed back unchanged with the next; 0
// means that no half is waiting.
void append_utf16(std::string& bytes, char16_t unit, char16_t& high_surrogate) {
  constexpr char32_t replacement = 0xFFFD;
  if (unit >= 0xD800 && unit <= 0xDBFF) {
    // Two high halves in a row: the earlier one has lost its partner, and the new one takes its
    // place.
    if (high_surrogate != 0) append_utf8(bytes, replacement);
    high_surrogate = unit;
    return;
  }
  if (unit >= 0xDC00 && unit <= 0xDFFF) {
    if (high_surrogate == 0) {
      append_utf8(bytes, replacement);
    } else {
      // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200, U+1F600.
      append_utf8(bytes, 0x10000 + ((static_cast<char32_t>(high_surrogate) - 0xD800) << 10) + (unit - 0xDC00U));
    }
    high_surrogate = 0;
    return;
  }
  if (high_surrogate != 0) append_utf8(bytes, replacement);
  high_surrogate = 0;
  append_utf8(bytes, unit);
}

namespace {

constexpr std::array<char, 16> hex_digits{'0', '1', '2', '3', '4', '5', '6', '7',
                                          '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};

// One character of typed text as a message shows it, in `piece`; true where
// it is written as it is. `base_before`: the character before was, so that a
// combining mark has a visible base. `quote`: the text stands between double
// quotes, which a quote in it would end.
bool escaped_piece(std::string_view character, std::size_t length, bool base_before, bool quote, std::string& piece) {
  piece.clear();
  if ((quote && character == "\"") || character == "\\") {
    piece = {'\\', character[0]};
  } else if (character == "\t") {
    piece = "\\t";
  } else if (character == "\r") {
    piece = "\\r";
  } else if (character == "\n") {
    piece = "\\n";
  } else if (length != 0 && is_shown_raw(character) && (base_before || !is_mark(code_point_of(character)))) {
    piece = character;
    return true;
  } else if (length > 1) {
    // A character of several bytes once, by its code point.
    piece = "\\u{";
    const char32_t code_point = code_point_of(character);
    bool leading = true;
    for (int shift = 20; shift >= 0; shift -= 4) {
      const unsigned digit = (code_point >> shift) & 0xF;
      if (leading && digit == 0 && shift > 0) continue;
      leading = false;
      piece += static_cast<char>(hex_digits[digit] - (digit >= 10 ? 'a' - 'A' : 0));
    }
    piece += '}';
  } else {
    const auto byte = static_cast<unsigned char>(character[0]);
    piece = {'\\', 'x', hex_digits[byte >> 4], hex_digits[byte & 0x0F]};
  }
  return false;
}

// Each character of `text` escaped, while `take(piece, columns, raw)` says
// it fits (`raw`: the character is written as it is); the bytes of `text` taken.
template <typename Take>
std::size_t escape_each(std::string_view text, bool quote, Take&& take) {
  std::size_t at = 0;
  bool base_before = false;
  std::string piece;
  while (at < text.size()) {
    const std::size_t length = utf8_character_length(text.substr(at));
    const std::string_view character = text.substr(at, length == 0 ? 1 : length);
    const bool raw = escaped_piece(character, length, base_before, quote, piece);
    const std::size_t columns =
        raw ? static_cast<std::size_t>(character_columns(code_point_of(character))) : piece.size();
    if (!take(std::string_view(piece), columns, raw || character == "\\")) break;
    base_before = raw;
    at += character.size();
  }
  return at;
}

}  // namespace

std::string quote_typed_text(std::string_view text, std::size_t most_shown) {
  std::string quoted = "\"";
  std::size_t shown = 0;
  const std::size_t taken = escape_each(text, true, [&](std::string_view piece, std::size_t columns, bool) {
    if (shown + columns > most_shown) return false;
    quoted += piece;
    shown += columns;
    return true;
  });
  quoted += '"';
  if (taken < text.size()) quoted += "...";
  return quoted;
}

std::string escape_typed_text(std::string_view text) {
  std::string escaped;
  escape_each(text, false, [&escaped](std::string_view piece, std::size_t, bool) {
    escaped += piece;
    return true;
  });
  return escaped;
}

std::string shown_name(std::string_view name) {
  // A backslash stands as it is in a bare name, which holds no escapes: a Windows path reads as typed.
  bool bare = !name.empty() && name.find_first_of("\" ") == std::string_view::npos;
  escape_each(name, false, [&bare](std::string_view, std::size_t, bool raw) {
    bare = bare && raw;
    return bare;
  });
  return bare ? std::string(name) : quote_typed_text(name, static_cast<std::size_t>(-1));
}

}  // namespace console
