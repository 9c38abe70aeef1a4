// SPDX-License-Identifier: MIT
// The one writer of a number's decimal digits, for every text of a number
// the programs write: fixed and shortest formatting, ladders' values, counts.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

#include "console/numbers/working.hpp"

namespace console {

// value ÷ 10^decimals in decimal, written backwards from `end`, the start
// returned: the last `decimals` digits (zeros where value has fewer) after a
// point, then the whole part, one digit at least; no point where `decimals`
// is 0. Written in 64 bits, where the compiler multiplies rather than
// divides, once the value fits, as every value below 2^64 does.
char* write_digits_backwards(char* end, uint128 value, int decimals = 0);

// "00" to "99": two digits for each division by 100.
inline constexpr std::array<char, 200> digit_pairs = [] {
  std::array<char, 200> pairs{};
  for (int i = 0; i < 100; ++i) {
    pairs[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + i / 10);
    pairs[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

// The two digits of `pair` (below 100) just before `end`.
[[gnu::always_inline]] inline void write_pair(char* end, std::uint32_t pair) {
  std::memcpy(end - 2, digit_pairs.data() + 2 * std::size_t{pair}, 2);
}

// The remainder value − multiple × divisor, where it is below 2^32, in 32
// bits (modulo 2^32 it is the same), where a multiplication by a small
// constant is one instruction.
[[gnu::always_inline]] inline std::uint32_t small_remainder(std::uint64_t value, std::uint64_t multiple,
                                                            std::uint32_t divisor) {
  return static_cast<std::uint32_t>(value) - divisor * static_cast<std::uint32_t>(multiple);
}

// value ÷ divisor for a value below 2^32: a multiplication by ceil(2^shift
// ÷ divisor) and a shift, as compilers write a constant divisor where they
// optimise for speed and not where for size (a division there). Exact, as
// the multiplier exceeds 2^shift ÷ divisor by at most 2^(shift - 32) ÷
// divisor (Granlund and Montgomery).
template <std::uint64_t divisor, int shift>
[[gnu::always_inline]] inline std::uint64_t small_quotient(std::uint64_t value) {
  constexpr std::uint64_t multiplier = ((std::uint64_t{1} << shift) + divisor - 1) / divisor;
  static_assert(multiplier < (std::uint64_t{1} << 32) &&
                multiplier * divisor - (std::uint64_t{1} << shift) <= (std::uint64_t{1} << (shift - 32)));
  return (value * multiplier) >> shift;
}

// The digits of `value`, one at least, backwards from `end`, two at a time,
// in 64-bit registers, where the value stays between the steps.
[[gnu::always_inline]] inline char* write_whole_backwards(char* end, std::uint32_t value) {
  std::uint64_t left = value;
  while (left >= 100) {
    const std::uint64_t rest = small_quotient<100, 37>(left);
    write_pair(end, small_remainder(left, rest, 100));
    end -= 2;
    left = rest;
  }
  if (left >= 10) {
    write_pair(end, static_cast<std::uint32_t>(left));
    return end - 2;
  }
  *--end = static_cast<char>('0' + left);
  return end;
}

// write_digits_backwards for `decimals` known to the compiler (0 to 3) and
// a value that fits 32 bits: inline, with no division, for the formatting
// of results.
template <int decimals>
[[gnu::always_inline]] inline char* write_fixed_digits_backwards(char* end, std::uint32_t value) {
  static_assert(decimals >= 0 && decimals <= 3);
  if constexpr (decimals == 0) {
    return write_whole_backwards(end, value);
  } else if constexpr (decimals == 1) {
    const std::uint64_t whole = small_quotient<10, 35>(value);
    end[-1] = static_cast<char>('0' + small_remainder(value, whole, 10));
    end[-2] = '.';
    return write_whole_backwards(end - 2, static_cast<std::uint32_t>(whole));
  } else if constexpr (decimals == 2) {
    const std::uint64_t whole = small_quotient<100, 37>(value);
    write_pair(end, small_remainder(value, whole, 100));
    end[-3] = '.';
    return write_whole_backwards(end - 3, static_cast<std::uint32_t>(whole));
  } else {
    const std::uint64_t whole = small_quotient<1000, 38>(value);
    const std::uint32_t thousandths = small_remainder(value, whole, 1000);
    const std::uint64_t tenths = small_quotient<100, 37>(thousandths);
    write_pair(end, small_remainder(thousandths, tenths, 100));
    end[-3] = static_cast<char>('0' + tenths);
    end[-4] = '.';
    return write_whole_backwards(end - 4, static_cast<std::uint32_t>(whole));
  }
}

}  // namespace console
