// SPDX-License-Identifier: MIT
// The conversation in metric units on the 80x25 screen tmux renders: the
// same screens as the imperial one, with metric prompts whose colons stand
// in the imperial ones' column, and the metric result block, the same as
// the one load of the command line writes.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/run_program.hpp"
#include "support/screen_fixture.hpp"

namespace {

using test_support::OnScreen;
using test_support::Screen;

// The lines of the text block the program writes for one load.
std::vector<std::string> block_of(const std::string& command) {
  std::istringstream text(test_support::run_program(command, "").out);
  std::vector<std::string> lines;
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  return lines;
}

TEST_F(OnScreen, GameWeightInMetric) {
  start(std::string(GAME_WEIGHT_PATH) + " --units=metric");
  screen_when(16, "                   Please press any key to continue...");
  press("q");
  const Screen asked = screen_when(9, "       Enter the weight of the bullet in grams:");
  EXPECT_EQ(asked[2], "              Varment bullets are hollow points or other");
  type("9.72");
  enter();
  screen_when(10, "Enter the bullet velocity in metres per second:");
  type("914");
  enter();
  const Screen answered = screen_when(18, "       Would you like to do another (y or n)?");
  EXPECT_EQ(answered[9], "       Enter the weight of the bullet in grams: 9.72");
  EXPECT_EQ(answered[10], "Enter the bullet velocity in metres per second: 914");
  const std::vector<std::string> block = block_of(std::string(GAME_WEIGHT_PATH) + " --units=metric 9.72 914");
  ASSERT_EQ(block.size(), 5U);
  for (std::size_t i = 0; i < block.size(); ++i) EXPECT_EQ(answered[12 + i], block[i]) << i;
  EXPECT_NE(block[1].find(" kilograms."), std::string::npos);
  EXPECT_NE(block[4].find(" joules."), std::string::npos);
  // The same keys: y goes round on a cleared screen.
  press("y");
  const Screen again = screen_when(9, "       Enter the weight of the bullet in grams:");
  EXPECT_EQ(again[12], "");
}

TEST_F(OnScreen, PowderChargeInMetric) {
  start(std::string(POWDER_CHARGE_PATH) + " --units=metric");
  screen_when(9, "                   Please press any key to continue...");
  press("x");
  screen_when(12, "     Enter the weight of the powder in kilograms:");
  for (const char* entry : {"0.5", "25", "3"}) {
    type(entry);
    enter();
  }
  const Screen answered = screen_when(21, "       Would you like to do another (y or n)?");
  EXPECT_EQ(answered[12], "     Enter the weight of the powder in kilograms: 0.5");
  EXPECT_EQ(answered[13], "                Enter the the cost of the powder: 25");
  EXPECT_EQ(answered[14], "     Enter the the weight of the charge in grams: 3");
  const std::vector<std::string> block = block_of(std::string(POWDER_CHARGE_PATH) + " --units=metric 0.5 25 3");
  ASSERT_EQ(block.size(), 4U);
  for (std::size_t i = 0; i < block.size(); ++i) EXPECT_EQ(answered[16 + i], block[i]) << i;
  // The same keys: y goes round on a cleared screen, in metric still.
  press("y");
  EXPECT_EQ(screen_when(2, "     Enter the weight of the powder in kilograms:")[3], "");
}

}  // namespace
