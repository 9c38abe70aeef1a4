// SPDX-License-Identifier: MIT
// UTF-8 characters as the user typed them: how many bytes make one, whether
// it shows on a screen, and how to quote typed text in a message.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace console {

// The length of the UTF-8 sequence that `lead` begins: 1 to 4, or 0 where
// `lead` cannot begin one (a continuation byte or an invalid byte).
std::size_t utf8_sequence_length(unsigned char lead);

bool is_utf8_continuation(unsigned char byte);

// The length of the valid UTF-8 character at the start of `text`, or 0 where
// the bytes there are not one (an invalid, overlong or cut-short sequence).
std::size_t utf8_character_length(std::string_view text);

// How many characters `text` holds: each valid UTF-8 character one, and
// each byte outside UTF-8 (an invalid or cut-short sequence, a stray
// continuation byte) one.
std::size_t character_count(std::string_view text);

// Whether `text` holds more than `most` characters; counted only where its
// bytes are more, as a character is one to four bytes.
bool more_characters_than(std::string_view text, std::size_t most);

// Whether one character (a valid UTF-8 sequence or a single byte) shows as a
// glyph: not a C0 or C1 control, not DEL, not a byte outside UTF-8.
bool is_printable_character(std::string_view character);

// The code point of a valid UTF-8 character (one to four bytes).
char32_t code_point_of(std::string_view character);

// Whether an echo or a message may write one character (a valid UTF-8
// sequence or a single byte) as it is: printable, and not one of the
// invisible and format characters that quote_typed_text escapes.
bool is_shown_raw(std::string_view character);

// Whether one character may be written by itself, as the echo of a key:
// shown raw, and not a combining mark, which would land on whatever is
// before it.
bool shows_alone(std::string_view character);

// How much of a typed text a message shows, in display columns.
inline constexpr std::size_t shown_characters = 40;

// `text` between double quotes for a message on standard error: printable
// characters as they are, a quote or backslash with a backslash before it,
// tab, CR and LF as \t, \r and \n, any other control character or byte
// outside UTF-8 as \xHH, and a character of several bytes that would hide
// or disguise what was typed as \u{HEX}, once (escaped_table.hpp: format
// and control characters, separators, unassigned and private-use code
// points, default ignorables, spaces other than U+0020, and a combining mark
// with no base written as it is before it). At most `most_shown` display
// columns between the quotes (an escape counts its own length), cut before
// the first character that would go past them, and then "..." follows.
std::string quote_typed_text(std::string_view text, std::size_t most_shown = shown_characters);

// `text` escaped as quote_typed_text escapes it, all of it and without the
// quotes around it (a quote stands as it is): for a cell of a file shown on
// a screen, which can then neither move the cursor nor break its line.
std::string escape_typed_text(std::string_view text);

// A file's name for a message: as it is where every character shows as it
// is (a backslash too) and none is a blank or a quote, else quoted as
// typed text, whole.
std::string shown_name(std::string_view name);

// Appends the code point `c` (not a surrogate, at most U+10FFFF) as UTF-8.
void append_utf8(std::string& bytes, char32_t c);

// Appends one UTF-16 code unit as UTF-8, for text from the Windows console.
// A high surrogate waits in `high_surrogate` for its low half; a half
// without its partner becomes U+FFFD.
void append_utf16(std::string& bytes, char16_t unit, char16_t& high_surrogate);

}  // namespace console
