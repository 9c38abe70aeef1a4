/*
 * Pins down the edges of the working-precision arithmetic: which operands stop the process and
 * with which message, and how a value rounds when stored in single precision. The stops are
 * checked with EXPECT_EXIT, which runs its statement in a child process, so that the test itself
 * goes on after an exit with status 3. The operands are long double values, since a double literal
 * could already have rounded away the bits under test.
 */
#include "console/arithmetic.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using console::working;

// These are regular expressions matched against standard error, anchored at both ends so that
// extra output fails the match.
constexpr const char* domain_stop = "^Floating point error: Domain\\.\nAbnormal program termination\n$";
constexpr const char* divide_stop = "^Floating point error: Divide by 0\\.\nAbnormal program termination\n$";
constexpr const char* overflow_stop = "^Floating point error: Overflow\\.\nAbnormal program termination\n$";

TEST(ArithmeticFault, ZeroDividedByZeroIsDomain) {
  EXPECT_EXIT(console::divide(0.0L, 0.0L), testing::ExitedWithCode(3), domain_stop);
  EXPECT_EXIT(console::divide(-0.0L, 0.0L), testing::ExitedWithCode(3), domain_stop);
}

TEST(ArithmeticFault, NonZeroDividedByZeroIsDivideByZero) {
  EXPECT_EXIT(console::divide(1.0L, 0.0L), testing::ExitedWithCode(3), divide_stop);
  EXPECT_EXIT(console::divide(-5.0L, -0.0L), testing::ExitedWithCode(3), divide_stop);
  // The smallest subnormal is still not zero, so the fault is not Domain.
  EXPECT_EXIT(console::divide(std::numeric_limits<working>::denorm_min(), 0.0L), testing::ExitedWithCode(3),
              divide_stop);
}

TEST(ArithmeticFault, StoreBeyondSinglePrecisionIsOverflow) {
  // The largest float is about 3.4e38; 1e39 fits the working range and fails at the store.
  EXPECT_EXIT(console::store_single(1e39L), testing::ExitedWithCode(3), overflow_stop);
  EXPECT_EXIT(console::store_single(-1e39L), testing::ExitedWithCode(3), overflow_stop);
}

TEST(ArithmeticFault, WorkingRangeOverflowIsOverflow) {
  // Here the operation itself overflows, before any store; dividing by 0.5 doubles the value.
  const working huge = std::numeric_limits<working>::max();
  EXPECT_EXIT(console::multiply(huge, 2.0L), testing::ExitedWithCode(3), overflow_stop);
  EXPECT_EXIT(console::divide(huge, 0.5L), testing::ExitedWithCode(3), overflow_stop);
}

TEST(ArithmeticFault, NonFiniteOperandIsDomain) {
  EXPECT_EXIT(console::multiply(std::numeric_limits<working>::infinity(), 0.0L), testing::ExitedWithCode(3),
              domain_stop);
  EXPECT_EXIT(console::store_single(std::numeric_limits<working>::quiet_NaN()), testing::ExitedWithCode(3),
              domain_stop);
}

TEST(StoreSingle, RoundsToNearestWithTiesToEven) {
  // 2^24 + 1 lies halfway between two floats: even wins, downwards; 2^24 + 3 rounds up.
  EXPECT_EQ(console::store_single(16777217.0L), 16777216.0F);
  // The neighbours are 16777218 and 16777220, and the second has the even significand.
  EXPECT_EQ(console::store_single(16777219.0L), 16777220.0F);
  // Just above the halfway point rounds up, which a double in between would lose.
  EXPECT_EQ(console::store_single(16777217.0L + 0x1p-30L), 16777218.0F);
}

TEST(StoreSingle, LargestValuesStoreWithoutFault) {
  const float largest = std::numeric_limits<float>::max();
  EXPECT_EQ(console::store_single(static_cast<working>(largest)), largest);
  // Below the halfway point to 2^128 still rounds down to the largest float.
  EXPECT_EQ(console::store_single(0x1.ffffffp127L - 0x1p70L), largest);
  // Exactly halfway to 2^128, the tie goes to even, which is upwards and out of range.
  EXPECT_EXIT(console::store_single(0x1.ffffffp127L), testing::ExitedWithCode(3), overflow_stop);
}

TEST(StoreSingle, UnderflowRoundsSilently) {
  EXPECT_EQ(console::store_single(1e-46L), 0.0F);
  // Negative zero compares equal to zero, so the sign needs its own check.
  EXPECT_TRUE(std::signbit(console::store_single(-1e-46L)));
  EXPECT_EQ(console::store_single(1e-40L), 1e-40F);  // a subnormal
}

TEST(WorkingPrecision, KeepsSixtyFourSignificantBits) {
  // 2^64 - 1 is exact in a 64-bit significand, not in a double.
  const working near = console::multiply(0x1p32L - 1.0L, 0x1p32L + 1.0L);
  EXPECT_EQ(near, 0x1p64L - 1.0L);
  EXPECT_NE(near, 0x1p64L);
}

}  // namespace
