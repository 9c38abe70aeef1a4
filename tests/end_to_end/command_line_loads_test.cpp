// SPDX-License-Identifier: MIT
// Both programs answering without a conversation: one table of loads run
// through the conversation, through the arguments and through a batch, in
// each format, with the same values everywhere; the usage errors with their
// statuses and messages; batches with refused and faulting lines, headers,
// comments and CR LF; a million loads in flat memory; csv and json read
// back by python3's own modules; and metric units.

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "support/fault_stop.hpp"
#include "support/run_program.hpp"
#include "support/temporary_folder.hpp"

namespace {

using namespace std::string_view_literals;

using test_support::ProgramRun;
using test_support::run_program;

// One program under test: the name that opens its error messages, the command that runs it, and
// its imperial column names. The helpers tell the two programs apart by the address of these
// objects, so pass them by reference or pointer and never as a copy.
struct Program {
  std::string name;
  std::string command;
  // Entries first, then results, in the order of a table's cells: json_line pairs a name with a
  // value by index alone, so a changed order here puts values under wrong names.
  std::vector<std::string> columns;
};

const Program game_weight{"game_weight",
                          GAME_WEIGHT_PATH,
                          {"weight_gr", "velocity_fps", "ogw_varment_lb", "ogw_large_game_lb", "energy_ftlbf"}};
// These are the columns of a load without costs. Giving a cost option adds bullet, primer, case,
// reloads and cost_per_round after them, which TheWholeCostOfARound writes out itself.
const Program powder_charge{
    "powder_charge", POWDER_CHARGE_PATH, {"powder_lb", "price", "charge_gr", "bullets", "cost_per_bullet"}};

// The line above and below the results, which must keep the width of the program's own, since the
// text output is compared whole.
const std::string rule = std::string(74, '=') + "\n";

// The result block as the conversation writes it, with the results' texts.
std::string result_block(const Program& program, const std::vector<std::string>& results) {
  // The address decides, not the name: a copy of game_weight would fall through to powder_charge's
  // block. The results must be in column order, three here and two below, so a load that faults,
  // which has none, must not come here.
  if (&program == &game_weight) {
    return rule + "   Optimum Game weight for a varment bullet is  " + results[0] + " pounds.\n" +
           "Optimum Game weight for a large game bullet is  " + results[1] + " pounds.\n" + rule +
           " The Kinetic energy for either bullet is " + results[2] + " footpounds.\n";
  }
  return rule + "         The number of bullets you can load is  " + results[0] + ".\n" +
         "                 The powder cost per bullet is $ " + results[1] + ".\n" + rule;
}

// The separator goes before each part but the first, so nothing trails: {"1", "25", "45"} with ","
// gives 1,25,45. No parts give an empty text.
std::string joined(const std::vector<std::string>& parts, const std::string& between) {
  std::string text;
  for (std::size_t i = 0; i < parts.size(); ++i) text += (i > 0 ? between : "") + parts[i];
  return text;
}

// A load is in one of three states. A good one has shown and results; a faulting one has only its
// entries and the fault's name; a refused one has results too, because the conversation still
// computes it. Tests of arguments and batches must therefore look at refused before they use the
// results.
struct Load {
  const Program* program;
  std::vector<std::string> entries;  // as typed
  // Differs from entries where the typed text is not the shortest: 3500.0 is shown as 3500, and
  // 2.5e3 as 2500.
  std::vector<std::string> shown;    // as a table writes them: the fewest characters that read back
  // Kept as text, so that a lost trailing zero or a changed last digit shows up: 1400.00 has to
  // come back as 1400.00.
  std::vector<std::string> results;  // with the screen's digits; none where the load faults
  // The bare name, such as Divide by 0. The batch test puts "Floating point error: " before it and
  // a full stop after it; empty means the load does not fault.
  std::string fault;                 // the fault's name
  // The message without the program's name or a line number, which the tests put in front. The
  // default lets most loads leave it out.
  std::string refused = {};          // why arguments and a batch refuse it, which the conversation answers
};

// The cells of a table's row in column order. Meant for loads that give results: a faulting load
// has neither shown texts nor results and would give an empty row.
std::vector<std::string> row_of(const Load& load) {
  std::vector<std::string> row = load.shown;
  row.insert(row.end(), load.results.begin(), load.results.end());
  return row;
}

// No cell is quoted, as each is a plain number without a comma.
std::string csv_row(const Load& load) { return joined(row_of(load), ",") + "\n"; }

// Builds one object a line, with names from the program's columns and values left bare, so that
// they are JSON numbers and not strings: {"weight_gr":150,"velocity_fps":3000,...}. The text is
// compared byte for byte, so the order of the members counts and no blank may stand between them.
std::string json_line(const Load& load) {
  const std::vector<std::string> row = row_of(load);
  std::vector<std::string> members;
  for (std::size_t i = 0; i < row.size(); ++i) members.push_back("\"" + load.program->columns[i] + "\":" + row[i]);
  return "{" + joined(members, ",") + "}\n";
}

// The known cases of both programs, the faults among them.
const std::vector<Load> loads{
    {&game_weight, {"150", "3000"}, {"150", "3000"}, {"303.75", "911.25", "2999.13"}, ""},
    {&game_weight, {"55", "3200"}, {"55", "3200"}, {"49.56", "148.68", "1251.19"}, ""},
    {&game_weight, {"180", "2700"}, {"180", "2700"}, {"318.86", "956.59", "2915.16"}, ""},
    {&game_weight, {"40", "3500.0"}, {"40", "3500"}, {"34.30", "102.90", "1088.57"}, ""},
    {&game_weight, {"1", "1"}, {"1", "1"}, {"0.00", "0.00", "0.00"}, ""},
    {&game_weight, {"0", "3000"}, {"0", "3000"}, {"0.00", "0.00", "0.00"}, ""},
    {&game_weight,
     {"-150", "3000"},
     {"-150", "3000"},
     {"303.75", "911.25", "-2999.13"},
     "",
     "the weight cannot be negative: \"-150\""},
    {&game_weight,
     {"150", "-3000"},
     {"150", "-3000"},
     {"-303.75", "-911.25", "2999.13"},
     "",
     "the velocity cannot be negative: \"-3000\""},
    {&game_weight, {"300", "2.5e3"}, {"300", "2500"}, {"703.12", "2109.38", "4165.46"}, ""},
    {&game_weight, {"100000000", "1000000000000"}, {}, {}, "Overflow"},
    {&game_weight, {"1e39", "3000"}, {}, {}, "Overflow"},
    {&powder_charge, {"1", "25", "45"}, {"1", "25", "45"}, {"155.56", "0.161"}, ""},
    {&powder_charge, {"1", "20", "45"}, {"1", "20", "45"}, {"155.56", "0.129"}, ""},
    {&powder_charge, {"8", "150", "42.5"}, {"8", "150", "42.5"}, {"1317.65", "0.114"}, ""},
    {&powder_charge, {"1", "18.99", "5"}, {"1", "18.99", "5"}, {"1400.00", "0.014"}, ""},
    {&powder_charge, {"0.5", "12", "4.2"}, {"0.5", "12", "4.2"}, {"833.33", "0.014"}, ""},
    {&powder_charge, {"1", "1", "7000"}, {"1", "1", "7000"}, {"1.00", "1.000"}, ""},
    {&powder_charge, {"2", "0", "10"}, {"2", "0", "10"}, {"1400.00", "0.000"}, ""},
    {&powder_charge, {"1", "25", "0"}, {}, {}, "Divide by 0"},
    {&powder_charge, {"0", "25", "0"}, {}, {}, "Domain"},
    {&powder_charge, {"0", "25", "45"}, {}, {}, "Divide by 0"},
    {&powder_charge, {"0", "0", "45"}, {}, {}, "Domain"},
    {&powder_charge, {"1e38", "25", "1"}, {}, {}, "Overflow"},
};

// A float in the fewest characters that read back, as the tables write it.
std::string shortest_text(float value) {
  // The shortest form of a float is far below 64 characters. to_chars writes no terminating zero,
  // so the string is made from the start and the end pointer it returns.
  char text[64];
  const std::to_chars_result result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

// Names the load in a failure's trace, since the tests below run many loads in one loop.
std::string description(const Load& load) { return load.program->name + " " + joined(load.entries, " "); }

// Looks at fault but not at refused: the conversation computes negative entries, so those loads
// must show their results here, while the two tests that follow expect a refusal.
TEST(CommandLineLoads, TheConversationShowsTheSameResults) {
  for (const Load& load : loads) {
    SCOPED_TRACE(description(load));
    // One input line answers the prompts in turn, its blanks parting the entries; the n then
    // declines another pass, so the program ends with status 0.
    const ProgramRun run = run_program(load.program->command, joined(load.entries, " ") + "\nn\n");
    if (!load.fault.empty()) {
      // The output is not compared, as the introduction and the prompts are already on it when the
      // fault comes.
      EXPECT_EQ(run.err, test_support::fault_stop_message(load.fault));
      EXPECT_EQ(run.exit_code, 3);
      // Needed, not just a shortcut: a faulting load has no results, and result_block would read
      // past the end of an empty vector.
      continue;
    }
    // After the last prompt and its line end.
    EXPECT_NE(run.out.find(": \n" + result_block(*load.program, load.results)), std::string::npos) << run.out;
    EXPECT_EQ(run.exit_code, 0);
  }
}

// Runs each load once in each format, with nothing on standard input. The three outcomes have
// their own status: 2 for a refused entry, 3 for an arithmetic fault, 0 for a result.
TEST(CommandLineLoads, ArgumentsGiveOneResultInEachFormat) {
  for (const Load& load : loads) {
    for (const std::string format : {"text", "csv", "json"}) {
      SCOPED_TRACE(description(load) + " as " + format);
      // The -- ends the options, so that -150 is taken as an entry and refused as a negative
      // weight. Without it a leading minus is read as an unknown option, as the case "-5 3000" of
      // the usage test shows.
      const ProgramRun run =
          run_program(load.program->command + " --format=" + format + " -- " + joined(load.entries, " "), "");
      // Must come before the comparison below: a refused load has no fault but does have results,
      // and would otherwise be expected to succeed.
      if (!load.refused.empty()) {
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, load.program->name + ": " + load.refused + "\n");
        EXPECT_EQ(run.exit_code, 2);
        continue;
      }
      if (!load.fault.empty()) {
        // Holds for csv too: not even the header is written before the fault stops the program. A
        // batch differs, as it writes its header and goes on after a faulting line.
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, test_support::fault_stop_message(load.fault));
        EXPECT_EQ(run.exit_code, 3);
        continue;
      }
      // Only csv has a header line; the text is the bare result block, with no prompts around it,
      // and json names the values in the object itself.
      const std::string expected = format == "text"  ? result_block(*load.program, load.results)
                                   : format == "csv" ? joined(load.program->columns, ",") + "\n" + csv_row(load)
                                                     : json_line(load);
      EXPECT_EQ(run.out, expected);
      EXPECT_EQ(run.err, "");
      EXPECT_EQ(run.exit_code, 0);
    }
  }
}

// The entries are named in the reverse of column order, one with a blank before its value and one
// with an equals sign, and still reach their own fields.
TEST(CommandLineLoads, NamedEntriesGiveTheSameResult) {
  const ProgramRun named = run_program(std::string(GAME_WEIGHT_PATH) + " --velocity 3000 --weight=150", "");
  EXPECT_EQ(named.out, result_block(game_weight, {"303.75", "911.25", "2999.13"}));
  EXPECT_EQ(named.exit_code, 0);
  // Entries without a name fill, in order, the places no option names: charge is taken by 42.5, so
  // 8 is the powder and 150, though it comes after the option, the price.
  const ProgramRun mixed = run_program(std::string(POWDER_CHARGE_PATH) + " --format=csv 8 --charge=42.5 150", "");
  EXPECT_EQ(mixed.out, "powder_lb,price,charge_gr,bullets,cost_per_bullet\n8,150,42.5,1317.65,0.114\n");
}

// Sends a program's loads as one batch and builds the expected rows and messages in the same pass
// over the table, so a load added there is covered here too.
TEST(CommandLineLoads, ABatchGivesTheSameRowsInEachFormat) {
  for (const Program* program : {&game_weight, &powder_charge}) {
    std::string input;
    std::string rows_text, rows_csv, rows_json, errors;
    // Counted for each program on its own, since a batch numbers the lines of its own input from
    // 1.
    int line = 0;
    for (const Load& load : loads) {
      if (load.program != program) continue;
      input += joined(load.entries, " ") + "\n";
      // Raised before the outcome is looked at: refused and faulting lines are numbered as well,
      // and a later message would otherwise name the wrong line.
      ++line;
      if (!load.refused.empty()) {
        errors += program->name + ": line " + std::to_string(line) + ": " + load.refused + "\n";
      } else if (load.fault.empty()) {
        rows_text += result_block(*program, load.results);
        rows_csv += csv_row(load);
        rows_json += json_line(load);
      } else {
        // In a batch a fault costs its own line only: the message takes the form of a refusal, and
        // the loads after it are still computed.
        errors += program->name + ": line " + std::to_string(line) + ": Floating point error: " + load.fault + ".\n";
      }
    }
    for (const std::string format : {"text", "csv", "json"}) {
      SCOPED_TRACE(program->name + " as " + format);
      const ProgramRun run = run_program(program->command + " --batch --format=" + format, input);
      const std::string expected = format == "text"  ? rows_text
                                   : format == "csv" ? joined(program->columns, ",") + "\n" + rows_csv
                                                     : rows_json;
      // Rows and messages go to different streams, so each is compared in its own order; how the
      // two interleave is not checked.
      EXPECT_EQ(run.out, expected);
      EXPECT_EQ(run.err, errors);
      // Both programs have faulting loads in the table. game_weight has refused ones as well,
      // which alone would give status 1: a fault takes precedence.
      EXPECT_EQ(run.exit_code, 3);
    }
  }
}

// A batch's entries come back in their shortest text, as typed where it is
// that, whatever the order of their columns and however many share a value:
// each row as the same load given on the command line writes it. The first
// row and the next are read by different readers; a row whose line already
// holds its cells as written is copied, and the same row in any other order
// or form is written cell by cell: each gives the same.
TEST(CommandLineLoads, ABatchsEntriesComeBackShortestInAnyColumnOrder) {
  // The velocity comes first, the reverse of the program's columns; keep that in mind when adding
  // a case below.
  struct Case {
    std::string velocity;
    std::string weight;
  };
  // Pairs that share a value in equal texts (2800 and 2800) or in different ones (150.0 and 1.5e2,
  // 1e-3 and 0.001), and forms that are not the shortest: a leading zero, a bare point at the end,
  // an exponent.
  for (const Case& c : {Case{"3000", "150"}, Case{"2800", "2800"}, Case{"150.0", "1.5e2"}, Case{"1.50e3", "1500"},
                        Case{"0150", "150"}, Case{"3000", "3000."}, Case{"2.5e3", "300"}, Case{"1e-3", "0.001"}}) {
    SCOPED_TRACE(c.velocity + " " + c.weight);
    const std::string header = "weight_gr,velocity_fps,ogw_varment_lb,ogw_large_game_lb,energy_ftlbf\n";
    // This single load is the reference: its row, cut out below with its line end, is what each
    // batch must repeat.
    const ProgramRun one =
        run_program(game_weight.command + " --format=csv --weight=" + c.weight + " --velocity=" + c.velocity, "");
    ASSERT_EQ(one.exit_code, 0);
    // An assertion that stops the test, because the next step cuts the header off by its length:
    // with another header the rest would not be a row.
    ASSERT_EQ(one.out.substr(0, header.size()), header);
    const std::string row = one.out.substr(header.size());
    // The batch's header names its columns by the options' names, in an order of its own. A column
    // that is no entry, here name, is kept and put in front of the program's columns, wherever it
    // stood in the input.
    const ProgramRun batch = run_program(game_weight.command + " --batch --format=csv",
                                         "velocity,name,weight\n" + c.velocity + ",a," + c.weight + "\n");
    EXPECT_EQ(batch.out, "name," + header + "a," + row);
    EXPECT_EQ(batch.exit_code, 0);
    // The columns stand in output order here, so a line whose numbers are already in shortest form
    // equals the start of its row. It is sent three times to reach the later rows' reader as well
    // as the first's.
    const std::string line = "a," + c.weight + "," + c.velocity + "\n";
    const ProgramRun in_order =
        run_program(game_weight.command + " --batch --format=csv", "name,weight,velocity\n" + line + line + line);
    EXPECT_EQ(in_order.out, "name," + header + "a," + row + "a," + row + "a," + row);
    // The same cells with the two entries swapped, so that the row cannot simply repeat the line;
    // sent twice, for a first row and a next one.
    const std::string turned = "a," + c.velocity + "," + c.weight + "\n";
    const ProgramRun in_turn =
        run_program(game_weight.command + " --batch --format=csv", "name,velocity,weight\n" + turned + turned);
    EXPECT_EQ(in_turn.out, "name," + header + "a," + row + "a," + row);
    // An entry given as an option fixes its column over the row's.
    const ProgramRun fixed = run_program(game_weight.command + " --batch --format=csv --velocity=" + c.velocity,
                                         "name,weight,velocity\na," + c.weight + ",1\na," + c.weight + ",1\n");
    // The rows' velocity of 1 must leave no trace: were it read, it would stand in the
    // velocity_fps cell and change the results.
    EXPECT_EQ(fixed.out, "name," + header + "a," + row + "a," + row);
    // A kept cell led by a '#' goes in quotes, one with blanks around it trimmed.
    const std::string noted = "a,#1," + c.weight + "," + c.velocity + "\n";
    // Four rows: the # cell as a first and as a later row, then b with and without blanks around
    // it, which must come out alike. The # is not at the start of its line, so the line is a load
    // and not a comment.
    const ProgramRun kept = run_program(game_weight.command + " --batch --format=csv",
                                        "name,note,weight,velocity\n" + noted + noted + "a, b ," + c.weight + "," +
                                            c.velocity + "\n" + "a,b," + c.weight + "," + c.velocity + "\n");
    EXPECT_EQ(kept.out, "name,note," + header + "a,\"#1\"," + row + "a,\"#1\"," + row + "a,b," + row + "a,b," + row);
  }
}

// A shortened name works while one option alone begins with it: --velo can only be --velocity, but
// --v also fits --version and --varment-game and is refused in the usage test below.
TEST(CommandLineLoads, APrefixOfAnOptionIsThatOption) {
  const ProgramRun run = run_program(game_weight.command + " --form=csv --velo=3000 --we 150", "");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, joined(game_weight.columns, ",") + "\n150,3000,303.75,911.25,2999.13\n");
  EXPECT_EQ(run.exit_code, 0);
}

// Each case must end with status 2, one line on standard error and nothing on standard output. The
// limit of 16,777,216 for --reloads is 2^24, up to which single precision holds each whole number;
// 16777217 would be rounded to 16777216 if it were checked only after conversion.
TEST(CommandLineUsage, EachErrorIsOneLineWithStatusTwo) {
  struct Case {
    const Program* program;
    std::string arguments;
    std::string message;
  };
  // clang-format off
  for (const Case& c : {
      // A misspelt name gets a suggestion when it is near enough: velocty lacks one letter and
      // vlcity, further down, two, and both lead to --velocity; vlcty lacks three and gets the
      // hint at --help instead.
      Case{&game_weight, "--velocty=3000 150", "unknown option \"--velocty=3000\"; did you mean --velocity?"},
      Case{&game_weight, "--wieght 150 3000", "unknown option \"--wieght\"; did you mean --weight?"},
      Case{&game_weight, "--verison", "unknown option \"--verison\"; did you mean --version?"},
      Case{&game_weight, "--verbose", "unknown option \"--verbose\"; try 'game_weight --help'"},
      Case{&game_weight, "--colour", "unknown option \"--colour\"; try 'game_weight --help'"},
      Case{&game_weight, "-5 3000", "unknown option \"-5\"; an entry is never negative"},
      Case{&game_weight, "150 3,000", "the ladder \"3,000\" for the velocity has \"000\": a number is written without a thousands separator"},
      Case{&game_weight, "150 2400:3200", "the ladder \"2400:3200\" for the velocity has a part missing: START:STOP:STEP"},
      Case{&game_weight, "150 2400::100", "the ladder \"2400::100\" for the velocity has a part missing: START:STOP:STEP"},
      Case{&game_weight, "150,,165 3000", "the ladder \"150,,165\" for the weight has an empty value: A,B,C"},
      Case{&game_weight, "150 1:2:3:4", "the ladder \"1:2:3:4\" for the velocity has more than three parts: START:STOP:STEP"},
      Case{&game_weight, "150 2400:3200:0", "the ladder \"2400:3200:0\" for the velocity has a step of 0"},
      Case{&game_weight, "150 3200:2400:100", "the ladder \"3200:2400:100\" for the velocity steps away from its STOP"},
      Case{&game_weight, "150 2400:fast:100", "the ladder \"2400:fast:100\" for the velocity has \"fast\", not a number"},
      Case{&game_weight, "150,x 3000", "the ladder \"150,x\" for the weight has \"x\", not a number"},
      Case{&powder_charge, "--per=0 1 25 45", "--per is whole numbers from 1, not \"0\""},
      Case{&powder_charge, "--per=20,2.5 1 25 45", "--per is whole numbers from 1, not \"20,2.5\""},
      Case{&powder_charge, "--per=20, 1 25 45", "--per is whole numbers from 1, not \"20,\""},
      Case{&powder_charge, "--bullet=1,2 1 25 45", "not a number for the bullet: \"1,2\""},
      Case{&game_weight, "150abc 3000", "unknown unit \"abc\" for the weight: \"150abc\" (it takes gr, g)"},
      Case{&game_weight, "150x3000", "not a number for the weight: \"150x3000\""},
      Case{&game_weight, "150", "the velocity is missing"},
      Case{&game_weight, "150 3000 7", "one entry too many: \"7\""},
      Case{&game_weight, "--weight=150 --weight=160 3000", "the weight is given twice"},
      Case{&game_weight, "150 3000 --format", "option '--format' needs a value"},
      Case{&game_weight, "--format=xml 150 3000", "--format is text, csv, json, table, svg or chart, not \"xml\""},
      Case{&game_weight, "--units=si 150 3000", "--units is imperial or metric, not \"si\""},
      Case{&game_weight, "--format=csv", "the conversation takes no option: \"--format=csv\" needs entries or --batch"},
      Case{&game_weight, "--", "the conversation takes no option: \"--\" needs entries or --batch"},
      Case{&game_weight, "9.72kg 914m/s", "unknown unit \"kg\" for the weight: \"9.72kg\" (it takes gr, g)"},
      Case{&game_weight, "--batch --load=x", "--load and --batch do not go together: a batch's loads are its rows"},
      Case{&game_weight, "--bullet=1 150 3000", "unknown option \"--bullet=1\"; try 'game_weight --help'"},
      Case{&powder_charge, "--reloads=0 1 25 45", "--reloads is a whole number from 1 to 16,777,216, not \"0\""},
      Case{&powder_charge, "--case=abc 1 25 45", "not a number for the case: \"abc\""},
      Case{&powder_charge, "--primr=0.05 1 25 45", "unknown option \"--primr=0.05\"; did you mean --primer?"},
      Case{&powder_charge, "--bullet=0.25", "the conversation takes no option: \"--bullet=0.25\" needs entries or --batch"},
      Case{&powder_charge, "--batch=yes", "option '--batch' takes no value"},
      Case{&powder_charge, "1 25", "the charge is missing"},
      // A lone - is an entry, and no number.
      Case{&powder_charge, "1 2 -", "not a number for the charge: \"-\""},
      // The suggestion at the distance limit: within it, and at it.
      Case{&game_weight, "--vlcity=3000 150", "unknown option \"--vlcity=3000\"; did you mean --velocity?"},
      Case{&game_weight, "--vlcty=3000 150", "unknown option \"--vlcty=3000\"; try 'game_weight --help'"},
      Case{&game_weight, "--csv 150 3000", "unknown option \"--csv\"; try 'game_weight --help'"},
      // A prefix is its option; an ambiguous one names them all.
      Case{&game_weight, "150 3000 --form", "option '--format' needs a value"},
      Case{&game_weight, "--v=3000 150", "ambiguous option \"--v=3000\": --velocity, --varment-game or --version"},
      Case{&powder_charge, "--pr=1 1 25 45", "ambiguous option \"--pr=1\": --price, --primer or --primers-on-hand"},
      Case{&game_weight, "--help=foo", "option '--help' takes no value"},
      Case{&game_weight, "--version=2", "option '--version' takes no value"},
      Case{&powder_charge, "--reloads=16777217 1 25 45",
           "--reloads is a whole number from 1 to 16,777,216, not \"16777217\""}}) {
    // clang-format on
    SCOPED_TRACE(c.program->name + " " + c.arguments);
    // The input holds answers for a conversation, so that a program which wrongly started one
    // would run on and write its prompts, which the empty output below would reveal.
    const ProgramRun run = run_program(c.program->command + " " + c.arguments, "150 3000\nn\n");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.program->name + ": " + c.message + "\n");
    EXPECT_EQ(run.exit_code, 2);
  }
}

TEST(CommandLineBatch, RefusedAndFaultingLinesAmongGoodOnes) {
  // One input with many kinds of line: a byte order mark before the header, CR LF ends, a comment,
  // an empty line and one of blanks, commas and blanks as separators, and a last line without a
  // line end.
  const std::string input =
      "\xEF\xBB\xBFpowder_lb,price,charge_gr\r\n"
      "# a comment\r\n"
      "1,25,45\r\n"
      "\r\n"
      "   \r\n"
      "1, 25\r\n"
      "abc,25,45\r\n"
      "1,25,0\r\n"
      "8 150 42.5\r\n"
      "1,25,45,3\r\n"
      "0.5,12,4.2";
  const ProgramRun run = run_program(powder_charge.command + " --batch --format=csv", input);
  EXPECT_EQ(run.out,
            "powder_lb,price,charge_gr,bullets,cost_per_bullet\n"
            "1,25,45,155.56,0.161\n"
            "8,150,42.5,1317.65,0.114\n"
            "0.5,12,4.2,833.33,0.014\n");
  EXPECT_EQ(run.err,
            "powder_charge: line 6: the charge is missing\n"
            "powder_charge: line 7: not a number for the powder: \"abc\"\n"
            "powder_charge: line 8: Floating point error: Divide by 0.\n"
            "powder_charge: line 10: one entry too many: \"3\"\n");
  // Three lines are refused and one faults; the fault's 3 wins over the 1 that refusals alone
  // give.
  EXPECT_EQ(run.exit_code, 3);
}

TEST(CommandLineBatch, EveryLineEndGivesTheLoadsOfLf) {
  // Builds the same six lines with a given line end: a header, a good load, an empty line, a word
  // for a number, a line of 133,120 digits, over the limit of 122,880, and another good load. The
  // empty line and the long one come before later messages or rows, so a line end counted twice or
  // missed changes the outcome.
  const auto input = [](std::string_view end) {
    // A string made from the view keeps its length, and with it the zero byte of the CR NUL end.
    const std::string e(end);
    return "weight,velocity" + e + "150 3000" + e + e + "150 x" + e + std::string(130 * 1024, '9') + e + "150,3000" + e;
  };
  // The LF run is checked against written-out results first, and then serves as the reference for
  // the other line ends.
  const ProgramRun lf = run_program(game_weight.command + " --batch --format=csv", input("\n"));
  EXPECT_EQ(lf.out,
            joined(game_weight.columns, ",") + "\n150,3000,303.75,911.25,2999.13\n150,3000,303.75,911.25,2999.13\n");
  EXPECT_EQ(lf.err,
            "game_weight: line 4: not a number for the velocity: \"x\"\n"
            "game_weight: line 5: too long: \"" +
                std::string(40, '9') + "\"... (at most 122,880 characters)\n");
  EXPECT_EQ(lf.exit_code, 1);
  // The sv suffix matters: it takes the length from the literal, so "\r\0" has two characters. As
  // a plain C string it would end at the zero byte and only repeat the lone CR.
  for (const std::string_view end : {"\r\n"sv, "\r\0"sv, "\r"sv}) {
    // PrintToString writes the control characters as escapes, so that a failure shows which line
    // end it was.
    SCOPED_TRACE(testing::PrintToString(std::string(end)));
    const ProgramRun run = run_program(game_weight.command + " --batch --format=csv", input(end));
    EXPECT_EQ(run.out, lf.out);
    EXPECT_EQ(run.err, lf.err);
    EXPECT_EQ(run.exit_code, lf.exit_code);
  }
}

TEST(CommandLineBatch, BlanksAroundAFieldAreTrimmedWhateverTheirNumber) {
  // Blanks and tabs before, between and after the fields, with a comma. There is no header: a
  // first line that holds numbers is a load.
  for (const std::string_view line : {"150  ,3000"sv, "150\t\t,3000"sv, "  150 \t, \t3000  "sv, "150,3000  "sv}) {
    SCOPED_TRACE(testing::PrintToString(std::string(line)));
    const ProgramRun run = run_program(game_weight.command + " --batch --format=csv", std::string(line) + "\n");
    EXPECT_EQ(run.out, joined(game_weight.columns, ",") + "\n150,3000,303.75,911.25,2999.13\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.exit_code, 0);
  }
}

TEST(CommandLineBatch, StatusOneForARefusedLineZeroWhenAllAreGood) {
  // The good line's row is still written although a line after it is refused.
  const ProgramRun refused = run_program(game_weight.command + " --batch --format=csv", "150 3000\n150 x\n");
  EXPECT_EQ(refused.out, joined(game_weight.columns, ",") + "\n150,3000,303.75,911.25,2999.13\n");
  EXPECT_EQ(refused.err, "game_weight: line 2: not a number for the velocity: \"x\"\n");
  EXPECT_EQ(refused.exit_code, 1);
  // Without --format a batch writes result blocks, and the header, parted here by a blank, leaves
  // no trace in them.
  const ProgramRun good = run_program(game_weight.command + " --batch", "weight velocity\n150 3000\n");
  EXPECT_EQ(good.out, result_block(game_weight, {"303.75", "911.25", "2999.13"}));
  EXPECT_EQ(good.err, "");
  EXPECT_EQ(good.exit_code, 0);
  // Only a first line is a header: later a word is not a number.
  const ProgramRun late = run_program(game_weight.command + " --batch --format=json", "\n# c\n150 3000\nweight 3000\n");
  EXPECT_EQ(late.err, "game_weight: line 4: not a number for the weight: \"weight\"\n");
  // An empty input is no error: csv still gets its header, so that a reader finds the columns.
  const ProgramRun empty = run_program(game_weight.command + " --batch --format=csv", "");
  EXPECT_EQ(empty.out, joined(game_weight.columns, ",") + "\n");
  EXPECT_EQ(empty.exit_code, 0);
}

// Output goes to /dev/full, where each write fails for want of space. The load itself is good, so
// the status of 1 comes from the write alone, and the message must say that no row got through.
TEST(CommandLineBatch, AFailedWriteIsStatusOne) {
  test_support::RunOptions full;
  full.output_to_dev_full = true;
  const ProgramRun run = run_program(game_weight.command + " --batch --format=csv", "150 3000\n", full);
  EXPECT_EQ(run.err, "game_weight: cannot write standard output: No space left on device; 0 rows were written whole\n");
  EXPECT_EQ(run.exit_code, 1);
}

// A file of the folder with `count` loads, written a thousand at a time so
// that this process stays small; returns its path.
std::string write_loads(const test_support::TemporaryFolder& folder, const std::string& name, long count) {
  const std::string path = folder.file(name);
  std::ofstream file(path, std::ios::binary);
  // The velocities run from 2000 to 2999, so the last line of each block, and of the file, is
  // 150,2999; AMillionLoadsInFlatMemory relies on that for its last row.
  const std::string block = [] {
    std::string lines;
    for (int i = 0; i < 1000; ++i) lines += "150," + std::to_string(2000 + i) + "\n";
    return lines;
  }();
  // Whole blocks only: the count must be a multiple of 1000, as a remainder is dropped by the
  // division.
  for (long i = 0; i < count / 1000; ++i) file << block;
  return path;
}

// Compares the peak memory of two runs that differ only in length, so that what the program needs
// for itself cancels out and the growth with the number of loads is left.
TEST(CommandLineBatch, AMillionLoadsInFlatMemory) {
  const test_support::TemporaryFolder folder{"million_loads"};
  test_support::RunOptions options;
  options.input_file = write_loads(folder, "thousand", 1000);
  const ProgramRun small = run_program(game_weight.command + " --batch --format=csv", "", options);
  options.input_file = write_loads(folder, "million", 1'000'000);
  const ProgramRun large = run_program(game_weight.command + " --batch --format=csv", "", options);
  EXPECT_EQ(small.exit_code, 0);
  EXPECT_EQ(large.exit_code, 0);
  EXPECT_EQ(large.err, "");
  // The header and a row a load.
  EXPECT_EQ(std::count(large.out.begin(), large.out.end(), '\n'), 1'000'001);
  // The last load of the file, 150 at 2999, must have come through to the end of the output; the
  // line count alone would not show a cut or damaged last row.
  EXPECT_TRUE(large.out.ends_with("150,2999,303.45,910.34,2997.13\n")) << large.out.substr(large.out.size() - 100);
  // Memory is not timing: a generous margin, far below what a million rows would take.
  EXPECT_LT(large.peak_memory_kib - small.peak_memory_kib, 4 * 1024)
      << small.peak_memory_kib << " KiB for a thousand loads, " << large.peak_memory_kib << " KiB for a million";
}

// Reads the csv with csv.DictReader and the json lines with json.loads,
// checks that they hold the same numbers under the same names (JSON
// numbers, not strings), and writes the json rows to the third file.
const char* const read_back_script = R"(import csv, json, sys
with open(sys.argv[1], newline='') as f:
    rows = list(csv.DictReader(f))
with open(sys.argv[2]) as f:
    objects = [json.loads(line) for line in f]
out = open(sys.argv[3], 'w')
assert len(rows) == len(objects), (len(rows), len(objects))
for row, obj in zip(rows, objects):
    assert list(row) == list(obj), (list(row), list(obj))
    for key, value in obj.items():
        assert isinstance(value, (int, float)) and not isinstance(value, bool), (key, value)
        assert float(row[key]) == value, (key, row[key], value)
    print(','.join('%s=%r' % item for item in obj.items()), file=out)
)";

TEST(CommandLineReadBack, CsvAndJsonByPythonsOwnModules) {
  // Tries to run python3 and skips the test where that fails, so that a host without it does not
  // count as an error.
  if (run_program("python3 -c pass", "").exit_code != 0) GTEST_SKIP() << "python3 is not installed";
  // The last two loads are so small that their results round to 0.00, which must still read back
  // as numbers.
  const std::string input = "150 3000\n300 2500\n1 1\n0.5 42.5\n";
  const test_support::TemporaryFolder folder{"read_back"};
  const std::string csv =
      folder.write("rows.csv", run_program(game_weight.command + " --batch --format=csv", input).out);
  const std::string json =
      folder.write("rows.json", run_program(game_weight.command + " --batch --format=json", input).out);
  const std::string script = folder.write("read_back.py", read_back_script);
  // python3 runs here, not under the emulator: its rows come back in a file, with this host's line ends.
  const ProgramRun python = run_program("python3 " + script + " " + csv + " " + json + " " + folder.file("rows"), "");
  // A failed assertion in the script puts its traceback here, so this comparison also shows which
  // key or value differed.
  EXPECT_EQ(python.err, "");
  const std::string read_back = folder.read("rows");
  // The values are in Python's own notation: 150 without a point was read as an integer, 303.75 as
  // a float, and 0.00 comes back as 0.0.
  EXPECT_EQ(read_back,
            "weight_gr=150,velocity_fps=3000,ogw_varment_lb=303.75,ogw_large_game_lb=911.25,energy_ftlbf=2999.13\n"
            "weight_gr=300,velocity_fps=2500,ogw_varment_lb=703.12,ogw_large_game_lb=2109.38,energy_ftlbf=4165.46\n"
            "weight_gr=1,velocity_fps=1,ogw_varment_lb=0.0,ogw_large_game_lb=0.0,energy_ftlbf=0.0\n"
            "weight_gr=0.5,velocity_fps=42.5,ogw_varment_lb=0.0,ogw_large_game_lb=0.0,energy_ftlbf=0.0\n");
  EXPECT_EQ(python.exit_code, 0);
}

// The powder's share is 25 ÷ 155.56, about 0.1607. With the bullet's 0.25, the primer's 0.05 and
// the case's 0.5 ÷ 5 = 0.1 the round costs 0.5607, shown as 0.561.
TEST(CommandLineRoundCost, TheWholeCostOfARound) {
  const std::string costs = " --bullet=0.25 --primer=0.05 --case=0.5 --reloads=5 ";
  const ProgramRun text = run_program(powder_charge.command + costs + "1 25 45", "");
  // The cost of a round is a line added below the closing rule; the block itself stays as it is
  // without costs.
  EXPECT_EQ(text.out, result_block(powder_charge, {"155.56", "0.161"}) +
                          "                         The cost per round is $ 0.561.\n");
  const ProgramRun csv = run_program(powder_charge.command + " --format=csv" + costs + "1 25 45", "");
  EXPECT_EQ(csv.out,
            "powder_lb,price,charge_gr,bullets,cost_per_bullet,bullet,primer,case,reloads,cost_per_round\n"
            "1,25,45,155.56,0.161,0.25,0.05,0.5,5,0.561\n");
  // The defaults: no primer or case, one load a case.
  const ProgramRun json = run_program(powder_charge.command + " --format=json --bullet=0.25 1 25 45", "");
  // One cost given brings in all four cost columns, the others with their defaults, so a row shows
  // what its total was made from: 0.1607 + 0.25 gives 0.411.
  EXPECT_EQ(json.out,
            "{\"powder_lb\":1,\"price\":25,\"charge_gr\":45,\"bullets\":155.56,\"cost_per_bullet\":0.161,"
            "\"bullet\":0.25,\"primer\":0,\"case\":0,\"reloads\":1,\"cost_per_round\":0.411}\n");
  const ProgramRun batch =
      run_program(powder_charge.command + " --batch --format=csv --case=1 --reloads=4", "1 25 45\n1 25 0\n");
  // Cost options hold for the rows of a batch: 1 ÷ 4 = 0.25 for the case and 0.1607 for the powder
  // give 0.411.
  EXPECT_EQ(batch.out,
            "powder_lb,price,charge_gr,bullets,cost_per_bullet,bullet,primer,case,reloads,cost_per_round\n"
            "1,25,45,155.56,0.161,0,0,1,4,0.411\n");
  // The second load has a charge of 0 and faults in the bullet count, before any cost is added;
  // its row is left out.
  EXPECT_EQ(batch.err, "powder_charge: line 2: Floating point error: Divide by 0.\n");
  EXPECT_EQ(batch.exit_code, 3);
  // A cost beyond single precision faults the load.
  const ProgramRun huge = run_program(powder_charge.command + " --bullet=3e38 --primer=3e38 1 25 45", "");
  // Each cost fits in single precision, whose largest value is about 3.4e38, but their sum of 6e38
  // does not: the fault comes when the primer is added.
  EXPECT_EQ(huge.err, test_support::fault_stop_message("Overflow"));
  EXPECT_EQ(huge.exit_code, 3);
}

// The metric results of game_weight computed here, in long double with the
// exact factors, step by step as the formulas go (the x87 unit's long double
// has the working precision's 64-bit significand), with two decimals.
std::string metric_game_weight_row(float grams, float metres_per_second) {
  // Rounds to single precision where the program stores a value. Leaving one of these roundings
  // out could change a last shown digit.
  const auto stored = [](long double value) { return static_cast<float>(value); };
  // A grain is exactly 0.06479891 g, written as a ratio of whole numbers so that the factor itself
  // brings in no rounding; the foot's 0.3048 m below is treated alike.
  const long double weight = stored(grams * 100000000.0L / 6479891.0L);
  const long double velocity = stored(metres_per_second * 10000.0L / 3048.0L);
  // The factor is a float on purpose, so that it is rounded to single precision before use. Keep
  // the order of the products too: another grouping can round differently.
  const auto pounds_for = [&](float factor) {
    return stored(velocity * velocity * velocity * factor * (weight * weight));
  };
  const long double energy = stored(velocity * velocity * weight / 450130.33L);
  // Rounded to single precision once more after the conversion, then printed with two decimals
  // like a table's cell.
  const auto shown = [](long double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(static_cast<float>(value)));
    return std::string(text);
  };
  // The formulas work in grains and feet per second, and only their stored results are converted:
  // a pound is exactly 0.45359237 kg, and a foot-pound about 1.35582 joules.
  return shown(pounds_for(5e-13F) * 45359237.0L / 100000000.0L) + "," +
         shown(pounds_for(1.5e-12F) * 45359237.0L / 100000000.0L) + "," +
         shown(energy * 3389544870828501.0L / 2500000000000000.0L);
}

TEST(CommandLineMetric, GameWeightInKilogramsAndJoules) {
  // The expected values need a 64-bit significand; where long double has another width they could
  // differ in the last digit through no error of the program.
  if (std::numeric_limits<long double>::digits != 64) GTEST_SKIP() << "long double is not the x87 format here";
  const std::string columns = "weight_g,velocity_mps,ogw_varment_kg,ogw_large_game_kg,energy_j\n";
  // The first pair is close to 150 grains at 3000 feet per second and the last to 1 grain at 1
  // foot per second, whose results round to zero.
  for (const auto& [grams, metres] :
       {std::pair{9.72F, 914.4F}, std::pair{3.56F, 990.0F}, std::pair{11.7F, 823.0F}, std::pair{0.0648F, 0.3048F}}) {
    // The shortest text reads back as the same float, so the program starts from exactly the
    // values the expected row is computed from.
    const std::string entries = shortest_text(grams) + " " + shortest_text(metres);
    SCOPED_TRACE(entries);
    const ProgramRun csv = run_program(game_weight.command + " --units=metric --format=csv -- " + entries, "");
    EXPECT_EQ(csv.out, columns + shortest_text(grams) + "," + shortest_text(metres) + "," +
                           metric_game_weight_row(grams, metres) + "\n");
  }
  // The text block must change its unit words along with its numbers: about 303.75 pounds become
  // 137.78 kilograms.
  const ProgramRun text = run_program(game_weight.command + " --units=metric 9.72 914.4", "");
  EXPECT_NE(text.out.find("Optimum Game weight for a varment bullet is  137.78 kilograms.\n"), std::string::npos)
      << text.out;
  EXPECT_NE(text.out.find(" The Kinetic energy for either bullet is 4066.34 joules.\n"), std::string::npos) << text.out;
}

TEST(CommandLineMetric, PowderInKilogramsAndTheChargeInGrams) {
  // 0.45359237 kg is a pound (held as the float nearest it), 2.91595095 g are 45 grains.
  const ProgramRun powder =
      run_program(powder_charge.command + " --units=metric --format=csv 0.45359237 25 2.91595095", "");
  // The entries come back in their shortest form as floats, which is why 0.45359237 ends in 6 and
  // 2.91595095 is cut to 2.915951. The results equal those of 1 pound and 45 grains, as the same
  // load must give.
  EXPECT_EQ(powder.out, "powder_kg,price,charge_g,bullets,cost_per_bullet\n0.45359236,25,2.915951,155.56,0.161\n");
  // Imperial results do not change by a bit: the same load in pounds and grains.
  const ProgramRun imperial = run_program(powder_charge.command + " --format=csv 1 25 45", "");
  EXPECT_EQ(imperial.out, "powder_lb,price,charge_gr,bullets,cost_per_bullet\n1,25,45,155.56,0.161\n");
}

}  // namespace
