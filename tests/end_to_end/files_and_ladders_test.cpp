// SPDX-License-Identifier: MIT
// The command line's doors together: a ladder given as an option over each
// row of a batch's file and over a saved load, the aligned table with a
// batch's kept columns, the cost of a box from per-row costs, and the
// options by their prefixes. Each row of csv is checked against the row of
// the same load given alone as arguments, so that a row over a file or a
// saved load is the load's own; the aligned table against its text.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_program.hpp"
#include "support/temporary_folder.hpp"

namespace {

using test_support::ProgramRun;
using test_support::run_program;
using test_support::RunOptions;

// Both program paths are macros that the build has to define as string literals or something else
// a std::string can be made from. The case tables hold pointers to these two constants, which
// outlive every test.
const std::string game_weight = GAME_WEIGHT_PATH;
const std::string powder_charge = POWDER_CHARGE_PATH;

// A batch of game_weight with the loads' names, a batch of powder_charge
// with costs per row, and a loads file for both; in a folder of the test's
// own, removed with it.
class FilesAndLadders : public testing::Test {
 protected:
  void SetUp() override {
    write("log.csv", "name,weight,velocity\n\"308 Win\",150,2800\nA long load name,165,2700\n");
    write("costs.csv", "name,powder,price,charge,bullet,primer\nA,1,25,45,0.25,0.05\nB,1,30,40,0.30,0.04\n");
    // One row carries the columns of both programs, so the same saved load serves a velocity
    // ladder and a charge ladder. Its velocity of 2800 and charge of 45 are the values that the
    // ladders replace.
    const std::string loads = "name,weight,velocity,powder,price,charge,bullet\n308 Win,150,2800,1,25,45,0.25\n";
    write("loads.csv", loads);
    // The path below config has to match what the programs look up under XDG_CONFIG_HOME, which
    // in_folder points at config. The case that gives --load without --loads-file depends on it.
    write("config/reloading-calculators/loads.csv", loads);
  }
  void write(const std::string& name, const std::string& bytes) { folder.write(name, bytes); }

  // Running inside the folder lets the cases name files as plain log.csv, so the expected messages
  // can hold that same short name and not a temporary path that changes.
  ProgramRun in_folder(const std::string& program, const std::vector<std::string>& arguments) {
    RunOptions options;
    options.arguments = arguments;
    options.working_directory = folder.string();
    // No loads file but the test's own.
    options.environment = {"XDG_CONFIG_HOME=" + folder.file("config")};
    return run_program(program, "", options);
  }

  // The csv of one load given alone as arguments: its header and its row.
  std::string csv_alone(const std::string& program, std::vector<std::string> arguments) {
    // The list is taken by value, so the option is added to a copy and the case's own arguments
    // stay as written.
    arguments.insert(arguments.begin(), "--format=csv");
    const ProgramRun run = in_folder(program, arguments);
    // ASSERT_EQ needs a function returning void, so this is an EXPECT: a failed run is reported
    // with its error text, and the comparison then goes on with whatever was printed.
    EXPECT_EQ(run.exit_code, 0) << run.err;
    return run.out;
  }
  // The newline is kept, so the rows can be appended directly. Without any newline, npos + 1 wraps
  // to 0 and the header is empty.
  std::string header_alone(const std::string& program, const std::vector<std::string>& arguments) {
    const std::string csv = csv_alone(program, arguments);
    return csv.substr(0, csv.find('\n') + 1);
  }
  // Everything after the first newline is returned, the row's own newline included. Output without
  // a newline comes back whole, as npos + 1 is 0.
  std::string row_alone(const std::string& program, const std::vector<std::string>& arguments) {
    const std::string csv = csv_alone(program, arguments);
    return csv.substr(csv.find('\n') + 1);
  }

  const test_support::TemporaryFolder folder{"files_and_ladders"};
};

// A row expected: the kept fields written in front, then the row of the
// load given alone as these arguments.
struct Row {
  // Raw csv text with its trailing comma, such as "308 Win,", or empty when no column is kept.
  std::string kept;
  // These arguments must give exactly one row, because kept is put in front of the output only
  // once. A ladder therefore needs one Row per value, while --per=20,50 still fits in one.
  std::vector<std::string> alone;
};

struct CsvCase {
  std::string name;
  const std::string* program;
  std::vector<std::string> arguments;
  std::string kept_header;  // the kept columns' names in front of the header
  std::vector<Row> rows;    // the first one's arguments give the header too
  // The whole of standard error, compared exactly, so an empty string demands silence.
  std::string err;
  // A combination that overflows gives 3, though the rows that could be worked out are still
  // expected on standard output.
  int status;
};

TEST_F(FilesAndLadders, EachRowIsTheLoadGivenAlone) {
  // The ladder 100:200:50 includes its stop and gives 100, 150 and 200 for each load in turn. In
  // the case with units, 853.44 m/s divided by 0.3048 is 2800 fps, so its row must equal the one
  // for plain 2800; "308 win" also finds "308 Win", and the saved spelling is printed.
  const std::vector<CsvCase> cases = {
      {"a list ladder as an option over a batch's column, the first row's values changing slowest",
       &game_weight,
       {"--batch", "--format=csv", "--velocity=2400,2600", "log.csv"},
       "name,",
       {{"308 Win,", {"150", "2400"}},
        {"308 Win,", {"150", "2600"}},
        {"A long load name,", {"165", "2400"}},
        {"A long load name,", {"165", "2600"}}},
       "",
       0},
      {"a stepped ladder replaces the column of its entry",
       &game_weight,
       {"--batch", "--format=csv", "--weight=100:200:50", "log.csv"},
       "name,",
       {{"308 Win,", {"100", "2800"}},
        {"308 Win,", {"150", "2800"}},
        {"308 Win,", {"200", "2800"}},
        {"A long load name,", {"100", "2700"}},
        {"A long load name,", {"150", "2700"}},
        {"A long load name,", {"200", "2700"}}},
       "",
       0},
      {"a ladder's combination that overflows is named after its file and line",
       &game_weight,
       {"--batch", "--format=csv", "--velocity=3000,1e39", "log.csv"},
       "name,",
       {{"308 Win,", {"150", "3000"}}, {"A long load name,", {"165", "3000"}}},
       "game_weight: log.csv:2: velocity 1e39: Floating point error: Overflow.\n"
       "game_weight: log.csv:3: velocity 1e39: Floating point error: Overflow.\n",
       3},
      {"a ladder over a saved load: a row per value, the saved costs on each",
       &powder_charge,
       {"--loads-file=loads.csv", "--load=308 Win", "--charge=40:41:1", "--format=csv"},
       "name,",
       {{"308 Win,", {"--bullet=0.25", "1", "25", "40"}}, {"308 Win,", {"--bullet=0.25", "1", "25", "41"}}},
       "",
       0},
      {"a saved load from the configuration's loads file, a ladder of velocities with units",
       &game_weight,
       {"--load=308 win", "--velocity=853.44m/s,2900fps", "--format=csv"},
       "name,",
       {{"308 Win,", {"150", "2800"}}, {"308 Win,", {"150", "2900"}}},
       "",
       0},
      {"the cost of a box from each row's own costs",
       &powder_charge,
       {"--batch", "--per=50", "--format=csv", "costs.csv"},
       "name,",
       {{"A,", {"--per=50", "--bullet=0.25", "--primer=0.05", "1", "25", "45"}},
        {"B,", {"--per=50", "--bullet=0.30", "--primer=0.04", "1", "30", "40"}}},
       "",
       0},
      {"the cost of a box over a batch's rows and a charge ladder",
       &powder_charge,
       {"--batch", "--per=20,50", "--format=csv", "--charge=40:41:1", "costs.csv"},
       "name,",
       {{"A,", {"--per=20,50", "--bullet=0.25", "--primer=0.05", "1", "25", "40"}},
        {"A,", {"--per=20,50", "--bullet=0.25", "--primer=0.05", "1", "25", "41"}},
        {"B,", {"--per=20,50", "--bullet=0.30", "--primer=0.04", "1", "30", "40"}},
        {"B,", {"--per=20,50", "--bullet=0.30", "--primer=0.04", "1", "30", "41"}}},
       "",
       0},
      {"the new options by their prefixes",
       &powder_charge,
       {"--ba", "--pe=50", "--form=csv", "--col=charge=Charge (gr)", "--delim=;", "--char=40:41:1", "--output=,",
        "semi.csv"},
       "",
       {{"", {"--per=50", "1", "25.5", "40"}}, {"", {"--per=50", "1", "25.5", "41"}}},
       "",
       0},
  };
  // Read by the prefix case alone. With ; between fields, 25,5 is a price with a decimal comma and
  // must match 25.5 given alone; the charge of 44 gives way to the ladder's 40 and 41.
  write("semi.csv", "powder;price;Charge (gr)\n1;25,5;44\n");
  for (const CsvCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string expected;
    // The guard keeps front() off an empty vector, where it would be undefined; a case without
    // rows expects no output, not even a header.
    if (!c.rows.empty()) expected = c.kept_header + header_alone(*c.program, c.rows.front().alone);
    // Each row costs one more run of the program, and the order of rows in the case is the order
    // demanded of the output.
    for (const Row& row : c.rows) expected += row.kept + row_alone(*c.program, row.alone);
    const ProgramRun run = in_folder(*c.program, c.arguments);
    EXPECT_EQ(run.out, expected);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.exit_code, c.status);
  }
}

// Spacing and rounding can't be derived from the csv, so the tables are written out in full. A
// name wider than its cell pushes the rest of its row to the right and is not cut.
TEST_F(FilesAndLadders, AlignedTableWithKeptColumnsAndLadders) {
  struct TableCase {
    std::string name;
    const std::string* program;
    std::vector<std::string> arguments;
    std::string out;
  };
  // For the charge of 40, 7000 grains in a pound give 175 bullets, and 25 / 175 is 0.142857 each.
  // Adding the bullet's 0.25 makes 0.392857 a round, printed as 0.393, and 50 rounds cost 19.64.
  // Multiplying the rounded 0.393 would give 19.65, so the box must be worked out before rounding.
  const std::vector<TableCase> cases = {
      {"a batch's kept column left-aligned in front of the numbers, a value wider than its name in its own cell",
       &game_weight,
       {"--batch", "--format=table", "log.csv"},
       "name         weight_gr  velocity_fps  ogw_varment_lb  ogw_large_game_lb  energy_ftlbf\n"
       "308 Win            150          2800          246.96             740.88       2612.58\n"
       "A long load name         165          2700          267.93             803.80       2672.23\n"},
      {"a ladder over a batch is the aligned table unless --format says otherwise",
       &game_weight,
       {"--batch", "--velocity=2400,2600", "log.csv"},
       "name         weight_gr  velocity_fps  ogw_varment_lb  ogw_large_game_lb  energy_ftlbf\n"
       "308 Win            150          2400          155.52             466.56       1919.44\n"
       "308 Win            150          2600          197.73             593.19       2252.68\n"
       "A long load name         165          2400          188.18             564.54       2111.39\n"
       "A long load name         165          2600          239.25             717.76       2477.95\n"},
      {"a ladder over a saved load, the cost of a box of 50 beside each",
       &powder_charge,
       {"--loads-file=loads.csv", "--load=308 Win", "--per=50", "--charge=40:41:1"},
       "name         powder_lb       price   charge_gr     bullets  cost_per_bullet      bullet      primer        case"
       "     reloads  cost_per_round  cost_per_50\n"
       "308 Win              1          25          40      175.00            0.143        0.25           0           0"
       "           1           0.393        19.64\n"
       "308 Win              1          25          41      170.73            0.146        0.25           0           0"
       "           1           0.396        19.82\n"},
      {"per-row costs and the cost of a box in the aligned table",
       &powder_charge,
       {"--batch", "--per=50", "--format=table", "costs.csv"},
       "name         powder_lb       price   charge_gr     bullets  cost_per_bullet      bullet      primer        case"
       "     reloads  cost_per_round  cost_per_50\n"
       "A                    1          25          45      155.56            0.161        0.25        0.05           0"
       "           1           0.461        23.04\n"
       "B                    1          30          40      175.00            0.171         0.3        0.04           0"
       "           1           0.511        25.57\n"},
  };
  for (const TableCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ProgramRun run = in_folder(*c.program, c.arguments);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.exit_code, 0);
  }
}

// A usage error ends with status 2 and an empty standard output: even a ladder whose first value
// is good, as in 150gr,9.7kg, must print no row before the refusal.
TEST_F(FilesAndLadders, UsageErrorsOfTheNewOptionsTogether) {
  struct ErrorCase {
    std::vector<std::string> arguments;
    std::string err;
  };
  // The prefix --lo fits both --load and --loads-file, so it is refused, whereas --ba in the
  // earlier test is accepted. In the last case --load stands before --loads-file, yet the name is
  // looked up in the file given after it.
  const std::vector<ErrorCase> cases = {
      {{"--batch", "--velocity=2400:3200", "log.csv"},
       "game_weight: the ladder \"2400:3200\" for the velocity has a part missing: START:STOP:STEP\n"},
      {{"--lo=x", "150", "3000"}, "game_weight: ambiguous option \"--lo=x\": --load or --loads-file\n"},
      {{"--batch", "--weight=150gr,9.7kg", "log.csv"},
       "game_weight: the ladder \"150gr,9.7kg\" for the weight has \"9.7kg\", not a number\n"},
      {{"--load=none", "--loads-file=loads.csv", "--velocity=1:2:1"},
       "game_weight: no load named \"none\" in loads.csv; the nearest: \"308 Win\"\n"},
  };
  for (const ErrorCase& c : cases) {
    // These cases have no name, so the argument list itself marks a failure.
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    const ProgramRun run = in_folder(game_weight, c.arguments);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.exit_code, 2);
  }
}

}  // namespace
