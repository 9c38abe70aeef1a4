// SPDX-License-Identifier: MIT
#include "powder_charge/formulas.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

#include "support/fault_of.hpp"
#include "support/format_fixed.hpp"

namespace {

using console::FaultKind;
using test_support::fault_of;

using powder_charge::compute_powder;
using powder_charge::PowderResult;

struct PowderCase {
  float powder_weight;
  float powder_cost;
  float charge_weight;
  std::string count;
  std::string cost_per_bullet;
};

void PrintTo(const PowderCase& c, std::ostream* out) {
  *out << c.powder_weight << " lb, " << c.powder_cost << ", " << c.charge_weight << " gr";
}

class Powder : public testing::TestWithParam<PowderCase> {};

TEST_P(Powder, ShowsCountAndCost) {
  const PowderCase& expected = GetParam();
  const PowderResult result = compute_powder({expected.powder_weight, expected.powder_cost, expected.charge_weight});
  EXPECT_EQ(test_support::format_fixed(result.count, 2), expected.count);
  EXPECT_EQ(test_support::format_fixed(result.cost_per_bullet, 3), expected.cost_per_bullet);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, Powder, testing::Values(
    PowderCase{1, 25, 45, "155.56", "0.161"},
    PowderCase{1, 20, 45, "155.56", "0.129"},
    PowderCase{8, 150, 42.5F, "1317.65", "0.114"},
    PowderCase{1, 18.99F, 5, "1400.00", "0.014"},
    PowderCase{0.5F, 12, 4.2F, "833.33", "0.014"},
    PowderCase{1, 1, 7000, "1.00", "1.000"},
    PowderCase{2, 0, 10, "1400.00", "0.000"},
    // Negative entries: the signs follow the divisions.
    PowderCase{-1, 25, 45, "-155.56", "-0.161"},
    PowderCase{1, -25, 45, "155.56", "-0.161"},
    PowderCase{1, 25, -45, "-155.56", "-0.161"},
    PowderCase{-1, -25, -45, "155.56", "-0.161"}));
// clang-format on

TEST(PowderCost, DividesByTheStoredCount) {
  // 0.25 lb at 1.5 gr loads 1166.666… bullets, stored as 1166.66663. The
  // cost of 5.25 divided by that shows 0.005; by the unrounded quotient it
  // would be 0.0044999998 and show 0.004.
  const PowderResult result = compute_powder({0.25F, 5.25F, 1.5F});
  EXPECT_EQ(result.count, 1166.66663F);
  EXPECT_EQ(test_support::format_fixed(result.cost_per_bullet, 3), "0.005");
  const console::working unrounded = console::divide(console::multiply(0.25, 7000.0), 1.5);
  EXPECT_EQ(test_support::format_fixed(console::store_single(console::divide(5.25, unrounded)), 3), "0.004");
}

TEST(PowderCost, IsZeroForAFreeSupply) { EXPECT_EQ(powder_charge::cost_per_bullet(0, 1400), 0.0F); }

TEST(PowderFault, ChargeWeightZero) {
  EXPECT_EQ(fault_of([&] { compute_powder({1, 25, 0}); }), FaultKind::divide_by_zero);
  EXPECT_EQ(fault_of([&] { compute_powder({0, 25, 0}); }), FaultKind::domain);
  EXPECT_EQ(fault_of([&] { compute_powder({0, 0, 0}); }), FaultKind::domain);
}

TEST(PowderFault, PowderWeightZeroStopsInTheCost) {
  EXPECT_EQ(powder_charge::bullet_count(0, 45), 0.0F);
  EXPECT_EQ(fault_of([&] { compute_powder({0, 25, 45}); }), FaultKind::divide_by_zero);
  EXPECT_EQ(fault_of([&] { compute_powder({0, 0, 45}); }), FaultKind::domain);
}

TEST(PowderFault, CountTooSmallForSinglePrecisionBecomesZero) {
  // The count underflows silently to zero, then the cost divides by it.
  EXPECT_EQ(powder_charge::bullet_count(1e-30F, 1e30F), 0.0F);
  EXPECT_EQ(fault_of([&] { compute_powder({1e-30F, 25, 1e30F}); }), FaultKind::divide_by_zero);
}

TEST(PowderFault, OverflowAtTheStore) {
  // 1e38 lb is 7e41 grains: the count overflows before the cost is computed.
  EXPECT_EQ(fault_of([&] { compute_powder({1e38F, 0, 1}); }), FaultKind::overflow);
  // A tiny count makes the cost overflow instead.
  EXPECT_EQ(fault_of([&] { compute_powder({1e-38F, 1e30F, 1}); }), FaultKind::overflow);
}

// N × a float, N a whole number up to 2^24, is exact in double (48 bits
// at most), so rounding that product to float is the one rounding of the
// working product: an independent reference for the cost of a box.
TEST(CostOfABox, IsNTimesTheUnroundedCostRoundedOnce) {
  const powder_charge::PowderResult result = powder_charge::compute_powder({1.0F, 25.0F, 45.0F});
  const powder_charge::RoundCosts costs{0.25F, 0.05F, 0.5F, 5.0F};
  const float round = powder_charge::cost_per_round(result.cost_per_bullet, costs);
  for (const std::uint32_t count : {1U, 20U, 50U, 100U, 1000U, 16'777'216U}) {
    for (const float each : {result.cost_per_bullet, round, 0.1F, 3.3333333F}) {
      const auto expected = static_cast<float>(static_cast<double>(count) * static_cast<double>(each));
      EXPECT_EQ(powder_charge::cost_of(count, each), expected) << count << " × " << each;
    }
  }
  // 50 rounds from the unrounded 0.1607..., not from the 0.161 shown.
  EXPECT_EQ(test_support::format_fixed(powder_charge::cost_of(50, result.cost_per_bullet), 2), "8.04");
}

TEST(CostOfABox, OverflowAtTheStore) {
  EXPECT_EQ(fault_of([] { powder_charge::cost_of(16'777'216U, 3e38F); }), FaultKind::overflow);
}

// The powder of N rounds, N × the charge, rounded once as for the cost of a
// box: of a normal charge, a zero, a subnormal and one that overflows.
TEST(PowderOfRounds, IsNTimesTheChargeRoundedOnce) {
  for (const std::uint32_t rounds : {1U, 7U, 50U, 1000U, 16'777'216U}) {
    for (const float charge : {45.0F, 2.916F, 0.0F, -0.0F, 1e-40F, 1e-30F, 24.3F}) {
      const auto expected = static_cast<float>(static_cast<double>(rounds) * static_cast<double>(charge));
      EXPECT_EQ(std::bit_cast<std::uint32_t>(powder_charge::powder_of(rounds, charge)),
                std::bit_cast<std::uint32_t>(expected))
          << rounds << " × " << charge;
    }
  }
  EXPECT_EQ(fault_of([] { powder_charge::powder_of(16'777'216U, 3e38F); }), FaultKind::overflow);
}

}  // namespace
