// SPDX-License-Identifier: MIT
#include "console/numbers/decimal_digits.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

namespace {

using console::uint128;

std::string written(uint128 value, int decimals) {
  std::array<char, 48> room{};
  char* const end = room.data() + room.size();
  const char* const begin = console::write_digits_backwards(end, value, decimals);
  return {begin, static_cast<std::size_t>(end - begin)};
}

constexpr uint128 two_to_64 = uint128{1} << 64;
constexpr uint128 largest = ~uint128{0};

TEST(DecimalDigits, WholeNumbersAndDecimals) {
  struct Case {
    uint128 value;
    int decimals;
    std::string_view text;
  };
  for (const Case& c : {
           Case{0, 0, "0"},
           Case{7, 0, "7"},
           Case{10, 0, "10"},
           Case{4294967295U, 0, "4294967295"},
           Case{two_to_64 - 1, 0, "18446744073709551615"},
           Case{two_to_64, 0, "18446744073709551616"},  // past 64 bits
           Case{largest, 0, "340282366920938463463374607431768211455"},
           Case{12345, 2, "123.45"},
           Case{5, 3, "0.005"},  // zeros in front of the decimals, and a whole part of 0
           Case{0, 2, "0.00"},
           Case{100, 2, "1.00"},
           Case{99, 2, "0.99"},
           Case{two_to_64 + 5, 1, "1844674407370955162.1"},
           // The point among the digits written in 128 bits.
           Case{largest, 20, "3402823669209384634.63374607431768211455"},
       }) {
    SCOPED_TRACE(std::string(c.text));
    EXPECT_EQ(written(c.value, c.decimals), c.text);
  }
}

}  // namespace
