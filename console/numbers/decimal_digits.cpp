// SPDX-License-Identifier: MIT
#include "console/numbers/decimal_digits.hpp"

#include <array>
#include <cstdint>
#include <cstring>

namespace console {
namespace {

// "00" to "99": two digits for each division by 100.
constexpr std::array<char, 200> digit_pairs = [] {
  std::array<char, 200> pairs{};
  for (int i = 0; i < 100; ++i) {
    pairs[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + i / 10);
    pairs[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

// The digits of `value`, one at least, backwards from `end`, two at a time.
char* write_whole_backwards(char* end, std::uint64_t value) {
  while (value >= 100) {
    end -= 2;
    std::memcpy(end, digit_pairs.data() + 2 * (value % 100), 2);
    value /= 100;
  }
  if (value >= 10) {
    end -= 2;
    std::memcpy(end, digit_pairs.data() + 2 * value, 2);
    return end;
  }
  *--end = static_cast<char>('0' + value);
  return end;
}

}  // namespace

char* write_digits_backwards(char* end, uint128 value, int decimals) {
  int written = 0;
  // Beyond 64 bits (a float above 2^64) a digit at a time.
  while (value >> 64 != 0) {
    *--end = static_cast<char>('0' + static_cast<int>(value % 10));
    value /= 10;
    if (++written == decimals) *--end = '.';
  }
  auto small = static_cast<std::uint64_t>(value);
  // The decimals, zeros where the value has fewer, then the point.
  if (written < decimals) {
    for (; written < decimals; ++written) {
      *--end = static_cast<char>('0' + small % 10);
      small /= 10;
    }
    *--end = '.';
  }
  return write_whole_backwards(end, small);
}

}  // namespace console
