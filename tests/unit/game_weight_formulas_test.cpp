// SPDX-License-Identifier: MIT
#include "game_weight/formulas.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/fault_of.hpp"
#include "support/format_fixed.hpp"

namespace {

using console::FaultKind;
using test_support::fault_of;

using game_weight::compute_game_weight;
using game_weight::GameWeightResult;

// Runs compute_game_weight and kinetic_energy on fixed loads and compares what they return with
// known figures. The table checks results as text with two decimals. The tests after it compare
// floats exactly, because rounding in the factors and in the final store would be hidden by two
// decimals. The last ones go past the range of single precision at both ends: tiny results become
// zero, and huge ones raise an overflow fault that fault_of turns into a value to compare.
struct GameWeightCase {
  float weight;
  float velocity;
  std::string varment;
  std::string large_game;
  std::string energy;
};

// GoogleTest finds this by its name and parameter types, and names a failing case by its load.
void PrintTo(const GameWeightCase& c, std::ostream* out) { *out << c.weight << " gr at " << c.velocity << " fps"; }

class GameWeight : public testing::TestWithParam<GameWeightCase> {};

TEST_P(GameWeight, ShowsTheResultsWithTwoDecimals) {
  const GameWeightCase& expected = GetParam();
  const GameWeightResult result = compute_game_weight({expected.weight, expected.velocity});
  EXPECT_EQ(test_support::format_fixed(result.varment, 2), expected.varment);
  EXPECT_EQ(test_support::format_fixed(result.large_game, 2), expected.large_game);
  EXPECT_EQ(test_support::format_fixed(result.energy, 2), expected.energy);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, GameWeight, testing::Values(
    GameWeightCase{150, 3000, "303.75", "911.25", "2999.13"},
    GameWeightCase{55, 3200, "49.56", "148.68", "1251.19"},
    GameWeightCase{180, 2700, "318.86", "956.59", "2915.16"},
    GameWeightCase{40, 3500, "34.30", "102.90", "1088.57"},
    GameWeightCase{1, 1, "0.00", "0.00", "0.00"},
    GameWeightCase{0, 3000, "0.00", "0.00", "0.00"},
    GameWeightCase{-150, 3000, "303.75", "911.25", "-2999.13"},
    GameWeightCase{150, -3000, "-303.75", "-911.25", "2999.13"},
    // Exactly 703.125 and 2109.375 in single precision: halfway, to the even digit.
    GameWeightCase{300, 2500, "703.12", "2109.38", "4165.46"}));
// clang-format on

TEST(GameWeightExact, HalfwayCaseIsExactInSinglePrecision) {
  const GameWeightResult result = compute_game_weight({300, 2500});
  // 300² × 2500³ is 1.40625e15, and 5e-13 of that is 703.125. Were the stored float a neighbour of
  // it, the table's 703.12 would no longer test a tie.
  EXPECT_EQ(result.varment, 703.125F);
  EXPECT_EQ(result.large_game, 2109.375F);
}

TEST(GameWeightExact, FactorsTakePartWithTheirSinglePrecisionValues) {
  // 1 gr at 100 fps: 1e6 times the factor. The float 1.5e-12 gives
  // 1.49999994e-06; the double 1.5e-12 would give 1.50000005e-06.
  const GameWeightResult result = compute_game_weight({1, 100});
  EXPECT_EQ(result.large_game, 1.49999994e-06F);
  // Shows that the check above can tell the two factors apart: the double one lands on another
  // float.
  EXPECT_NE(result.large_game, console::store_single(console::multiply(1e6, 1.5e-12)));
  EXPECT_EQ(compute_game_weight({1, 106}).varment, 5.9550797e-07F);
}

TEST(GameWeightExact, EnergyDividesByTheDoubleConstant) {
  const console::working exact = console::divide(console::multiply(9e6, 150.0), 450130.33);
  // Velocity comes first here and weight second, the reverse of compute_game_weight's braces; 9e6
  // is 3000 squared.
  EXPECT_EQ(game_weight::kinetic_energy(3000, 150), console::store_single(exact));
}

TEST(GameWeightExact, ResultsTooSmallForSinglePrecisionAreZero) {
  const GameWeightResult result = compute_game_weight({1e-20F, 1e-10F});
  EXPECT_EQ(result.varment, 0.0F);
  EXPECT_EQ(result.large_game, 0.0F);
  EXPECT_EQ(result.energy, 0.0F);
  // -0.0F compares equal to 0.0F, so only the sign bit shows that a negative velocity keeps its
  // sign.
  EXPECT_TRUE(std::signbit(compute_game_weight({1e-20F, -1e-10F}).varment));
}

TEST(GameWeightFault, VarmentOverflowStopsFirst) {
  // The energy here, about 2.2e26, would fit a float; the varment weight, about 5e39, does not.
  EXPECT_EQ(fault_of([&] { compute_game_weight({1e8F, 1e12F}); }), FaultKind::overflow);
}

TEST(GameWeightFault, EnergyOverflowsAtItsStore) {
  // v² × w ÷ 450130.33 is about 2e64: far beyond single precision.
  EXPECT_EQ(fault_of([&] { game_weight::kinetic_energy(1e20F, 1e30F); }), FaultKind::overflow);
}

}  // namespace
