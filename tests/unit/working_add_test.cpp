// SPDX-License-Identifier: MIT
// Addition in the working precision, used by the cost of a round: exact
// cases at the roundings and signs that matter, and seeded draws with
// exponents close together (where cancellation and ties happen), checked
// against the x87 unit where it is there and against the hash of its
// outcomes everywhere.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "console/numbers/arithmetic.hpp"
#include "support/working_draws.hpp"
#include "support/x87_reference.hpp"

namespace {

using console::FaultKind;
using console::working;
using test_support::working_of;

constexpr std::uint64_t one = std::uint64_t{1} << 63;

TEST(WorkingAdd, RoundsToNearestWithTiesToEven) {
  // 1 + 2^-64 is half of the last place of 1: a tie, kept at the even 1.
  EXPECT_EQ(console::add(1.0, working_of(one, 16383 - 64)), working(1.0));
  // 1 + 3 × 2^-65 is beyond the half: up by one place.
  EXPECT_EQ(console::add(1.0, working_of(one | (one >> 1), 16383 - 64)), working_of(one + 1, 16383));
  // (1 + 2^-63) + 2^-64: a tie with an odd last bit, rounded up to even.
  EXPECT_EQ(console::add(working_of(one + 1, 16383), working_of(one, 16383 - 64)), working_of(one + 2, 16383));
  // 2^64 - 1 + 1 carries into a new leading digit.
  EXPECT_EQ(console::add(working_of(~std::uint64_t{0}, 16383 + 63), 1.0), working_of(one, 16383 + 64));
}

TEST(WorkingAdd, CancelsExactly) {
  // 1 − (1 − 2^-64) is 2^-64 exactly, though the operands differ in exponent.
  EXPECT_EQ(console::add(1.0, working_of(~std::uint64_t{0}, 16383 - 1 + 0x8000)), working_of(one, 16383 - 64));
  EXPECT_EQ(console::add(0.25F, -0.25F), working(0.0F));
  // An operand far below the other leaves it as it is; bits shifted out
  // below still decide a rounding: 1 − (2^-65 + 2^-128) is nearer 1 − 2^-64 than 1.
  EXPECT_EQ(console::add(1.0, 0x1p-200), working(1.0));
  EXPECT_EQ(console::add(1.0, -0x1p-200), working(1.0));
  EXPECT_EQ(console::add(1.0, working_of(one + 1, (16383 - 65) | 0x8000)), working_of(~std::uint64_t{0}, 16383 - 1));
  EXPECT_EQ(console::add(1.0, working_of(one, (16383 - 65) | 0x8000)), working(1.0));
}

TEST(WorkingAdd, SignsOfZeros) {
  EXPECT_EQ(console::add(-0.0F, -0.0F), working(-0.0F));
  EXPECT_EQ(console::add(-0.0F, 0.0F), working(0.0F));
  EXPECT_EQ(console::add(-0.0F, 2.5F), working(2.5F));
  EXPECT_EQ(console::add(-3.0F, 0.0F), working(-3.0F));
}

TEST(WorkingAdd, FaultsAsTheOtherOperations) {
  const working largest = working_of(~std::uint64_t{0}, 0x7FFE);
  EXPECT_EQ(console::checked_add(largest, largest).fault, FaultKind::overflow);
  EXPECT_EQ(console::checked_add(largest, console::multiply(largest, -1.0)).value, working(0.0F));
  EXPECT_EQ(console::checked_add(std::numeric_limits<float>::infinity(), 1.0F).fault, FaultKind::domain);
  EXPECT_THROW(console::add(largest, largest), console::ArithmeticFault);
  // Subnormals add exactly, into the normal range too.
  const working smallest = working_of(1, 0);
  EXPECT_EQ(console::add(smallest, smallest), working_of(2, 0));
  EXPECT_EQ(console::add(working_of(one >> 1, 0), working_of(one >> 1, 0)), working_of(one, 1));
}

// Operands with exponents within 70 of each other, either sign.
test_support::Encoding draw_near(test_support::Random& random, int exponent) {
  const std::uint64_t significand = test_support::draw_significand(random);
  const int offset = test_support::below(random, 141) - 70;
  const bool negative = (test_support::next(random) & 1) != 0;
  return test_support::encode(significand, exponent + offset, negative);
}

TEST(WorkingAdd, SeededDrawsMatchTheX87Unit) {
  test_support::Random random{21};
  std::uint64_t hash = 0xCBF29CE484222325ULL;
  for (int i = 0; i < 200'000; ++i) {
    const test_support::Encoding a = test_support::draw_operand(random);
    const int exponent = (a.sign_and_exponent & 0x7FFF) - 16383;
    const test_support::Encoding b = draw_near(random, exponent);
    const test_support::ExtendedBits bits = test_support::bits_of(console::checked_add(
        working_of(a.significand, a.sign_and_exponent), working_of(b.significand, b.sign_and_exponent)));
#if HAVE_X87_REFERENCE
    const long double x = test_support::x87_of(a.significand, a.sign_and_exponent);
    const long double y = test_support::x87_of(b.significand, b.sign_and_exponent);
    const test_support::ExtendedBits unit = test_support::bits_of(test_support::x87_checked(x + y));
    ASSERT_EQ(bits, unit) << std::hex << a.significand << " " << a.sign_and_exponent << " + " << b.significand << " "
                          << b.sign_and_exponent;
#endif
    for (const std::uint64_t word : {bits.significand, std::uint64_t{bits.sign_and_exponent},
                                     bits.fault ? static_cast<std::uint64_t>(*bits.fault) + 1 : 0}) {
      for (int byte = 0; byte < 8; ++byte) hash = (hash ^ ((word >> (8 * byte)) & 0xFF)) * 0x100000001B3ULL;
    }
  }
  // The outcomes of the x87 unit, recorded on x86-64.
  EXPECT_EQ(hash, 0x4f5f9ca57b4d5eb1ULL) << std::hex << hash;
}

}  // namespace
