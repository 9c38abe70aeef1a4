// SPDX-License-Identifier: MIT
// The fast paths of the working arithmetic against the general rounding,
// where a fast path meets its boundary: the exponents where it gives way,
// a carry into a new leading bit, ties to even, a divisor of 24 bits on
// either side of the dividend, a constant divisor's reciprocal, the edges
// of the single range; and the formulas, whose normal entries skip the
// checks, against their steps in the checked operations.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "console/numbers/arithmetic.hpp"
#include "game_weight/formulas.hpp"
#include "powder_charge/formulas.hpp"
#include "support/working_draws.hpp"

namespace {

using console::FaultKind;
using console::uint128;
using console::working;
using console::working_max_exponent;
using console::working_min_exponent;

constexpr std::uint64_t one = std::uint64_t{1} << 63;

working value_of(std::uint64_t significand, std::int32_t exponent, bool negative = false) {
  working value;
  value.significand = significand;
  value.exponent = exponent;
  value.negative = negative;
  return value;
}

// The general routine's answers, without any fast path.
console::WorkingOutcome rounded_outcome(const console::Rounded& rounded, bool negative) {
  if (rounded.overflow) return {working{}, FaultKind::overflow};
  return {console::working_from(rounded, negative), std::nullopt};
}

console::WorkingOutcome general_product(const working& a, const working& b) {
  const uint128 product = uint128{a.significand} * b.significand;
  return rounded_outcome(
      console::round_to(console::working_format, product, (a.exponent - 63) + (b.exponent - 63), false),
      a.negative != b.negative);
}

// Both operands normal: a × 2^64 ÷ b in 128 bits, one more quotient bit
// where it has only 64, the remainder as the sticky bit.
console::WorkingOutcome general_quotient(const working& a, const working& b) {
  const uint128 numerator = uint128{a.significand} << 64;
  uint128 quotient = numerator / b.significand;
  uint128 remainder = numerator % b.significand;
  std::int32_t scale = a.exponent - b.exponent - 64;
  if (quotient >> 64 == 0) {
    remainder <<= 1;
    quotient <<= 1;
    if (remainder >= b.significand) {
      remainder -= b.significand;
      quotient |= 1;
    }
    --scale;
  }
  return rounded_outcome(console::round_to(console::working_format, quotient, scale, remainder != 0),
                         a.negative != b.negative);
}

console::SingleOutcome general_store(const working& value) {
  const console::Rounded rounded =
      console::round_to(console::single_format, value.significand, value.exponent - 63, false);
  if (rounded.overflow) return {0.0F, FaultKind::overflow};
  return {console::single_from(rounded, value.negative), std::nullopt};
}

void expect_same(const console::WorkingOutcome& fast, const console::WorkingOutcome& general) {
  EXPECT_EQ(fast.fault, general.fault);
  if (!general.fault) {
    EXPECT_EQ(fast.value, general.value);
  }
}

struct Operands {
  std::uint64_t a;
  std::int32_t a_exponent;
  std::uint64_t b;
  std::int32_t b_exponent;
};

// clang-format off
const std::vector<Operands> products = {
    // The product's top half all ones after the shift, the rest above half:
    // rounding carries into a new leading bit.
    {0xFFFFFFFFFFFFFFFE, 0, 0x8000000000000001, 0},
    // Exactly half, the last kept bit odd (up) and even (kept), after the
    // shift; and without it, odd.
    {0x8000000000000001, 0, 0xC000000000000000, 0},
    {0x8000000000000003, 0, 0xC000000000000000, 0},
    {0xC000000000000002, 0, 0xC000000000000000, 0},
    // The exponent of the product's bit 127 at working_min_exponent + 1
    // (general), + 2 (fast), and working_max_exponent − 1 (fast), + 0
    // (general, an overflow where the product has 128 bits).
    {0xFFFFFFFFFFFFFFFE, working_min_exponent + 2, 0x8000000000000001, -2},
    {0xFFFFFFFFFFFFFFFE, working_min_exponent + 2, 0x8000000000000001, -1},
    {0xC000000000000002, working_min_exponent + 2, 0xC000000000000000, -1},
    {0xFFFFFFFFFFFFFFFE, working_max_exponent - 1, 0x8000000000000001, -1},
    {0xC000000000000002, working_max_exponent - 1, 0xC000000000000000, -1},
    {0xC000000000000002, working_max_exponent - 1, 0xC000000000000000, 0},
    {0x8000000000000001, working_max_exponent - 1, 0xC000000000000000, 0},
    // Short significands, as from floats: exact, 47 and 48 bits.
    {0x8000010000000000, 5, 0x8000010000000000, -7},
    {0xFFFFFF0000000000, 5, 0xFFFFFF0000000000, -7},
};
// clang-format on

TEST(WorkingFastPaths, ProductsAtTheirBoundariesMatchTheGeneralRounding) {
  for (const Operands& o : products) {
    for (const bool negative : {false, true}) {
      const working a = value_of(o.a, o.a_exponent, negative);
      const working b = value_of(o.b, o.b_exponent);
      SCOPED_TRACE(testing::Message() << std::hex << o.a << " " << o.b << std::dec << " " << o.a_exponent << " "
                                      << o.b_exponent);
      expect_same(console::checked_multiply(a, b), general_product(a, b));
      expect_same(console::checked_multiply(b, a), general_product(a, b));
    }
  }
}

TEST(WorkingFastPaths, TheCarryAndTheTiesAreThoseOfTheFastPath) {
  // Both in range, so the fast path answers: the carry moves the leading
  // bit up and the exponent with it; a tie goes to the even neighbour.
  const working carried = console::multiply_in_range(value_of(0xFFFFFFFFFFFFFFFE, 0), value_of(0x8000000000000001, 0));
  EXPECT_EQ(carried, value_of(one, 1));
  EXPECT_EQ(console::multiply_in_range(value_of(0x8000000000000001, 0), value_of(0xC000000000000000, 0)),
            value_of(0xC000000000000002, 0));
  EXPECT_EQ(console::multiply_in_range(value_of(0x8000000000000003, 0), value_of(0xC000000000000000, 0)),
            value_of(0xC000000000000004, 0));
  EXPECT_EQ(console::multiply_short(value_of(0xFFFFFF0000000000, 5), value_of(0xFFFFFF0000000000, -7)),
            value_of(0xFFFFFE0000010000, -1));
}

// clang-format off
const std::vector<Operands> quotients = {
    // A 24-bit divisor below, equal to and above the dividend's top bits.
    {0xFFFFFFFFFFFFFFFF, 3, 0x8000000000000000, 1},
    {0x8000000000000000, 3, 0xFFFFFF0000000000, 1},
    {0xABCDEF0000000000, 3, 0xABCDEF0000000000, 1},
    {0xABCDEF0000000001, 3, 0xABCDEF0000000000, 1},
    {0xABCDEEFFFFFFFFFF, 3, 0xABCDEF0000000000, 1},
    {0xC000000000000000, 0, 0xC000010000000000, 0},
    {0x8000000000000001, 0, 0xFFFFFF0000000000, 0},
    // Exact quotients.
    {0xC000000000000000, 0, 0x8000000000000000, 0},
    {0xFFFFFF0000000000, 0, 0x8000000000000000, 0},
    // The exponent difference at each end of the fast path and beyond.
    {0xABCDEF0123456789, working_min_exponent + 2, 0xC000010000000000, 0},
    {0xABCDEF0123456789, working_min_exponent + 1, 0xC000010000000000, 0},
    {0xABCDEF0123456789, working_min_exponent, 0xC000010000000000, 0},
    {0xABCDEF0123456789, working_max_exponent - 2, 0xC000010000000000, 0},
    {0xABCDEF0123456789, working_max_exponent - 1, 0xC000010000000000, 0},
    {0xFFFFFFFFFFFFFFFF, working_max_exponent, 0x8000010000000000, 0},
    // Divisors of 64 bits: the general division.
    {0xABCDEF0123456789, 3, 0xFFFFFFFFFFFFFFFF, 1},
    {0xFFFFFFFFFFFFFFFF, 3, 0x8000000000000001, 1},
};
// clang-format on

TEST(WorkingFastPaths, QuotientsAtTheirBoundariesMatchTheGeneralRounding) {
  for (const Operands& o : quotients) {
    for (const bool negative : {false, true}) {
      const working a = value_of(o.a, o.a_exponent, negative);
      const working b = value_of(o.b, o.b_exponent);
      SCOPED_TRACE(testing::Message() << std::hex << o.a << " " << o.b << std::dec << " " << o.a_exponent << " "
                                      << o.b_exponent);
      expect_same(console::checked_divide(a, b), general_quotient(a, b));
      // And by the same divisor as a constant, with its reciprocal.
      expect_same(console::checked_divide(a, console::ConstantDivisor{b}), general_quotient(a, b));
    }
  }
}

TEST(WorkingFastPaths, AConstantDivisorGivesTheQuotientOfAnyDividend) {
  // The formulas' own divisor and the extremes of a normal significand,
  // each dividing dividends below, at and above its significand.
  const std::vector<working> divisors = {working(game_weight::energy_divisor), value_of(one, 0),
                                         value_of(~std::uint64_t{0}, 0), value_of(one + 1, 0),
                                         value_of(0xB504F333F9DE6484, 0)};
  for (const working& b : divisors) {
    const console::ConstantDivisor divisor{b};
    for (const std::uint64_t a : {one, one + 1, b.significand - 1, b.significand, b.significand + 1, ~std::uint64_t{0},
                                  std::uint64_t{0xDEADBEEFCAFEF00D}}) {
      if (a >> 63 == 0) continue;
      SCOPED_TRACE(testing::Message() << std::hex << a << " " << b.significand);
      expect_same(console::checked_divide(value_of(a, 7), divisor), general_quotient(value_of(a, 7), b));
    }
  }
}

TEST(WorkingFastPaths, StoresAtTheEdgesOfTheSingleRangeMatchTheGeneralRounding) {
  // Below, at and above the smallest normal exponent and the largest; a
  // significand that rounds up into a new leading bit (into the infinity's
  // field at the top, an overflow), the largest float's, and ties either way.
  for (const std::int32_t exponent : {-128, -127, -126, -125, 0, 126, 127, 128}) {
    for (const std::uint64_t significand :
         {one, 0xFFFFFF8000000000, 0xFFFFFF7FFFFFFFFF, 0xFFFFFFFFFFFFFFFF, 0x8000008000000000, 0x8000018000000000,
          0x8000008000000001, 0xABCDEF7FFFFFFFFF}) {
      for (const bool negative : {false, true}) {
        const working value = value_of(significand, exponent, negative);
        SCOPED_TRACE(testing::Message() << std::hex << significand << std::dec << " " << exponent);
        const console::SingleOutcome fast = console::checked_store_single(value);
        const console::SingleOutcome general = general_store(value);
        EXPECT_EQ(fast.fault, general.fault);
        if (!general.fault) {
          EXPECT_EQ(std::bit_cast<std::uint32_t>(fast.value), std::bit_cast<std::uint32_t>(general.value));
        }
      }
    }
  }
  EXPECT_EQ(console::checked_store_single(value_of(0xFFFFFF8000000000, 127)).fault, FaultKind::overflow);
  EXPECT_EQ(console::checked_store_single(value_of(0xFFFFFF7FFFFFFFFF, 127)).value, std::numeric_limits<float>::max());
  EXPECT_EQ(console::checked_store_single(value_of(0xFFFFFF8000000000, -126)).value, 0x1p-125F);
}

// A quotient stored at once (store_quotient_in_range) is the quotient
// rounded to 64 bits then stored: numerators of at most 48 bits over floats,
// on a point half-way between two floats and one unit of the numerator off
// it (as near as such a quotient comes), quotients of 40 and 41 bits, and
// results at and beyond the ends of the single range; where it gives
// nothing, the result overflows or lies at or below the smallest normal.
TEST(WorkingFastPaths, AQuotientStoredAtOnceIsTheQuotientRoundedThenStored) {
  test_support::Random random{20240611};
  const auto check = [](std::uint64_t numerator, std::int32_t exponent, bool negative, float divisor) {
    const int shift = std::countl_zero(numerator);
    const working a = value_of(numerator << shift, exponent, negative);
    SCOPED_TRACE(testing::Message() << std::hex << a.significand << std::dec << " " << exponent << " " << divisor);
    const console::SingleOutcome general = general_store(general_quotient(a, working(divisor)).value);
    float stored = 0.0F;
    if (console::store_quotient_in_range(a, divisor, stored)) {
      ASSERT_FALSE(general.fault);
      EXPECT_EQ(std::bit_cast<std::uint32_t>(stored), std::bit_cast<std::uint32_t>(general.value));
    } else {
      const float magnitude = std::abs(general.value);
      EXPECT_TRUE(general.fault || magnitude <= std::numeric_limits<float>::min()) << general.value;
    }
  };
  std::size_t ties = 0;
  for (int i = 0; i < 200000; ++i) {
    const std::uint64_t d = (test_support::next(random) & 0x7FFFFF) | 0x800000;
    const std::uint64_t q = (test_support::next(random) & 0xFFFFFF) | 0x1000001;  // 25 bits, odd: a tie
    const std::uint64_t tie = q * d;
    const auto off = static_cast<std::uint64_t>(test_support::below(random, 3)) - 1;  // −1, 0 or 1
    const std::uint64_t numerator = tie >> 48 == 0 ? tie + off : test_support::next(random) >> 16 | 1;
    ties += tie >> 48 == 0 && off == 0 ? 1U : 0U;
    const float divisor = std::bit_cast<float>(static_cast<std::uint32_t>(d & 0x7FFFFF) | 0x3F800000U);
    const std::int32_t exponent = test_support::below(random, 300) - 150;
    check(numerator, exponent, (i & 1) != 0, (i & 2) != 0 ? -divisor : divisor);
  }
  EXPECT_GT(ties, 1000U);
  // A numerator of 24 bits, as a float's, at the top and the bottom of the significand.
  for (const std::uint64_t numerator : {std::uint64_t{0x800000}, std::uint64_t{0xFFFFFF}, std::uint64_t{0xABCDEF}}) {
    for (const float divisor : {1.0F, 1.99999988F, 1.5F, 1.00000012F}) {
      for (const std::int32_t exponent : {-128, -127, -126, -125, 0, 126, 127, 128})
        check(numerator, exponent, false, divisor);
    }
  }
}

// The stored sum or product of two floats by the checked operations: its
// bits, or its fault.
std::optional<std::uint32_t> general_stored(const console::WorkingOutcome& outcome) {
  if (outcome.fault) return std::nullopt;
  const console::SingleOutcome stored = console::checked_store_single(outcome.value);
  if (stored.fault) return std::nullopt;
  return std::bit_cast<std::uint32_t>(stored.value);
}

// A float of either sign: a zero, a subnormal, an infinity or a NaN now
// and then, else normal with its exponent from `least` to `most`.
float draw_float(test_support::Random& random, int least, int most) {
  const auto bits = static_cast<std::uint32_t>(test_support::next(random));
  switch (test_support::below(random, 16)) {
    case 0: return std::bit_cast<float>(bits & 0x80000000U);
    case 1: return std::bit_cast<float>(bits & 0x807FFFFFU);
    case 2: return std::bit_cast<float>((bits & 0x80000000U) | 0x7F800000U | (bits & 0x1U) << 22);
    default: {
      const auto field = static_cast<std::uint32_t>(least + test_support::below(random, most - least + 1));
      return std::bit_cast<float>((bits & 0x807FFFFFU) | field << 23);
    }
  }
}

// Both fast steps against the checked operations: sums with exponents apart
// by 0 to 45 (40 and beyond give way), signs that cancel, whole and near
// cancellations, ties of the store, zeros of either sign, and results at the
// ends of the single range; products of floats of every size. Where a fast
// step gives nothing, the result overflows or lies at or below the smallest
// normal, or an operand is not normal, or (a sum) the exponents lie 40 apart.
TEST(WorkingFastPaths, SumsAndProductsOfFloatsStoredAtOnceAreTheCheckedOnes) {
  test_support::Random random{77};
  const auto expect_step = [](bool fast, float got, const std::optional<std::uint32_t>& general, bool may_give_way) {
    if (fast) {
      ASSERT_TRUE(general.has_value());
      EXPECT_EQ(std::bit_cast<std::uint32_t>(got), *general);
    } else {
      EXPECT_TRUE(may_give_way || !general ||
                  std::abs(std::bit_cast<float>(*general)) <= std::numeric_limits<float>::min());
    }
  };
  std::size_t sums_at_once = 0;
  for (int i = 0; i < 300000; ++i) {
    const float a = draw_float(random, 1, 254);
    // Mostly near a's exponent, so that the sums cancel and tie.
    const auto a_field = static_cast<int>((std::bit_cast<std::uint32_t>(a) >> 23) & 0xFF);
    float b = draw_float(random, std::max(1, a_field - 45), std::min(254, a_field + 2));
    if (test_support::below(random, 8) == 0) b = -a;
    if (test_support::below(random, 8) == 0) b = std::bit_cast<float>(std::bit_cast<std::uint32_t>(-a) ^ 1U);
    SCOPED_TRACE(testing::Message() << std::hexfloat << a << " " << b);
    const bool normal = console::is_normal(a) && console::is_normal(b);
    const auto gap = std::abs(a_field - static_cast<int>((std::bit_cast<std::uint32_t>(b) >> 23) & 0xFF));
    float sum = 0.0F;
    const bool sum_at_once = console::store_sum_in_range(a, b, sum);
    sums_at_once += sum_at_once ? 1U : 0U;
    expect_step(sum_at_once, sum, general_stored(console::checked_add(a, b)), !normal || gap >= 40);
    float product = 0.0F;
    const bool product_at_once = console::store_product_in_range(a, b, product);
    expect_step(product_at_once, product, general_stored(console::checked_multiply(a, b)), !normal);
  }
  EXPECT_GT(sums_at_once, 150000U);
  // A zero beside a normal float, either side, either sign; a whole cancellation is +0.
  for (const float zero : {0.0F, -0.0F}) {
    for (const float x : {1.5F, -3.25F, std::numeric_limits<float>::min(), std::numeric_limits<float>::max()}) {
      float sum = 0.0F;
      ASSERT_TRUE(console::store_sum_in_range(x, zero, sum));
      EXPECT_EQ(std::bit_cast<std::uint32_t>(sum), std::bit_cast<std::uint32_t>(x));
      ASSERT_TRUE(console::store_sum_in_range(zero, x, sum));
      EXPECT_EQ(std::bit_cast<std::uint32_t>(sum), std::bit_cast<std::uint32_t>(x));
      ASSERT_TRUE(console::store_sum_in_range(x, -x, sum));
      EXPECT_EQ(std::bit_cast<std::uint32_t>(sum), 0U);
    }
  }
}

// What a program gets from its formulas: the results' bits or the fault.
struct Results {
  std::vector<std::uint32_t> bits;
  std::optional<FaultKind> fault;
  friend bool operator==(const Results&, const Results&) = default;
};

Results results_of(const std::vector<float>& values) {
  Results results;
  for (const float value : values) results.bits.push_back(std::bit_cast<std::uint32_t>(value));
  return results;
}

template <class Compute>
Results caught(Compute&& compute) {
  try {
    return results_of(compute());
  } catch (const console::ArithmeticFault& fault) {
    return {{}, fault.kind};
  }
}

// The formulas step by step in the operations, which check every operand.
std::vector<float> game_weight_steps(float velocity, float weight) {
  using console::multiply;
  const working v = velocity;
  const working w = weight;
  const auto optimum = [&](float factor) {
    const working t = multiply(multiply(multiply(v, v), v), factor);
    const working u = multiply(w, w);
    return console::store_single(multiply(t, u));
  };
  const float varment = optimum(game_weight::varment_factor);
  const float large_game = optimum(game_weight::large_game_factor);
  const working t = multiply(multiply(v, v), w);
  const float energy = console::store_single(console::divide(t, working(game_weight::energy_divisor)));
  return {varment, large_game, energy};
}

std::vector<float> powder_steps(float powder_weight, float powder_cost, float charge_weight) {
  const float count = console::store_single(
      console::divide(console::multiply(powder_weight, powder_charge::grains_per_pound), charge_weight));
  return {count, console::store_single(console::divide(powder_cost, count))};
}

// Entries at the edges of the fast steps: zero, subnormal, the smallest and
// largest normal, infinite and NaN; results beyond single precision and
// below it.
const std::vector<float> edge_entries = {0.0F,
                                         -0.0F,
                                         0x1p-149F,
                                         0x1.fffffcp-127F,
                                         std::numeric_limits<float>::min(),
                                         1.0F,
                                         -3000.0F,
                                         150.0F,
                                         1e-10F,
                                         1e12F,
                                         std::numeric_limits<float>::max(),
                                         std::numeric_limits<float>::infinity(),
                                         std::numeric_limits<float>::quiet_NaN()};

TEST(WorkingFastPaths, GameWeightOfEdgeEntriesIsThatOfItsSteps) {
  for (const float velocity : edge_entries) {
    for (const float weight : edge_entries) {
      SCOPED_TRACE(testing::Message() << velocity << " fps, " << weight << " gr");
      const Results fast = caught([&] {
        const game_weight::GameWeightResult r = game_weight::compute_game_weight({weight, velocity});
        return std::vector<float>{r.varment, r.large_game, r.energy};
      });
      EXPECT_EQ(fast, caught([&] { return game_weight_steps(velocity, weight); }));
    }
  }
}

TEST(WorkingFastPaths, PowderOfEdgeEntriesIsThatOfItsSteps) {
  for (const float powder_weight : edge_entries) {
    for (const float powder_cost : {0.0F, 0x1p-149F, 29.0F, std::numeric_limits<float>::max()}) {
      for (const float charge_weight : edge_entries) {
        SCOPED_TRACE(testing::Message() << powder_weight << " lb, " << powder_cost << ", " << charge_weight << " gr");
        const Results fast = caught([&] {
          const powder_charge::PowderResult r =
              powder_charge::compute_powder({powder_weight, powder_cost, charge_weight});
          return std::vector<float>{r.count, r.cost_per_bullet};
        });
        EXPECT_EQ(fast, caught([&] { return powder_steps(powder_weight, powder_cost, charge_weight); }));
      }
    }
  }
}

}  // namespace
