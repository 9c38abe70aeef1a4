// SPDX-License-Identifier: MIT
// Ladders of entries, the aligned table and the cost of a box, end to end:
// the rows of every combination in order and in decimal, faults per row,
// the table's alignment and width, its header again every screenful at a
// terminal and once through a pipe, a million rows in flat memory,
// --per beside the cost of a round, a ladder test's totals (--rounds) and
// what the shelf allows (--cases-on-hand, ...).

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_program.hpp"
#include "support/terminal_session.hpp"

namespace {

using test_support::ProgramRun;
using test_support::run_program;

const std::string game_weight = GAME_WEIGHT_PATH;
const std::string powder_charge = POWDER_CHARGE_PATH;

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// The first `count` comma-separated fields of each line after the header.
std::vector<std::string> leading_fields(const std::string& csv, std::size_t count) {
  std::vector<std::string> rows;
  const std::vector<std::string> lines = lines_of(csv);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::size_t end = 0;
    for (std::size_t field = 0; field < count && end != std::string::npos; ++field) end = lines[i].find(',', end + 1);
    rows.push_back(lines[i].substr(0, end));
  }
  return rows;
}

TEST(CommandLineLadders, StepInDecimalFromTheText) {
  struct Case {
    std::string arguments;
    std::vector<std::string> weights;  // the weight column, in order
  };
  // clang-format off
  for (const Case& c : {
      Case{"0.1:0.5:0.1 3000", {"0.1", "0.2", "0.3", "0.4", "0.5"}},
      Case{"0:1:0.1 3000", {"0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "1"}},
      Case{"40:42:0.5 3000", {"40", "40.5", "41", "41.5", "42"}},
      Case{"1.1:1.13:0.01 3000", {"1.1", "1.11", "1.12", "1.13"}},
      Case{"0.7:0.1:-0.3 3000", {"0.7", "0.4", "0.1"}},
      Case{"1:2:0.3 3000", {"1", "1.3", "1.6", "1.9"}},
      Case{"150,55,180 3000", {"150", "55", "180"}}}) {
    // clang-format on
    SCOPED_TRACE(c.arguments);
    const ProgramRun run = run_program(game_weight + " --format=csv " + c.arguments, "");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.err, "");
    std::vector<std::string> weights = leading_fields(run.out, 1);
    EXPECT_EQ(weights, c.weights);
  }
}

TEST(CommandLineLadders, ValuesWithTheirUnits) {
  // A ladder in units reads as the same ladder in the entries' own units.
  EXPECT_EQ(run_program(game_weight + " --format=csv 150gr:160gr:5gr 2400fps:2800fps:200fps", "").out,
            run_program(game_weight + " --format=csv 150:160:5 2400:2800:200", "").out);
  EXPECT_EQ(run_program(game_weight + " --format=csv 9.72g:10.04g:0.32g 3000", "").out,
            run_program(game_weight + " --format=csv 9.72g,10.04g 3000", "").out);
  const ProgramRun mixed = run_program(game_weight + " 150gr:10g:1gr 3000", "");
  EXPECT_EQ(
      mixed.err,
      "game_weight: the ladder \"150gr:10g:1gr\" for the weight has \"10g\": each part takes the unit of START\n");
  EXPECT_EQ(mixed.exit_code, 2);
  const ProgramRun unknown = run_program(game_weight + " 150gr:160gr:5gr 2400mph:2800mph:100mph", "");
  EXPECT_EQ(unknown.err,
            "game_weight: unknown unit \"mph\" for the velocity: \"2400mph\" (it takes fps, ft/s, mps, m/s)\n");
  EXPECT_EQ(unknown.exit_code, 2);
}

TEST(CommandLineLadders, TextNamesEachBlocksEntries) {
  const ProgramRun text = run_program(game_weight + " --format=text 150 2400,2600", "");
  const std::vector<std::string> lines = lines_of(text.out);
  ASSERT_EQ(lines.size(), 12U) << text.out;
  EXPECT_EQ(lines[0], "weight_gr: 150; velocity_fps: 2400");
  EXPECT_EQ(lines[6], "weight_gr: 150; velocity_fps: 2600");
  // After a batch's kept fields, in the units of the run.
  const ProgramRun batch = run_program(powder_charge + " --batch --format=text --units=metric --charge=3:4:1",
                                       "name,powder,price\nA,1,25\n");
  EXPECT_TRUE(batch.out.starts_with("name: A; powder_kg: 1; price: 25; charge_g: 3\n")) << batch.out;
  // One load's block has no such line.
  EXPECT_TRUE(run_program(game_weight + " 150 2400", "").out.starts_with(std::string(74, '=')));
}

TEST(CommandLineLadders, EveryCombinationWithTheFirstEntrySlowest) {
  const ProgramRun run = run_program(powder_charge + " --format=csv 1:2:1 25 40:41:0.5", "");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(leading_fields(run.out, 3),
            (std::vector<std::string>{"1,25,40", "1,25,40.5", "1,25,41", "2,25,40", "2,25,40.5", "2,25,41"}));
  // Named entries keep the prompts' order, whatever the order of the options.
  const ProgramRun named = run_program(game_weight + " --format=csv --velocity=2400,3200 --weight=150:165:15", "");
  EXPECT_EQ(leading_fields(named.out, 2), (std::vector<std::string>{"150,2400", "150,3200", "165,2400", "165,3200"}));
  // Each row as the one load of the same entries gives it.
  const ProgramRun one = run_program(game_weight + " --format=csv 165 3200", "");
  EXPECT_EQ(lines_of(named.out).back(), lines_of(one.out).back());
}

TEST(CommandLineLadders, AFaultingRowIsNamedAndTheOthersGoOn) {
  const ProgramRun run = run_program(game_weight + " --format=csv 150 3000,1e39,3100", "");
  EXPECT_EQ(leading_fields(run.out, 2), (std::vector<std::string>{"150,3000", "150,3100"}));
  EXPECT_EQ(run.err, "game_weight: velocity 1e39: Floating point error: Overflow.\n");
  EXPECT_EQ(run.exit_code, 3);
  // A fault of the formulas, named by every ladder's value.
  const ProgramRun divide = run_program(powder_charge + " --format=csv 1:2:1 25 45:0:-45", "");
  EXPECT_EQ(leading_fields(divide.out, 3), (std::vector<std::string>{"1,25,45", "2,25,45"}));
  EXPECT_EQ(divide.err,
            "powder_charge: powder 1, charge 0: Floating point error: Divide by 0.\n"
            "powder_charge: powder 2, charge 0: Floating point error: Divide by 0.\n");
  EXPECT_EQ(divide.exit_code, 3);
  // An entry that is not a ladder is named where it overflows alone.
  const ProgramRun single = run_program(game_weight + " --format=csv 1e39 3000,3100", "");
  EXPECT_EQ(single.err,
            "game_weight: weight 1e39, velocity 3000: Floating point error: Overflow.\n"
            "game_weight: weight 1e39, velocity 3100: Floating point error: Overflow.\n");
  EXPECT_EQ(single.exit_code, 3);
}

TEST(CommandLineLadders, AMillionRowsThroughAPipeInFlatMemory) {
  const ProgramRun one = run_program(game_weight + " --format=csv 150 2000:2000:1", "");
  const ProgramRun million = run_program(game_weight + " --format=csv 0.001:1000:0.001 3000", "");
  EXPECT_EQ(one.exit_code, 0);
  EXPECT_EQ(million.exit_code, 0);
  EXPECT_EQ(million.err, "");
  // The header and a row a value, the last exactly STOP.
  EXPECT_EQ(std::count(million.out.begin(), million.out.end(), '\n'), 1'000'001);
  EXPECT_TRUE(lines_of(million.out.substr(million.out.size() - 100)).back().starts_with("1000,3000,"))
      << million.out.substr(million.out.size() - 100);
  // Memory is not timing: a generous margin, far below what a million rows would take.
  EXPECT_LT(million.peak_memory_kib - one.peak_memory_kib, 4 * 1024)
      << one.peak_memory_kib << " KiB for one row, " << million.peak_memory_kib << " KiB for a million";
}

// The places where the cells of a table line end: after each run of
// characters that is followed by two blanks or the line's end.
std::vector<std::size_t> cell_ends(const std::string& line) {
  std::vector<std::size_t> ends;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] != ' ' && (i + 1 == line.size() || line.compare(i + 1, 2, "  ") == 0)) ends.push_back(i + 1);
  }
  return ends;
}

TEST(CommandLineTable, ColumnsRightAlignedUnderTheirNamesWithinEightyColumns) {
  struct Case {
    std::string command;
    bool round_costs;  // beyond 80 columns: the columns of a round's costs
  };
  for (const Case& c :
       {Case{game_weight + " 150,55.5,180 2400:3200:400", false},
        Case{powder_charge + " --per=50 1:8:7 25,150.5 40:46:0.5", false},
        Case{game_weight + " --format=table 150 3000", false}, Case{game_weight + " --units=metric 10 900,950", false},
        Case{powder_charge + " --units=metric 0.5 25 2.9,3", false},
        Case{powder_charge + " --per=20,50,100 --bullet=0.25 --reloads=5 1 25 40:45:5", true}}) {
    SCOPED_TRACE(c.command);
    const ProgramRun run = run_program(c.command, "");
    EXPECT_EQ(run.exit_code, 0);
    const std::vector<std::string> lines = lines_of(run.out);
    ASSERT_GE(lines.size(), 2U);
    const std::vector<std::size_t> header_ends = cell_ends(lines[0]);
    for (const std::string& line : lines) {
      if (!c.round_costs) {
        EXPECT_LE(line.size(), 80U) << line;
      }
      EXPECT_EQ(cell_ends(line), header_ends) << line;
      EXPECT_FALSE(line.ends_with(" ")) << line;
    }
    // Each column as wide as its name or 10 characters, two blanks between.
    std::size_t begin = 0;
    std::istringstream names(lines[0]);
    std::size_t column = 0;
    for (std::string name; names >> name; ++column) {
      begin += std::max<std::size_t>(name.size(), 10);
      EXPECT_EQ(header_ends[column], begin) << name;
      begin += 2;
    }
  }
}

TEST(CommandLineTable, AValueTooWideWidensItsOwnCellOnly) {
  const ProgramRun run = run_program(game_weight + " 150,1e7 3000", "");
  const std::vector<std::string> lines = lines_of(run.out);
  ASSERT_EQ(lines.size(), 3U);
  std::vector<std::size_t> widths;  // of the columns, from the header's names
  std::istringstream names(lines[0]);
  for (std::string name; names >> name;) widths.push_back(std::max<std::size_t>(name.size(), 10));
  // Each cell two blanks after the one before, as wide as its column or its
  // value, whichever is more: so a wide value moves the cells after it by
  // its excess and nothing else.
  for (std::size_t row = 1; row < lines.size(); ++row) {
    std::istringstream values(lines[row]);
    std::size_t end = 0;
    std::size_t column = 0;
    std::string expected;
    for (std::string value; values >> value; ++column) {
      ASSERT_LT(column, widths.size()) << lines[row];
      if (column > 0) expected += "  ";
      expected += std::string(widths[column] > value.size() ? widths[column] - value.size() : 0, ' ') + value;
      end = expected.size();
    }
    EXPECT_EQ(column, widths.size()) << lines[row];
    EXPECT_EQ(lines[row], expected.substr(0, end));
  }
  // The second row's results are too wide for their columns.
  EXPECT_GT(lines[2].size(), lines[0].size()) << lines[2];
  EXPECT_EQ(lines[1].size(), lines[0].size()) << lines[1];
}

TEST(CommandLineTable, OneHeaderThroughAPipe) {
  const ProgramRun run = run_program(game_weight + " 100:200:1 3000", "");
  const std::vector<std::string> lines = lines_of(run.out);
  EXPECT_EQ(lines.size(), 102U);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), lines[0]), 1);
  // A batch takes the table too, its header once.
  const ProgramRun batch = run_program(game_weight + " --batch --format=table", "150 3000\n55 3200\n");
  EXPECT_EQ(batch.out,
            " weight_gr  velocity_fps  ogw_varment_lb  ogw_large_game_lb  energy_ftlbf\n"
            "       150          3000          303.75             911.25       2999.13\n"
            "        55          3200           49.56             148.68       1251.19\n");
  EXPECT_EQ(batch.exit_code, 0);
}

TEST(TableAtTerminal, AKeptCellWiderThanItsColumnIsCut) {
  // The batch in a file of the test's own, removed however the test ends.
  struct File {
    std::string path = testing::TempDir() + "kept_cells_XXXXXX";
    File() { ::close(::mkstemp(path.data())); }
    ~File() { std::remove(path.c_str()); }
  } file;
  std::ofstream(file.path) << "name,weight,velocity\nA long load name,150,3000\n\u00e9t\u00e9,150,3000\n";
  test_support::TerminalSession session =
      test_support::start_on_terminal(game_weight + " --batch --format=table " + file.path, {});
  const int status = test_support::wait_for_exit(session);
  const std::string shown = session.screen_bytes;
  test_support::close_session(session);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  const std::vector<std::string> lines = lines_of(shown);
  ASSERT_EQ(lines.size(), 3U) << shown;
  // Ten columns, the last an ellipsis; a shorter one padded by its columns, not its bytes.
  EXPECT_TRUE(lines[1].starts_with("A long lo\u2026         150")) << lines[1];
  EXPECT_TRUE(lines[2].starts_with("\u00e9t\u00e9" + std::string(16, ' ') + "150")) << lines[2];
  // Through a pipe the cell is whole, and widens its own row alone.
  EXPECT_NE(run_program(game_weight + " --batch --format=table " + file.path, "").out.find("A long load name  "),
            std::string::npos);
}

TEST(TableAtTerminal, HeaderAgainEveryScreenful) {
  test_support::TerminalOptions options;
  options.rows = 24;
  test_support::TerminalSession session = test_support::start_on_terminal(game_weight + " 101:150:1 3000", options);
  const int status = test_support::wait_for_exit(session);
  const std::string shown = session.screen_bytes;
  test_support::close_session(session);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  std::vector<std::string> lines;
  for (std::string line : lines_of(shown)) {
    if (line.ends_with("\r")) line.pop_back();
    lines.push_back(line);
  }
  // 50 rows: a header and 23 rows a screenful of 24, so headers at lines
  // 0, 24 and 48, and 53 lines in all.
  ASSERT_EQ(lines.size(), 53U) << shown;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const bool header = lines[i].find("weight_gr") != std::string::npos;
    EXPECT_EQ(header, i % 24 == 0) << i << ": " << lines[i];
  }
  EXPECT_EQ(lines[0], lines[24]);
  EXPECT_EQ(lines[0], lines[48]);
}

TEST(CommandLineCostOfABox, NTimesTheCostOfARound) {
  // Without round costs, N times the powder cost per bullet; with them, N
  // times the cost of a round; each from the unrounded value, so that 50
  // rounds of 0.1607... cost 8.04 and not 50 × 0.161 = 8.05.
  const ProgramRun powder = run_program(powder_charge + " --format=csv --per=1,50,1000 1 25 45", "");
  EXPECT_EQ(powder.out,
            "powder_lb,price,charge_gr,bullets,cost_per_bullet,cost_per_1,cost_per_50,cost_per_1000\n"
            "1,25,45,155.56,0.161,0.16,8.04,160.71\n");
  const ProgramRun round =
      run_program(powder_charge + " --format=csv --per=50 --bullet=0.25 --primer=0.05 1 25 45", "");
  EXPECT_EQ(round.out,
            "powder_lb,price,charge_gr,bullets,cost_per_bullet,bullet,primer,case,reloads,cost_per_round,cost_per_50\n"
            "1,25,45,155.56,0.161,0.25,0.05,0,1,0.461,23.04\n");
  const ProgramRun text = run_program(powder_charge + " --per=1,50 1 25 45", "");
  EXPECT_TRUE(text.out.ends_with(std::string(74, '=') + "\n"
                                                        "                        The cost of 1 round is $ 0.16.\n"
                                                        "                      The cost of 50 rounds is $ 8.04.\n"))
      << text.out;
  const ProgramRun json = run_program(powder_charge + " --format=json --per=50 1 25 45", "");
  EXPECT_EQ(json.out,
            "{\"powder_lb\":1,\"price\":25,\"charge_gr\":45,\"bullets\":155.56,\"cost_per_bullet\":0.161,"
            "\"cost_per_50\":8.04}\n");
  // In a batch, on every row.
  const ProgramRun batch = run_program(powder_charge + " --batch --format=csv --per=50", "1 25 45\n1 25 40\n");
  EXPECT_EQ(leading_fields(batch.out, 6),
            (std::vector<std::string>{"1,25,45,155.56,0.161,8.04", "1,25,40,175.00,0.143,7.14"}));
}

TEST(CommandLineRounds, TheTotalsOfALadderTest) {
  // Five rounds of each of five charges: 5 × (44 + 44.5 + 45 + 45.5 + 46) grains.
  const ProgramRun table = run_program(powder_charge + " --rounds=5 1 25 44:46:0.5", "");
  EXPECT_EQ(table.exit_code, 0);
  const std::vector<std::string> lines = lines_of(table.out);
  ASSERT_EQ(lines.size(), 8U) << table.out;
  // The rounds' columns stay out of the table's rows, for its width.
  EXPECT_EQ(lines[0], " powder_lb       price   charge_gr     bullets  cost_per_bullet");
  EXPECT_EQ(lines[6], "Rounds: 25");
  EXPECT_EQ(lines[7], "Powder: 1,125 grains (0.161 pounds)");
  // csv and json carry each row's rounds, its powder and, with the costs, their cost.
  const ProgramRun csv = run_program(powder_charge + " --rounds=5 --bullet=0.25 --format=csv 1 25 44:45:1", "");
  EXPECT_EQ(csv.out,
            "powder_lb,price,charge_gr,bullets,cost_per_bullet,bullet,primer,case,reloads,cost_per_round,rounds,"
            "powder_used_gr,rounds_cost\n"
            "1,25,44,159.09,0.157,0.25,0,0,1,0.407,5,220.00,2.04\n"
            "1,25,45,155.56,0.161,0.25,0,0,1,0.411,5,225.00,2.05\n");
  const ProgramRun json = run_program(powder_charge + " --rounds=3 --format=json 1 25 45", "");
  EXPECT_EQ(json.out,
            "{\"powder_lb\":1,\"price\":25,\"charge_gr\":45,\"bullets\":155.56,\"cost_per_bullet\":0.161,"
            "\"rounds\":3,\"powder_used_gr\":135.00}\n");
  // Text: the totals after the last block, the whole cost from each row's unrounded cost.
  const ProgramRun text = run_program(powder_charge + " --rounds=5 --bullet=0.25 --format=text 1 25 44:46:0.5", "");
  EXPECT_TRUE(
      text.out.ends_with("The cost per round is $ 0.414.\n"
                         "Rounds: 25\n"
                         "Powder: 1,125 grains (0.161 pounds)\n"
                         "Cost: $ 10.27\n"))
      << text.out;
  // Metric: grams and kilograms.
  EXPECT_TRUE(run_program(powder_charge + " --units=metric --rounds=10 1 25 3:4:1", "")
                  .out.ends_with("Rounds: 20\nPowder: 70 grams (0.070 kilograms)\n"));
  // A batch's row that faults adds nothing.
  const ProgramRun batch = run_program(powder_charge + " --rounds=5 --batch", "1 25 44\n1 25 1e39\n1 25 45\n");
  EXPECT_TRUE(batch.out.ends_with("Rounds: 10\nPowder: 445 grains (0.064 pounds)\n")) << batch.out;
  EXPECT_EQ(batch.exit_code, 3);
}

TEST(CommandLineShelf, WhatRunsOutFirst) {
  struct Case {
    std::string options;
    std::string line;
  };
  // A pound of powder loads 159 charges of 44 grains.
  for (const Case& c : std::vector<Case>{
           {"--bullets-on-hand=100 --primers-on-hand=100 --cases-on-hand=50",
            "You can load 50 rounds; the cases run out first."},
           {"--bullets-on-hand=50 --cases-on-hand=50",
            "You can load 50 rounds; the bullets and the cases run out first."},
           {"--cases-on-hand=500", "You can load 159 rounds; the powder runs out first."},
           {"--bullets-on-hand=159 --primers-on-hand=159 --cases-on-hand=159",
            "You can load 159 rounds; the powder, the bullets, the primers and the cases run out first."},
           {"--primers-on-hand=0", "You can load 0 rounds; the primers run out first."},
           {"--primers-on-hand=1", "You can load 1 round; the primers run out first."},
       }) {
    SCOPED_TRACE(c.options);
    const ProgramRun run = run_program(powder_charge + " " + c.options + " 1 25 44", "");
    EXPECT_TRUE(run.out.ends_with(std::string(74, '=') + "\n" + c.line + "\n")) << run.out;
  }
  const ProgramRun csv = run_program(powder_charge + " --format=csv --cases-on-hand=50 1 25 44", "");
  EXPECT_EQ(csv.out, "powder_lb,price,charge_gr,bullets,cost_per_bullet,can_load\n1,25,44,159.09,0.157,50\n");
  // Each row's own powder.
  const ProgramRun ladder = run_program(powder_charge + " --format=csv --cases-on-hand=158 1 25 44:45:1", "");
  EXPECT_EQ(leading_fields(ladder.out, 6),
            (std::vector<std::string>{"1,25,44,159.09,0.157,158", "1,25,45,155.56,0.161,155"}));
  for (const std::string bad : {"--rounds=0", "--cases-on-hand=-1", "--rounds=5 --rounds=6", "--bullets-on-hand=1.5"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(run_program(powder_charge + " " + bad + " 1 25 44", "").exit_code, 2);
  }
  EXPECT_EQ(run_program(powder_charge + " --rounds=0 1 25 44", "").err,
            "powder_charge: --rounds is a whole number from 1 to 16,777,216, not \"0\"\n");
}

}  // namespace
