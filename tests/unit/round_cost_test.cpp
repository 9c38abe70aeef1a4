// SPDX-License-Identifier: MIT
// The cost of a round (powder_charge --bullet, --primer, --case,
// --reloads): each step stored in single precision, and half-way cases
// rounded to even as the x87 unit rounds them, step by step.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "powder_charge/formulas.hpp"
#include "support/format_fixed.hpp"
#include "support/working_draws.hpp"
#include "support/x87_reference.hpp"

namespace {

using powder_charge::cost_per_round;
using powder_charge::RoundCosts;

TEST(RoundCost, AHalfWayCaseOfTheThreeDecimals) {
  // 11 lb at 39.9 for 55 gr charges: 0.0285 a bullet; with 0.27, 0.06 and a
  // case of 0.77 loaded 7 times, 0.4685 in decimals, stored as 0.468500018.
  const float cost = powder_charge::compute_powder({11, 39.9F, 55}).cost_per_bullet;
  const float round = cost_per_round(cost, {0.27F, 0.06F, 0.77F, 7});
  EXPECT_EQ(round, 0.468500018F);
  EXPECT_EQ(test_support::format_fixed(round, 3), "0.469");
}

TEST(RoundCost, EachSumTiesToEven) {
  const float half_ulp_of_one = std::ldexp(1.0F, -24);
  const float above_one = std::nextafter(1.0F, 2.0F);
  // 1 + 2^-24 lies half-way between 1 and the float above: the even one is 1.
  EXPECT_EQ(cost_per_round(1.0F, {half_ulp_of_one, 0, 0, 1}), 1.0F);
  // From the float above 1 the even neighbour is the next one up.
  EXPECT_EQ(cost_per_round(above_one, {half_ulp_of_one, 0, 0, 1}), std::nextafter(above_one, 2.0F));
  // The same at the primer's step and at the case's share, each after a stored sum.
  EXPECT_EQ(cost_per_round(1.0F, {0, half_ulp_of_one, 0, 1}), 1.0F);
  EXPECT_EQ(cost_per_round(above_one, {0, 0, half_ulp_of_one, 1}), std::nextafter(above_one, 2.0F));
  // Two ties in a row, each stored: 1 + 2^-24 is 1, and 1 again + 2^-24 is 1;
  // held unstored, 1 + 2^-23 would be the float above.
  EXPECT_EQ(cost_per_round(1.0F, {half_ulp_of_one, half_ulp_of_one, 0, 1}), 1.0F);
}

#if HAVE_X87_REFERENCE
using test_support::Random;

float x87_stored(long double value) { return test_support::x87_store_single(value).value; }

// The steps of the cost of a round on the unit.
float x87_cost_per_round(float cost, const RoundCosts& costs) {
  float total = x87_stored(static_cast<long double>(cost) + costs.bullet);
  total = x87_stored(static_cast<long double>(total) + costs.primer);
  const float share = x87_stored(static_cast<long double>(costs.case_cost) / costs.reloads);
  return x87_stored(static_cast<long double>(total) + share);
}

// A cost of the size a hand loader pays, from 2^-10 to 2^6, either sign.
float draw_cost(Random& random) {
  const auto bits = static_cast<std::uint32_t>(test_support::next(random));
  const auto field = static_cast<std::uint32_t>(117 + test_support::below(random, 16)) << 23;
  return std::bit_cast<float>((bits & 0x807FFFFFU) | field);
}

// Mostly a value that puts the exact sum with `total` half-way between two
// floats (an odd number of half units in the last place of `total`), else
// any cost.
float draw_addend(Random& random, float total) {
  if (test_support::below(random, 4) == 0 || total == 0) return draw_cost(random);
  const float ulp = std::nextafter(std::fabs(total), std::numeric_limits<float>::infinity()) - std::fabs(total);
  const auto odd = static_cast<float>(2 * test_support::below(random, 4) + 1);
  return (test_support::below(random, 2) == 0 ? 0.5F : -0.5F) * ulp * odd;
}

TEST(RoundCost, MatchesTheX87UnitStepByStepAtTies) {
  Random random{21};
  for (int draw = 0; draw < 200'000; ++draw) {
    RoundCosts costs;
    const float cost = draw_cost(random);
    costs.bullet = draw_addend(random, cost);
    costs.primer = draw_addend(random, x87_stored(static_cast<long double>(cost) + costs.bullet));
    // One load a case now and then, so that its share is the case itself and can tie too.
    costs.reloads = static_cast<float>(test_support::below(random, 2) == 0 ? 1 : 1 + test_support::below(random, 50));
    const float before_case =
        x87_stored(static_cast<long double>(x87_stored(static_cast<long double>(cost) + costs.bullet)) + costs.primer);
    costs.case_cost = costs.reloads == 1 ? draw_addend(random, before_case) : draw_cost(random);
    const float expected = x87_cost_per_round(cost, costs);
    const float got = cost_per_round(cost, costs);
    ASSERT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(expected))
        << "draw " << draw << ": " << cost << " + " << costs.bullet << " + " << costs.primer << " + " << costs.case_cost
        << " / " << costs.reloads << " gives " << got << ", the unit " << expected;
  }
}
#endif

}  // namespace
