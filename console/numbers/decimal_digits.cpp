// SPDX-License-Identifier: MIT
#include "console/numbers/decimal_digits.hpp"

#include <cstdint>

namespace console {
namespace {

// The digits of a value below 2^64 as write_digits_backwards writes them:
// the decimals two at a time, then the point, then the whole part.
char* write_narrow_backwards(char* end, std::uint64_t value, int decimals) {
  if (decimals > 0) {
    int left = decimals;
    for (; left >= 2; left -= 2) {
      const std::uint64_t rest = value / 100;
      write_pair(end, small_remainder(value, rest, 100));
      end -= 2;
      value = rest;
    }
    if (left > 0) {
      const std::uint64_t rest = value / 10;
      *--end = static_cast<char>('0' + (value - 10 * rest));
      value = rest;
    }
    *--end = '.';
  }
  // Above 32 bits two digits at a time in 64, then in 32.
  while (value >> 32 != 0) {
    const std::uint64_t rest = value / 100;
    write_pair(end, small_remainder(value, rest, 100));
    end -= 2;
    value = rest;
  }
  return write_whole_backwards(end, static_cast<std::uint32_t>(value));
}

// Beyond 64 bits (a float above 2^64) a digit at a time, until the rest fits.
[[gnu::noinline]] char* write_wide_backwards(char* end, uint128 value, int decimals) {
  int written = 0;
  while (value >> 64 != 0) {
    *--end = static_cast<char>('0' + static_cast<int>(value % 10));
    value /= 10;
    if (++written == decimals) *--end = '.';
  }
  return write_narrow_backwards(end, static_cast<std::uint64_t>(value), written < decimals ? decimals - written : 0);
}

}  // namespace

char* write_digits_backwards(char* end, uint128 value, int decimals) {
  if (value >> 64 != 0) return write_wide_backwards(end, value, decimals);
  return write_narrow_backwards(end, static_cast<std::uint64_t>(value), decimals);
}

}  // namespace console
