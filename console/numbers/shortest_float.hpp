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
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace console {

// Room for the longest: a sign, 39 digits of a whole number.
using ShortestText = std::array<char, 48>;

// `value` (finite) written into `text`; the characters as they stand in it.
std::string_view write_shortest(float value, ShortestText& text);

// Whether `text` is what write_shortest writes for the float nearest it,
// so that a value read from it can be written back as it stands: digits
// with at most one point, no sign, no leading zero but the one before a
// point, no trailing zero after one, below 10^7, no longer than the same in
// scientific notation, and with at most six significant digits (single
// precision keeps every two such decimals apart, so no shorter one reads
// back to the same float) or seven below seven_digits_shortest_below.
bool is_shortest_text(std::string_view text);

// Seven significant digits D (10^6 <= D < 10^7) with `decimals` (0 to 10)
// after the point, x = D * 10^-decimals, are the shortest text of the float
// f nearest x where the gap between floats at f, 2^(e-23) for f in
// [2^e, 2^(e+1)), is below 10^-decimals: the values reading back to f then
// span at most one gap, narrower than the decimals' grid, so x is the one
// decimal of seven digits or fewer among them (every shorter one is on the
// same grid). That gap is below 10^-decimals for f below 2^m, m the largest
// with 2^(m-24) < 10^-decimals, so for D below 2^m * 10^decimals; as that
// is a whole number where it falls among seven digits (2^23 for none,
// 9765625 for ten), x below it is at least 10^-decimals below 2^m, more
// than half a gap, and f stays below 2^m too. Every D below the bound is
// taken; other counts of decimals keep every seven digits below 2^m.
constexpr std::uint64_t seven_digits_shortest_below(std::size_t decimals) {
  std::uint64_t ten_to_decimals = 1;
  for (std::size_t i = 0; i < decimals; ++i) ten_to_decimals *= 10;
  // 2^-j = 2^(m-24): the largest power of two below 10^-decimals.
  int j = 0;
  while ((std::uint64_t{1} << j) <= ten_to_decimals) ++j;
  const std::uint64_t bound = (ten_to_decimals << 24) >> j;
  return bound < 10'000'000 ? bound : 10'000'000;
}

static_assert(seven_digits_shortest_below(0) == 1U << 23 && seven_digits_shortest_below(3) == 10'000'000 &&
              seven_digits_shortest_below(10) == 9'765'625);

}  // namespace console
