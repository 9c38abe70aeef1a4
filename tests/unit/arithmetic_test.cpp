// SPDX-License-Identifier: MIT
#include "console/numbers/arithmetic.hpp"
#include "console/conversation/console.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "support/fault_of.hpp"
#include "support/fault_stop.hpp"
#include "support/x87_reference.hpp"

namespace {

using console::FaultKind;
using test_support::fault_of;

using console::working;
using test_support::working_of;

// The largest working value and the smallest subnormal, by their x87 fields.
const working largest = working_of(~std::uint64_t{0}, 0x7FFE);
const working smallest = working_of(1, 0x0000);

TEST(ArithmeticFault, ZeroDividedByZeroIsDomain) {
  EXPECT_EQ(fault_of([&] { console::divide(0.0, 0.0); }), FaultKind::domain);
  EXPECT_EQ(fault_of([&] { console::divide(-0.0, 0.0); }), FaultKind::domain);
}

TEST(ArithmeticFault, NonZeroDividedByZeroIsDivideByZero) {
  EXPECT_EQ(fault_of([&] { console::divide(1.0, 0.0); }), FaultKind::divide_by_zero);
  EXPECT_EQ(fault_of([&] { console::divide(-5.0, -0.0); }), FaultKind::divide_by_zero);
  EXPECT_EQ(fault_of([&] { console::divide(smallest, 0.0); }), FaultKind::divide_by_zero);
}

TEST(ArithmeticFault, StoreBeyondSinglePrecisionIsOverflow) {
  EXPECT_EQ(fault_of([&] { console::store_single(1e39); }), FaultKind::overflow);
  EXPECT_EQ(fault_of([&] { console::store_single(-1e39); }), FaultKind::overflow);
}

TEST(ArithmeticFault, WorkingRangeOverflowIsOverflow) {
  EXPECT_EQ(fault_of([&] { console::multiply(largest, 2.0); }), FaultKind::overflow);
  EXPECT_EQ(fault_of([&] { console::divide(largest, 0.5); }), FaultKind::overflow);
}

TEST(ArithmeticFault, NonFiniteOperandIsDomain) {
  EXPECT_EQ(fault_of([&] { console::multiply(std::numeric_limits<double>::infinity(), 0.0); }), FaultKind::domain);
  EXPECT_EQ(fault_of([&] { console::divide(1.0, std::numeric_limits<float>::infinity()); }), FaultKind::domain);
  EXPECT_EQ(fault_of([&] { console::store_single(std::numeric_limits<float>::quiet_NaN()); }), FaultKind::domain);
}

TEST(FaultStop, WritesTheTwoLinesAndExitsWithThree) {
  for (const FaultKind kind : {FaultKind::domain, FaultKind::divide_by_zero, FaultKind::overflow}) {
    SCOPED_TRACE(std::string(console::fault_name(kind)));
    EXPECT_EXIT(
        {
          console::Console screen;
          console::open_console(screen, "test");
          console::fault_stop(screen, kind);
        },
        testing::ExitedWithCode(3), test_support::fault_stop_pattern(console::fault_name(kind)));
  }
}

TEST(Conversion, FloatsAndDoublesAreExact) {
  // 1 is 2^63 × 2^-63; the smallest float subnormal, 2^-149, normalises.
  EXPECT_EQ(working(1.0F), working_of(std::uint64_t{1} << 63, 16383));
  EXPECT_EQ(working(std::numeric_limits<float>::denorm_min()), working_of(std::uint64_t{1} << 63, 16383 - 149));
  EXPECT_EQ(working(-0.0F), working_of(0, 0x8000));
  // A double keeps all 53 of its bits.
  EXPECT_EQ(working(1.0 + 0x1p-52), working_of((std::uint64_t{1} << 63) | (std::uint64_t{1} << 11), 16383));
  EXPECT_EQ(working(std::numeric_limits<double>::denorm_min()), working_of(std::uint64_t{1} << 63, 16383 - 1074));
  EXPECT_FALSE(working(std::numeric_limits<double>::infinity()).finite);
}

TEST(StoreSingle, RoundsToNearestWithTiesToEven) {
  // 2^24 + 1 lies halfway between two floats: even wins, downwards; 2^24 + 3 rounds up.
  EXPECT_EQ(console::store_single(16777217.0), 16777216.0F);
  EXPECT_EQ(console::store_single(16777219.0), 16777220.0F);
  // Just above the halfway point rounds up, though a double could not hold it.
  EXPECT_EQ(console::store_single(working_of(0x8000008000000001ULL, 16383 + 24)), 16777218.0F);
}

TEST(StoreSingle, LargestValuesStoreWithoutFault) {
  const float largest_float = std::numeric_limits<float>::max();
  EXPECT_EQ(console::store_single(largest_float), largest_float);
  // Below the halfway point to 2^128 still rounds down to the largest float;
  // the halfway point itself rounds to 2^128.
  EXPECT_EQ(console::store_single(working_of(0xFFFFFF7FFFFFFFFFULL, 16383 + 127)), largest_float);
  EXPECT_EQ(fault_of([&] { console::store_single(working_of(0xFFFFFF8000000000ULL, 16383 + 127)); }),
            FaultKind::overflow);
}

TEST(StoreSingle, UnderflowRoundsSilently) {
  EXPECT_EQ(console::store_single(1e-46), 0.0F);
  EXPECT_TRUE(std::signbit(console::store_single(-1e-46)));
  EXPECT_EQ(console::store_single(1e-40), 1e-40F);  // a subnormal
  // Half the smallest subnormal is a tie and goes to zero, the even one; a
  // little more rounds up to it; just below the smallest normal rounds up into it.
  EXPECT_EQ(console::store_single(0x1p-150), 0.0F);
  EXPECT_EQ(console::store_single(0x1.000001p-150), std::numeric_limits<float>::denorm_min());
  EXPECT_EQ(console::store_single(0x1.fffffffp-127), std::numeric_limits<float>::min());
}

TEST(WorkingPrecision, KeepsSixtyFourSignificantBits) {
  // 2^64 - 1 is exact in a 64-bit significand, not in a double.
  const working near = console::multiply(0x1p32 - 1.0, 0x1p32 + 1.0);
  EXPECT_EQ(near, working_of(~std::uint64_t{0}, 16383 + 63));
}

TEST(WorkingPrecision, RoundsProductsAndQuotientsToNearestEven) {
  // (2^32 + 1)^2 = 2^64 + 2^33 + 1: the 1 is the half of nothing, dropped.
  EXPECT_EQ(console::multiply(0x1p32 + 1.0, 0x1p32 + 1.0), working_of(0x8000000100000000ULL, 16383 + 64));
  // (2^63 + 1) × 3 = 2^64 + 2^63 + 3: the dropped 1 of 3 = 0b11 is a tie,
  // and the last kept bit is 1, so it rounds up.
  EXPECT_EQ(console::multiply(working_of(0x8000000000000001ULL, 16383 + 63), 3.0),
            working_of(0xC000000000000002ULL, 16383 + 64));
  // 1 ÷ 3 in 64 bits: 0xAAAA...AAAB × 2^-65, rounded up.
  EXPECT_EQ(console::divide(1.0, 3.0), working_of(0xAAAAAAAAAAAAAAABULL, 16383 - 2));
  // 2 ÷ 3: the same significand one exponent up.
  EXPECT_EQ(console::divide(2.0, 3.0), working_of(0xAAAAAAAAAAAAAAABULL, 16383 - 1));
}

// Products at the ends of the normal range, on each side of where the
// direct rounding of the common case gives way to the general one: 0x9027...
// × 0xE34F... is just below 2^127, so it moves up a place, rounds up and
// carries into a new leading digit. The results are those of the x87 unit.
TEST(WorkingPrecision, ProductsAtTheEndsOfTheRange) {
  using test_support::ExtendedBits;
  struct Edge {
    working a;
    working b;
    ExtendedBits expected;
  };
  constexpr std::uint64_t carries_a = 0x9027C4D1C386BBC4ULL, carries_b = 0xE34F72048812C911ULL;
  constexpr std::uint64_t one = std::uint64_t{1} << 63;
  // clang-format off
  for (const Edge& edge : {
      Edge{working_of(carries_a, 0x7FFC), working_of(carries_b, 0x3FFF), {one, 0x7FFD, std::nullopt}},
      Edge{working_of(carries_a, 0x7FFD), working_of(carries_b, 0x3FFF), {one, 0x7FFE, std::nullopt}},
      Edge{largest, working_of(one, 0x3FFF), {~std::uint64_t{0}, 0x7FFE, std::nullopt}},
      Edge{largest, working_of(one + 1, 0x3FFF), {0, 0, FaultKind::overflow}},
      Edge{working_of(carries_a, 0x0002), working_of(carries_b, 0x3FFF), {one, 0x0003, std::nullopt}},
      Edge{working_of(carries_a, 0x0001), working_of(carries_b, 0x3FFF), {one, 0x0002, std::nullopt}},
      Edge{working_of(one + 1, 0x0002), working_of(one, 0x3FFE), {one + 1, 0x0001, std::nullopt}},
      Edge{working_of(one, 0x0001), working_of(one, 0x3FFE), {one >> 1, 0x0000, std::nullopt}},
      Edge{working_of(carries_a, 0x8002), working_of(carries_b, 0x3FFF), {one, 0x8003, std::nullopt}}}) {
    // clang-format on
    SCOPED_TRACE(testing::Message() << std::hex << edge.a.significand << " " << edge.a.exponent);
    EXPECT_EQ(test_support::bits_of(console::checked_multiply(edge.a, edge.b)), edge.expected);
  }
}

TEST(WorkingPrecision, UnderflowIsGradual) {
  // The smallest subnormal halved is a tie and goes to zero; times 0.75 it
  // rounds up to itself; a subnormal quotient keeps its bits.
  const working half_smallest = console::multiply(smallest, 0.5);
  EXPECT_EQ(half_smallest.significand, 0U);
  EXPECT_EQ(console::multiply(smallest, 0.75), smallest);
  EXPECT_EQ(console::divide(working_of(std::uint64_t{1} << 62, 0x0000), 2.0), working_of(std::uint64_t{1} << 61, 0));
}

}  // namespace
