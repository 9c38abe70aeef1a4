// SPDX-License-Identifier: MIT
// Number formatting for the result lines, exact and independent of the locale.
//
// A text may hold the fields "%.2f" and "%.3f"; each is replaced by the next
// value, widened to double and written in fixed point with that many
// decimals: a minus sign before a negative value (and before a negative
// zero, as printf writes it), no plus sign, no padding, at least one digit
// before the point, every digit of a large value, and rounding of the exact
// binary value to nearest with halfway cases to the even digit (703.125 with
// two decimals is 703.12). Any other character, "%" included, stands as it is.
// A field with no value left is written as it stands.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <span>
#include <string_view>

#include "console/numbers/decimal_digits.hpp"
#include "console/numbers/powers_of_ten.hpp"

namespace console {

// Room for any float with up to 3 decimals: 39 digits, a sign, a point.
using FixedText = std::array<char, 48>;

// `value` (finite) in fixed point with `decimals` (0 to 3) digits after the
// point, written into `text`; the digits as they stand in it.
std::string_view write_fixed(float value, int decimals, FixedText& text);

// Whether write_fixed's own path takes a float of these bits: from 2^-62 to
// below 2^22 (a biased exponent field from 88 to 148), the results as they come.
[[gnu::always_inline]] constexpr bool fixed_in_range(std::uint32_t bits) { return ((bits >> 23) & 0xFFU) - 88 < 61; }

// The value of `bits` (fixed_in_range) × 10^decimals, rounded to nearest with
// ties to even: significand × 10^decimals ÷ 2^(shift + 1), shift from 1 to
// 61; the product is below 2^34, in 64 bits, and its rounding at most 2^22 ×
// 1000, below 2^32.
template <int decimals>
[[gnu::always_inline]] inline std::uint32_t fixed_units(std::uint32_t bits) {
  const std::uint64_t scaled = std::uint64_t{(bits & 0x7FFFFFU) | 0x800000U} * powers_of_ten[decimals];
  // One less than the shift from 2^-decimals units to ones: 1 to 61.
  const std::uint32_t shift = 149 - ((bits >> 23) & 0xFFU);
  // Taken one less but for an odd last digit, the fraction carries where it
  // is above half, or half and odd; (below + 2^shift) ÷ 2^(shift + 1) in two halvings.
  const std::uint64_t odd = (scaled >> shift >> 1) & 1U;
  const std::uint64_t below = scaled - 1 + odd;  // scaled is at least 2^23
  return static_cast<std::uint32_t>(((below >> shift) + 1) >> 1);
}

// The room put_fixed takes at `to`: more than any text it writes.
inline constexpr std::size_t fixed_room = 16;

// A float of `bits` (fixed_in_range) as write_fixed writes it with
// `decimals` (0 to 3), at `to`: its end. For a caller that writes in place,
// where write_fixed's text would be copied by its length: fixed_room bytes
// at `to` are written, the text first, in one copy of a constant size.
template <int decimals>
[[gnu::always_inline]] inline char* put_fixed(char* to, std::uint32_t bits) {
  // The text, at most a sign, ten digits and a point, ends at `end`: the
  // copy reads fixed_room bytes from its start, within `digits`.
  std::array<char, 2 * fixed_room> digits;
  char* const end = digits.data() + fixed_room;
  char* begin = write_fixed_digits_backwards<decimals>(end, fixed_units<decimals>(bits));
  // A negative value keeps its sign where it rounds to zero, as printf writes it.
  begin[-1] = '-';
  begin -= bits >> 31;
  std::memcpy(to, begin, fixed_room);
  return to + (end - begin);
}

// The decimals of the field that `text` begins with ("%.2f" or "%.3f"),
// else 0: the one rule of what a field is, for render_text and for texts
// cut at their fields where a program is built.
constexpr int field_decimals(std::string_view text) {
  const std::string_view field = text.substr(0, 4);
  return field == "%.2f" || field == "%.3f" ? field[2] - '0' : 0;
}

// Hands `write` the pieces of `text` with its fields replaced by `values`,
// in order: the text between the fields as it stands, each value formatted.
// No allocation: a result line goes out as a few pieces, not a new string;
// and no search once the values are used up, so a text without values goes
// out whole.
template <class Write>
void render_text(std::string_view text, std::span<const float> values, Write&& write) {
  std::size_t piece = 0;  // where the text not yet written begins
  std::size_t at = 0;     // where the search for the next field goes on
  for (const float value : values) {
    int decimals = 0;
    for (; (at = text.find('%', at)) != std::string_view::npos; ++at) {
      decimals = field_decimals(text.substr(at));
      if (decimals != 0) break;
    }
    if (at == std::string_view::npos) break;
    write(std::string_view(text.data() + piece, at - piece));
    FixedText formatted;
    write(write_fixed(value, decimals, formatted));
    piece = at += 4;
  }
  write(std::string_view(text.data() + piece, text.size() - piece));
}

template <class Write>
void render_text(std::string_view text, std::initializer_list<float> values, Write&& write) {
  render_text(text, std::span<const float>(values.begin(), values.size()), write);
}

}  // namespace console
