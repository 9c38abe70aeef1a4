// SPDX-License-Identifier: MIT
#include "console/numbers/decimal_digits.hpp"

#include <cstdint>

namespace console {

char* write_digits_backwards(char* end, uint128 value, int decimals) {
  int written = 0;
  const auto write = [&](int digit) {
    *--end = static_cast<char>('0' + digit);
    if (++written == decimals) *--end = '.';
  };
  while (value >> 64 != 0) {
    write(static_cast<int>(value % 10));
    value /= 10;
  }
  auto small = static_cast<std::uint64_t>(value);
  do {
    write(static_cast<int>(small % 10));
    small /= 10;
  } while (small != 0 || written < decimals);
  // Nothing but decimals: the whole part is 0.
  if (written == decimals && decimals > 0) *--end = '0';
  return end;
}

}  // namespace console
