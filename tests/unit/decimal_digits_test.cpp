// SPDX-License-Identifier: MIT
#include "console/numbers/decimal_digits.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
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
           // Decimals two at a time, an odd count and an even one, and more than the digits.
           Case{1234567, 1, "123456.7"},
           Case{1234567, 3, "1234.567"},
           Case{1234567, 4, "123.4567"},
           Case{1234567, 7, "0.1234567"},
           Case{1234567, 9, "0.001234567"},
           Case{7, 6, "0.000007"},
           // Whole parts past 32 bits and up to 64.
           Case{uint128{1} << 32, 0, "4294967296"},
           Case{(uint128{1} << 32) - 1, 0, "4294967295"},
           Case{10000000000000000000U, 0, "10000000000000000000"},
           Case{two_to_64 - 1, 19, "1.8446744073709551615"},
           Case{two_to_64 - 1, 20, "0.18446744073709551615"},
           Case{two_to_64 + 5, 21, "0.018446744073709551621"},
       }) {
    SCOPED_TRACE(std::string(c.text));
    EXPECT_EQ(written(c.value, c.decimals), c.text);
  }
}

// The inline writer of the results' decimals against the general one, at
// the bounds of each step: one digit and two, each count of pairs, 2^32 - 1.
template <int decimals>
void expect_as_written(std::uint32_t value) {
  std::array<char, 48> room{};
  char* const end = room.data() + room.size();
  const char* const begin = console::write_fixed_digits_backwards<decimals>(end, value);
  EXPECT_EQ(std::string(begin, static_cast<std::size_t>(end - begin)), written(value, decimals))
      << value << " with " << decimals;
}

TEST(DecimalDigits, FixedDecimalsAsWritten) {
  for (const std::uint32_t value : {0U, 1U, 9U, 10U, 99U, 100U, 999U, 1000U, 9999U, 10000U, 99999U, 100000U, 999999U,
                                    1000000U, 12345678U, 123456789U, 1000000000U, 4294967295U}) {
    expect_as_written<0>(value);
    expect_as_written<1>(value);
    expect_as_written<2>(value);
    expect_as_written<3>(value);
  }
}

}  // namespace
