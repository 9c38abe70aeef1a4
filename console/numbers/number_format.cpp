// SPDX-License-Identifier: MIT
#include "console/numbers/number_format.hpp"

#include <array>
#include <bit>
#include <cstdint>

#include "console/numbers/bit_cast.hpp"
#include "console/numbers/decimal_digits.hpp"
#include "console/numbers/powers_of_ten.hpp"
#include "console/numbers/working.hpp"

namespace console {
namespace {

// The value of a finite float, exactly: (-1)^negative × digits × 2^exponent.
struct ExactFloat {
  bool negative;
  std::uint32_t digits;  // below 2^24
  int exponent;          // -149 to 104
};

ExactFloat exact_value(float value) {
  const auto bits = bit_cast<std::uint32_t>(value);
  const auto field = static_cast<int>((bits >> 23) & 0xFF);
  const std::uint32_t fraction = bits & 0x7FFFFF;
  if (field == 0) return {(bits >> 31) != 0, fraction, -149};
  return {(bits >> 31) != 0, fraction | 0x800000U, field - 150};
}

// Any finite value, for those write_fixed's own path does not take: from
// 2^22 on (whole numbers from 2^23 on, up to 2^128), and below 2^-62 zeros.
[[gnu::noinline, gnu::cold]] std::string_view write_any_fixed(float value, int decimals, FixedText& text) {
  // A float is an integer times a power of two, so value × 10^decimals is a
  // fraction with a power-of-two denominator: its rounding to an integer, to
  // nearest with ties to even, is exact in integers. The largest float is
  // below 2^128 and so fits in 128 bits: an integral value has only zeros
  // after the point.
  const ExactFloat exact = exact_value(value);
  const std::uint64_t scale = powers_of_ten[static_cast<std::size_t>(decimals)];

  // Written backwards from the end: the decimals, the point, the whole part.
  char* const end = text.data() + text.size();
  char* begin = end;
  if (exact.exponent >= 0) {
    for (int i = 0; i < decimals; ++i) *--begin = '0';
    if (decimals > 0) *--begin = '.';
    begin = write_digits_backwards(begin, uint128{exact.digits} << exact.exponent);
  } else {
    const std::uint64_t scaled = std::uint64_t{exact.digits} * scale;  // below 2^34
    const int shift = -exact.exponent;
    std::uint64_t rounded = 0;
    if (shift < 64) {
      rounded = scaled >> shift;
      const std::uint64_t rest = scaled & ((std::uint64_t{1} << shift) - 1);
      const std::uint64_t half = std::uint64_t{1} << (shift - 1);
      if (rest > half || (rest == half && (rounded & 1) != 0)) ++rounded;
    }
    // From 64 on, scaled is below half of 2^shift and rounds to zero.
    // The last `decimals` digits are the decimals, taken off by dividing by
    // ten (a constant divisor the compiler multiplies by) and not by
    // `scale`, which would take a division instruction.
    begin = write_digits_backwards(end, rounded, decimals);
  }
  // A negative zero keeps its sign, as printf writes it.
  if (exact.negative) *--begin = '-';
  return {begin, static_cast<std::size_t>(end - begin)};
}

// A value of fixed_in_range, written backwards from `end` without its sign.
template <int decimals>
[[gnu::always_inline]] inline char* write_below_2_22(char* end, std::uint32_t bits) {
  return write_fixed_digits_backwards<decimals>(end, fixed_units<decimals>(bits));
}

}  // namespace

std::string_view write_fixed(float value, int decimals, FixedText& text) {
  const auto bits = bit_cast<std::uint32_t>(value);
  if (fixed_in_range(bits)) {
    char* const end = text.data() + text.size();
    char* begin = nullptr;
    // The results' common count first.
    if (decimals == 2) [[likely]] {
      begin = write_below_2_22<2>(end, bits);
    } else if (decimals == 3) {
      begin = write_below_2_22<3>(end, bits);
    } else if (decimals == 1) {
      begin = write_below_2_22<1>(end, bits);
    } else if (decimals == 0) {
      begin = write_below_2_22<0>(end, bits);
    }
    if (begin != nullptr) {
      // A negative value keeps its sign where it rounds to zero, as printf writes it.
      if ((bits >> 31) != 0) *--begin = '-';
      return {begin, static_cast<std::size_t>(end - begin)};
    }
  }
  return write_any_fixed(value, decimals, text);
}

}  // namespace console
