// SPDX-License-Identifier: MIT
// Number entry: the text of one entry to a single-precision value.
//
// The grammar, for the whole of an entry (a run of characters without white
// space); nothing else is a number:
//
//   entry     = [sign] mantissa [exponent]
//   sign      = "+" | "-"
//   mantissa  = digits ["." [digits]] | "." digits
//   exponent  = ("e" | "E") [sign] digits
//   digits    = one or more of "0" to "9"
//
// So "150", "-3.5", "+.5", "5.", "1e3" and "2.5E-2" are numbers, while "inf",
// "nan", "0x1p3", "1,5", "1e", "." and "150abc" are not. The value is the
// decimal rounded once to single precision, to nearest with ties to even,
// whatever its length and independent of the locale. A value too small for
// single precision becomes a subnormal or a zero of the same sign; one too
// large is reported as an overflow.
#pragma once

#include <cstdint>
#include <string_view>

namespace console {

enum class NumberEntryStatus { number, not_a_number, overflow };

struct NumberEntry {
  NumberEntryStatus status;
  float value;  // meaningful for NumberEntryStatus::number only
};

NumberEntry parse_number(std::string_view text);

// parse_number of a text of one to eight bytes that its reader holds in a
// word too, on a little-endian machine: `word` holds the text's bytes from
// its lowest one on, as such a machine loads them, and any bytes above.
NumberEntry parse_number_in_word(std::string_view text, std::uint64_t word);

// An entry and whether its text is already the value's shortest text
// (is_shortest_text in shortest_float.hpp), found on the way: then it can be
// written back as it stands. For an entry that is written back (a batch
// row's); it costs a few instructions more than parse_number.
struct NotedNumberEntry {
  NumberEntry entry;
  bool shortest = false;
};

NotedNumberEntry parse_number_noting_shortest(std::string_view text);

// The same of a text of one to eight bytes held in a word, as
// parse_number_in_word takes it.
NotedNumberEntry parse_number_in_word_noting_shortest(std::string_view text, std::uint64_t word);

// The entry that leads the eight bytes at `begin`, held in `word` as
// parse_number_in_word takes them: the `length` of the digits and first
// point that start them, at most 8, and where it is from 1,
// parse_number_in_word_noting_shortest of those bytes. (On a machine of
// another byte order, always length 0.)
struct NumberField {
  NotedNumberEntry read;
  std::size_t length;
};

NumberField parse_number_field_noting_shortest(const char* begin, std::uint64_t word);

// A box's price over its count, "PRICE/COUNT" ("42.99/100"): PRICE an entry
// of the grammar above with at most 19 significant digits and an exponent
// of at most 19 either way, COUNT a whole number from 1 of at most nine
// digits. The value is the exact quotient rounded once to single precision,
// the float that typing the quotient's decimals would give; beyond single
// precision it is an overflow, and another text is not a number.
NumberEntry parse_box_price(std::string_view text);

}  // namespace console
