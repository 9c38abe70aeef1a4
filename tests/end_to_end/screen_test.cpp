// SPDX-License-Identifier: MIT
// The 80x25 screen as a terminal emulator (tmux) renders it: every row of
// the introduction and of a finished pass, in its columns; an entry row
// another program wrote over, drawn again by Ctrl-L.

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <string>
#include <string_view>

#include "support/screen_fixture.hpp"

namespace {

using test_support::OnScreen;
using test_support::Screen;
using test_support::screen_of;

// Each element's index is its row on the screen counted from 0, so the two empty strings in front
// matter: the key prompt is element 16, the row the tests wait for.
const Screen game_weight_introduction = screen_of({
    "",
    "",
    "              This program determines the Optimum Game Weight",
    "        for specific bullet type, bullet weight, and bullet velocity.",
    "       This program is derived from the formula given in the Lyman",
    "     47th Edition Reloading Handbook.  This is only a guide and should",
    "       NOT be used exclusively to determine the bullets you use for",
    "                          ANY specific game.",
    "",
    "     The Author of this progam assumes NO liability for any damages",
    "                      resulting from its use.",
    "",
    "                     Reloading Calculators, by the Reloader's Bench team",
    "                            Written for hand loaders",
    "",
    "",
    "                   Please press any key to continue...",
});

// What 150 grains at 3000 feet per second must leave on the screen. The large game figure is
// weight squared times velocity cubed times 1.5e-12: 22500 x 2.7e10 x 1.5e-12 = 911.25, and the
// varment figure is a third of it, 303.75. A test that compares with this screen has to end with
// those two entries and an n.
const Screen game_weight_finished_pass = screen_of({
    "",
    "",
    "              Varment bullets are hollow points or other",
    "             types that fragment readily to prevent over",
    "                    penetration on small game.",
    "",
    "       Large game bullets are solid or full metal jacket types",
    "     designed to give the maximum penetration needed for large game.",
    "",
    "      Enter the weight of the bullet in grains: 150",
    "  Enter the bullet velocity in feet per second: 3000",
    "",
    "==========================================================================",
    "   Optimum Game weight for a varment bullet is  303.75 pounds.",
    "Optimum Game weight for a large game bullet is  911.25 pounds.",
    "==========================================================================",
    " The Kinetic energy for either bullet is 2999.13 footpounds.",
    "",
    "       Would you like to do another (y or n)? n",
    "",
    "                     Reloading Calculators, by the Reloader's Bench team",
    "                            Written for hand loaders",
});

TEST_F(OnScreen, GameWeightIntroductionAndAFinishedPass) {
  start(GAME_WEIGHT_PATH);
  // Row 16 is the lowest row of the introduction, so waiting for it gives the rows above time to
  // be drawn before the whole screen is compared.
  EXPECT_EQ(screen_when(16, game_weight_introduction[16]), game_weight_introduction);
  press("q");
  // Row 2 held the introduction's first line until the key; finding the bullet text there shows
  // that the new page replaced it.
  EXPECT_EQ(screen_when(9, "      Enter the weight of the bullet in grains:")[2], game_weight_finished_pass[2]);
  type("150");
  enter();
  type("3000");
  enter();
  // One key answers the question, with no Enter after it, and its echo is part of the expected row
  // 18.
  press("n");
  const Screen finished = screen_when(21, game_weight_finished_pass[21]);
  EXPECT_EQ(finished, game_weight_finished_pass);
  // Both game weights stand in column 49, under the entries.
  EXPECT_EQ(finished[9].find("150"), 48U);
  // find counts from 0, so 48 is column 49. The prompts differ in length, but their indents bring
  // both colons to index 46 and both values to 48.
  EXPECT_EQ(finished[10].find("3000"), 48U);
  EXPECT_EQ(finished[13].find("303.75"), 48U);
  EXPECT_EQ(finished[14].find("911.25"), 48U);
}

TEST_F(OnScreen, EditedEntryShowsAndCountsAsItsFinalText) {
  start(GAME_WEIGHT_PATH);
  screen_when(16, game_weight_introduction[16]);
  press("q");
  screen_when(9, "      Enter the weight of the bullet in grains:");
  // 50, two steps left, a 1 in front, then a mistake taken back.
  type("50");
  keys("Left Left");
  type("1");
  // At this point the entry reads 150 with the cursor behind the 1. End moves it behind the 0, the
  // 9 makes 1509 and the backspace brings back 150.
  keys("End");
  type("9");
  keys("BSpace");
  enter();
  type("3000");
  enter();
  press("n");
  // The whole screen is compared, so the edited text must both show as 150 on row 9 and be
  // calculated as 150 in the results.
  EXPECT_EQ(screen_when(21, game_weight_finished_pass[21]), game_weight_finished_pass);
}

// Another program writing over the entry row: its bytes straight to the
// window's terminal, as a background job or a write(1) message would.
TEST_F(OnScreen, ControlLDrawsAgainTheRowAnotherProgramWroteOver) {
  // Under wine the console's own line mode edits an entry: Ctrl-L is the program's editor's key.
  if (std::string_view(GAME_WEIGHT_PATH).ends_with(".exe")) GTEST_SKIP() << "the console's line mode edits the entry";
  start(GAME_WEIGHT_PATH);
  screen_when(16, game_weight_introduction[16]);
  press("q");
  const std::string prompt = "      Enter the weight of the bullet in grains: ";
  type("15");
  // The echo of 15 has to be on the screen before the foreign bytes are sent; arriving later, it
  // would land behind them and spoil the row expected below.
  screen_when(9, prompt + "15");
  // The carriage return starts the text at the left edge of the entry row. It is 32 characters
  // long and the prompt with 15 takes 50, so ESC [K clears the rest of the row.
  const std::string_view scribble = "\r*** another program was here ***\x1b[K";
  // O_NOCTTY keeps the test process from taking the window's terminal as its own controlling
  // terminal.
  const int tty = ::open(session.tty.c_str(), O_WRONLY | O_NOCTTY);
  ASSERT_GE(tty, 0) << session.tty;
  // A short write counts as a failure too. The result is kept until after the close because a
  // failed ASSERT returns from the test at once and would leave the descriptor open.
  const bool written = ::write(tty, scribble.data(), scribble.size()) == static_cast<ssize_t>(scribble.size());
  ::close(tty);
  ASSERT_TRUE(written);
  // The damage must be seen first: otherwise the check after Ctrl-L could pass on a row that was
  // never overwritten.
  ASSERT_EQ(screen_when(9, "*** another program was here ***")[9], "*** another program was here ***");
  keys("C-l");
  EXPECT_EQ(screen_when(9, prompt + "15")[9], prompt + "15");
  // The cursor after the line, where the next key goes; the entry is the whole line.
  EXPECT_EQ(tmux("display-message -p -t calc '#{cursor_x} #{cursor_y}'"), std::to_string(prompt.size() + 2) + " 9\n");
  // The 0 completes 15 to 150, so the final screen matches only if the entry's text came through
  // the overwriting and the redraw unchanged.
  type("0");
  enter();
  type("3000");
  enter();
  press("n");
  EXPECT_EQ(screen_when(21, game_weight_finished_pass[21]), game_weight_finished_pass);
}

// A pound is 7000 grains: 7000 / 45 gives 155.56 bullets, and 25 / 155.56 gives 0.161 for each.
// The introduction stays above the entries in this first pass, which puts the first prompt on row
// 12.
const Screen powder_first_pass = screen_of({
    "",
    "",
    "         This program determimes the number of bullets you can",
    "             load and the cost per bullet from a specified",
    "                  amount of powder and charge weight.",
    "",
    "                     Reloading Calculators, by the Reloader's Bench team",
    "                            Written for hand loaders",
    "",
    "                   Please press any key to continue...",
    "",
    "",
    "        Enter the weight of the powder in pounds: 1",
    "                Enter the the cost of the powder: 25",
    "    Enter the the weight of the charge in grains: 45",
    "",
    "==========================================================================",
    "         The number of bullets you can load is  155.56.",
    "                 The powder cost per bullet is $ 0.161.",
    "==========================================================================",
    "",
    "       Would you like to do another (y or n)?",
});

TEST_F(OnScreen, PowderChargeFirstPassBelowTheIntroductionThenAClearedScreen) {
  start(POWDER_CHARGE_PATH);
  screen_when(9, powder_first_pass[9]);
  press("x");
  screen_when(12, "        Enter the weight of the powder in pounds:");
  for (const char* entry : {"1", "25", "45"}) {
    type(entry);
    enter();
  }
  const Screen first = screen_when(21, powder_first_pass[21]);
  EXPECT_EQ(first, powder_first_pass);
  for (const std::size_t row : {12U, 13U, 14U}) {
    SCOPED_TRACE(row);
    // The colons stand at index 48, so the search starts just behind them, and 50 means exactly
    // one space before each value.
    EXPECT_EQ(first[row].find_first_not_of(' ', 49), 50U);
  }

  press("y");
  const Screen second = screen_when(2, "        Enter the weight of the powder in pounds:");
  // The first prompt moves up from row 12 to row 2, and comparing the full screen shows that
  // neither the introduction nor the first results are left.
  EXPECT_EQ(second, screen_of({"", "", "        Enter the weight of the powder in pounds:"}));
}

}  // namespace
