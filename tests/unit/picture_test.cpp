// SPDX-License-Identifier: MIT
// The pictures' arithmetic: ticks at round numbers, a value's place on an
// axis, the tick labels; and the limits' words: a header's unit, a range
// column known by its name, the closing line for each way the rows go.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "console/command_line/limits.hpp"
#include "console/command_line/picture.hpp"
#include "game_weight/columns.hpp"

namespace {

TEST(RoundTicks, StepsOfOneTwoOrFiveAroundTheValues) {
  struct Case {
    double low, high;
    std::size_t wanted;
    double first, step;
    std::size_t count;
    int decimals;
  };
  for (const Case& c : std::vector<Case>{
           {0, 600, 6, 0, 100, 7, 0},
           {0, 2650.03, 6, 0, 500, 7, 0},
           {816.17, 2650.03, 4, 500, 500, 6, 0},
           {0, 1, 4, 0, 0.5, 3, 1},
           {0.013, 0.087, 5, 0, 0.02, 6, 2},
           {-87.4, -1.5, 4, -100, 50, 3, 0},
           {3000, 3000, 4, 2000, 500, 5, 0},  // one value: a power of ten below its size about it
           {0, 0, 4, -1, 0.5, 5, 1},
           {0, 0.0001, 2, 0, 0.00005, 3, 3},  // the labels' decimals stop at three
       }) {
    SCOPED_TRACE(std::to_string(c.low) + " to " + std::to_string(c.high));
    const console::Ticks ticks = console::round_ticks(c.low, c.high, c.wanted);
    EXPECT_DOUBLE_EQ(ticks.first, c.first);
    EXPECT_DOUBLE_EQ(ticks.step, c.step);
    EXPECT_EQ(ticks.count, c.count);
    EXPECT_EQ(ticks.decimals, c.decimals);
    EXPECT_LE(ticks.first, c.low);
    EXPECT_GE(ticks.last(), c.high);
  }
}

TEST(Scaled, AValueAtItsPlaceOnTheAxis) {
  EXPECT_DOUBLE_EQ(console::scaled(0, 0, 600, 70, 370), 70);
  EXPECT_DOUBLE_EQ(console::scaled(600, 0, 600, 70, 370), 370);
  EXPECT_DOUBLE_EQ(console::scaled(150, 0, 600, 70, 370), 145);
  // Upside down, as a screen's rows run.
  EXPECT_DOUBLE_EQ(console::scaled(1000, 0, 3000, 540, 84), 388);
}

TEST(TickLabel, TheTicksDecimalsAndNoNegativeZero) {
  EXPECT_EQ(console::tick_label(500, 0), "500");
  EXPECT_EQ(console::tick_label(0.5, 1), "0.5");
  EXPECT_EQ(console::tick_label(-100, 0), "-100");
  EXPECT_EQ(console::tick_label(-1e-12, 1), "0.0");
}

TEST(RangeColumn, KnownByItsNameAndUnit) {
  for (const auto& [name, range, unit] : std::vector<std::tuple<std::string, bool, std::string>>{
           {"Range (yd)", true, "yd"},
           {"range_m", true, "m"},
           {"Distance [m]", true, "m"},
           {"distance_yd", true, "yd"},
           {"Range (in)", false, "in"},
           {"range", false, ""},
           {"Drop (in)", false, "in"},
           {"Velocity (fps)", false, "fps"},
       }) {
    SCOPED_TRACE(name);
    EXPECT_EQ(console::names_a_range(name), range);
    EXPECT_EQ(console::unit_in_name(name), unit);
  }
}

TEST(ClosingLine, HowFarTheRowsMeetTheLimits) {
  const console::Table& table = game_weight::table_of(console::Units::imperial);
  console::RowLimits limits;
  constexpr std::size_t energy = console::column_named(game_weight::columns, "energy_ftlbf");
  constexpr std::size_t velocity = console::column_named(game_weight::columns, "velocity_fps");
  limits.least[energy] = 1000;
  limits.given[energy] = true;
  const console::XAxis range{console::XSource::kept, 0, "Range (yd)", "yd"};
  struct Case {
    std::vector<std::pair<float, bool>> rows;
    std::string line;
  };
  for (const Case& c : std::vector<Case>{
           {{{0, true}, {100, true}, {200, false}, {300, false}}, "Meets 1000 ft-lbf out to 100 yd; not at 200 yd.\n"},
           {{{0, true}, {100, true}}, "Meets 1000 ft-lbf out to 100 yd, the last row.\n"},
           {{{0, false}, {100, false}}, "Does not meet 1000 ft-lbf at 0 yd or after.\n"},
           // Met again after a row that was not: the farthest that meets, the first after it that does not.
           {{{0, true}, {100, false}, {200, true}, {300, false}}, "Meets 1000 ft-lbf out to 200 yd; not at 300 yd.\n"},
           {{{0, false}, {100, true}}, "Meets 1000 ft-lbf out to 100 yd, the last row.\n"},
           // A row without a number for its x counts for nothing.
           {{{0, true}, {NAN, false}}, "Meets 1000 ft-lbf out to 0 yd, the last row.\n"},
       }) {
    console::Reach reach;
    for (const auto& [x, met] : c.rows) console::note_reach(reach, x, met);
    EXPECT_EQ(console::closing_line(table, limits, range, reach), c.line);
  }
  limits.least[velocity] = 1800;
  limits.given[velocity] = true;
  console::Reach reach;
  console::note_reach(reach, 1, true);
  console::note_reach(reach, 2, false);
  EXPECT_EQ(console::closing_line(table, limits, console::XAxis{}, reach),
            "Meets 1800 fps and 1000 ft-lbf out to row 1; not at row 2.\n");
}

TEST(Limits, ARowMeetsEachLimitGivenAtItOrAbove) {
  const console::Table& table = game_weight::table_of(console::Units::metric);
  console::RowLimits limits;
  constexpr std::size_t varment = console::column_named(game_weight::columns, "ogw_varment_lb");
  constexpr std::size_t game = console::column_named(game_weight::columns, "ogw_large_game_lb");
  constexpr std::size_t energy = console::column_named(game_weight::columns, "energy_ftlbf");
  for (const std::size_t place : {varment, game, energy}) limits.given[place] = true;
  limits.least[varment] = 50;
  limits.least[game] = 150;
  limits.least[energy] = 1400;
  game_weight::Row row = game_weight::row_of({.weight = 9.72F, .velocity = 800}, console::Units::metric);
  EXPECT_TRUE(console::meets_limits(limits, row));
  EXPECT_EQ(console::verdict_line(table, limits, row), "Meets 50 kg varment game, 150 kg game and 1400 J.\n");
  // Exactly at a limit meets it; below it does not.
  limits.least[energy] = row[energy];
  EXPECT_TRUE(console::meets_limits(limits, row));
  limits.least[energy] = std::nextafter(row[energy], 1e9F);
  EXPECT_FALSE(console::meets_limits(limits, row));
  limits.least[energy] = 5000;
  EXPECT_EQ(console::verdict_line(table, limits, row), "Falls short of 5000 J.\n");
}

}  // namespace
