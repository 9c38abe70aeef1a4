// SPDX-License-Identifier: MIT
// A float in the fewest characters that read back to it, as std::to_chars
// writes it without a format (which is not used here: in libstdc++ it links
// some 170 KB of tables and code for every floating-point type):
//
// - the fewest significant digits whose decimal rounds back to the value
//   (to nearest, ties to even, as number entry reads it); among those the
//   decimal nearest the value, a halfway case to the even digit;
// - in fixed point (150, 0.5, 0.001) or in scientific notation (3e+05,
//   1e-04, 1.5e-12), whichever is shorter, fixed point where they tie; a
//   whole number in fixed point with all its digits (123456792);
// - a minus sign before a negative value, a negative zero too (-0).
//
// Exact, independent of the locale, no allocation. Every text is a number
// of the entries' grammar, and a JSON number.
#pragma once

#include <array>
#include <string_view>

namespace console {

// Room for the longest: a sign, 39 digits of a whole number.
using ShortestText = std::array<char, 48>;

// `value` (finite) written into `text`; the characters as they stand in it.
std::string_view write_shortest(float value, ShortestText& text);

// Whether `text` is what write_shortest writes for the float nearest it,
// so that a value read from it can be written back as it stands: digits
// with at most one point, no sign, no leading zero but the one before a
// point, no trailing zero after one, below 10^7, with at most six
// significant digits (single precision keeps every two such decimals
// apart, so no shorter one reads back to the same float), and no longer
// than the same in scientific notation.
bool is_shortest_text(std::string_view text);

}  // namespace console
