// SPDX-License-Identifier: MIT
// Batches from files as spreadsheets, R and ballistics solvers export them,
// each written by the test into a folder of its own that goes with it:
// LibreOffice's "quote all text cells" with CR LF, ';' with decimal commas,
// R's write.csv, a solver's range table; several files under one header;
// a round trip of the programs' own csv; per-row costs; units on entries
// against --units; and loads kept by name in a loads file.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/run_program.hpp"
#include "support/temporary_folder.hpp"

namespace {

using test_support::ProgramRun;
using test_support::run_program;
using test_support::RunOptions;

const std::string game_weight = GAME_WEIGHT_PATH;
const std::string powder_charge = POWDER_CHARGE_PATH;

const std::string game_weight_header = "weight_gr,velocity_fps,ogw_varment_lb,ogw_large_game_lb,energy_ftlbf\n";

// The programs run in a folder of the test's own, with the files it
// writes; removed, files and all, when the test ends, failed or not.
class CommandLineFiles : public testing::Test {
 protected:
  // A file of the folder with `bytes`, as they stand.
  void write(const std::string& name, const std::string& bytes) { folder.write(name, bytes); }

  // A program run in the folder, its arguments each whole.
  ProgramRun in_folder(const std::string& program, const std::vector<std::string>& arguments,
                       const std::string& input = "", const std::vector<std::string>& environment = {}) {
    RunOptions options;
    options.arguments = arguments;
    options.working_directory = folder.string();
    options.environment = environment;
    return run_program(program, input, options);
  }

  // The csv row of one load given as arguments, without its header.
  std::string row_alone(const std::string& program, std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "--format=csv");
    const std::string out = in_folder(program, arguments).out;
    return out.substr(out.find('\n') + 1);
  }

  const test_support::TemporaryFolder folder{"csv_files"};
};

TEST_F(CommandLineFiles, LibreOfficeQuotingAllTextCellsWithCrLf) {
  write("log.csv",
        "\xEF\xBB\xBF\"Load\",\"Weight (gr)\",\"Velocity (ft/s)\",\"Notes\"\r\n"
        "\"308 Win, \"\"hot\"\"\",150,3000,\"two\r\nlines\"\r\n"
        "\"30-06\",165,2800,\"\"\r\n");
  const ProgramRun run = in_folder(game_weight, {"--batch", "--format=csv", "log.csv"});
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, "Load,Notes," + game_weight_header +
                         "\"308 Win, \"\"hot\"\"\",\"two\nlines\",150,3000,303.75,911.25,2999.13\n"
                         "30-06,,165,2800," +
                         row_alone(game_weight, {"165", "2800"}).substr(9));
  const ProgramRun json = in_folder(game_weight, {"--batch", "--format=json", "log.csv"});
  EXPECT_EQ(json.out.substr(0, json.out.find('\n')),
            "{\"Load\":\"308 Win, \\\"hot\\\"\",\"Notes\":\"two\\u000alines\",\"weight_gr\":150,\"velocity_fps\":3000,"
            "\"ogw_varment_lb\":303.75,\"ogw_large_game_lb\":911.25,\"energy_ftlbf\":2999.13}");
  // In text, the kept fields on a line above the block.
  const ProgramRun text = in_folder(game_weight, {"--batch", "log.csv"});
  const std::string rule(74, '=');
  // A line break in a cell is shown escaped: it cannot break the line.
  EXPECT_TRUE(text.out.starts_with("Load: 308 Win, \"hot\"; Notes: two\\nlines\n" + rule)) << text.out;
  EXPECT_NE(text.out.find("\nLoad: 30-06; Notes: \n" + rule), std::string::npos) << text.out;
}

TEST_F(CommandLineFiles, SemicolonsWithDecimalCommas) {
  write("europe.csv",
        "Weight (g);Velocity [m/s];Bemerkung\n"
        "9,72;914,4;Jagd\n"
        "10,7;850;\n"
        "9,72 914\n");
  const ProgramRun run = in_folder(game_weight, {"--batch", "--format=csv", "--units=metric", "europe.csv"});
  // The file comes back in its own dialect: ';' and decimal commas.
  EXPECT_EQ(run.out.substr(0, run.out.find('\n') + 1),
            "Bemerkung;weight_g;velocity_mps;ogw_varment_kg;ogw_large_game_kg;energy_j\n");
  const ProgramRun alone =
      in_folder(game_weight, {"--format=csv", "--output-delimiter=;", "--units=metric", "9.72", "914.4"});
  const std::string row = alone.out.substr(alone.out.find('\n') + 1);
  EXPECT_EQ(row.substr(0, 10), "9,72;914,4");
  EXPECT_NE(run.out.find("\nJagd;" + row), std::string::npos) << run.out;
  // Blanks do not separate where ';' does; a thousands separator is never taken.
  EXPECT_EQ(run.err, "game_weight: europe.csv:4: not a number for the weight: \"9,72 914\"\n");
  EXPECT_EQ(run.exit_code, 1);
  // Excel's first line "sep=;" says so too.
  write("excel.csv", "sep=;\r\nWeight;Velocity\r\n150,5;3000\r\n");
  const std::string semicolon_header = "weight_gr;velocity_fps;ogw_varment_lb;ogw_large_game_lb;energy_ftlbf\n";
  EXPECT_EQ(in_folder(game_weight, {"--batch", "--format=csv", "excel.csv"}).out,
            semicolon_header + "150,5;3000;305,78;917,34;3009,13\n");
  // --delimiter says so for a file without a header, and its decimal commas go with it.
  write("plain.csv", "150,5;3000\n1.234,5;3000\n");
  const ProgramRun plain = in_folder(game_weight, {"--batch", "--format=csv", "--delimiter=;", "plain.csv"});
  EXPECT_EQ(plain.out, semicolon_header + "150,5;3000;305,78;917,34;3009,13\n");
  EXPECT_EQ(plain.err, "game_weight: plain.csv:2: not a number for the weight: \"1.234,5\"\n");
  // --output-delimiter writes another dialect: ',' with decimal points beside a kept "52,99".
  write("kept.csv", "name;weight;velocity;price\n308;150;3000,5;52,99\n");
  EXPECT_EQ(in_folder(game_weight, {"--batch", "--format=csv", "--output-delimiter=,", "kept.csv"}).out,
            "name,price," + game_weight_header + "308,\"52,99\",150,3000.5,303.90,911.71,3000.13\n");
  EXPECT_EQ(in_folder(game_weight, {"--batch", "--format=csv", "kept.csv"}).out,
            "name;price;" + semicolon_header + "308;\"52,99\";150;3000,5;303,90;911,71;3000,13\n");
}

TEST_F(CommandLineFiles, RsWriteCsvAndATabSeparatedExport) {
  write("r.csv", "\"\",\"weight\",\"velocity\"\n\"1\",150,3000\n\"2\",165,2800\n");
  const ProgramRun r = in_folder(game_weight, {"--batch", "--format=csv", "r.csv"});
  EXPECT_EQ(r.out, game_weight_header + "150,3000,303.75,911.25,2999.13\n" + row_alone(game_weight, {"165", "2800"}));
  EXPECT_EQ(r.err, "");
  write("tabs.tsv", "powder_lb\tprice\tcharge_gr\n1\t25\t45\n1\t29,99\t42\n");
  const ProgramRun tabs = in_folder(powder_charge, {"--batch", "--format=csv", "tabs.tsv"});
  EXPECT_EQ(tabs.out,
            "powder_lb\tprice\tcharge_gr\tbullets\tcost_per_bullet\n1\t25\t45\t155,56\t0,161\n"
            "1\t29,99\t42\t166,67\t0,180\n");
}

TEST_F(CommandLineFiles, ARangeTableWithTheWeightGivenAsAnOption) {
  write("range.csv",
        "range_yd,velocity_fps,drop_in\n"
        "0,2820,-1.5\n"
        "100,2581,0\n"
        "300,2141,-6.9\n");
  const ProgramRun run = in_folder(game_weight, {"--batch", "--weight=150", "--format=csv", "range.csv"});
  EXPECT_EQ(run.err, "");
  const std::string rows = run.out.substr(run.out.find('\n') + 1);
  EXPECT_EQ(run.out.substr(0, run.out.find('\n') + 1), "range_yd,drop_in," + game_weight_header);
  // Each row the load alone at that velocity.
  for (const auto& [range, drop, velocity] :
       std::vector<std::tuple<std::string, std::string, std::string>>{{"0", "-1.5", "2820"}, {"300", "-6.9", "2141"}}) {
    const ProgramRun alone = in_folder(game_weight, {"--format=csv", "150", velocity});
    EXPECT_NE(rows.find(range + "," + drop + "," + alone.out.substr(alone.out.find('\n') + 1)), std::string::npos)
        << rows;
  }
  // An entry given as an option replaces its column.
  write("both.csv", "weight,velocity\n100,3000\n");
  const ProgramRun both = in_folder(game_weight, {"--batch", "--weight=150", "--format=csv", "both.csv"});
  EXPECT_EQ(both.out, game_weight_header + "150,3000,303.75,911.25,2999.13\n");
}

TEST_F(CommandLineFiles, AQuotedFieldOverManyLinesInFlatMemory) {
  // 20 MB in quotes over 200,000 lines: refused once as too long, and the
  // row after it read, in the memory of a short file.
  write("short.csv", "name,weight,velocity\nx,150,3000\n");
  {
    // Gone before the runs: a forked child's memory counts its parent's.
    std::string text = "name,weight,velocity\n\"";
    for (int i = 0; i < 200'000; ++i) text += std::string(99, 'n') + "\n";
    text += "\",150,3000\ny,150,3000\n";
    write("long.csv", text);
  }
  const ProgramRun small = in_folder(game_weight, {"--batch", "--format=csv", "short.csv"});
  const ProgramRun large = in_folder(game_weight, {"--batch", "--format=csv", "long.csv"});
  // Refused once, by its opening (cut to fit the screen), with the limit.
  EXPECT_TRUE(large.err.starts_with("game_weight: long.csv:2: too long: \"\\\"nnnn")) << large.err;
  EXPECT_TRUE(large.err.ends_with("\"... (at most 122,880 characters)\n")) << large.err;
  EXPECT_EQ(std::count(large.err.begin(), large.err.end(), '\n'), 1);
  EXPECT_EQ(large.out, "name," + game_weight_header + "y,150,3000,303.75,911.25,2999.13\n");
  EXPECT_LT(large.peak_memory_kib - small.peak_memory_kib, 4 * 1024)
      << small.peak_memory_kib << " KiB for a short file, " << large.peak_memory_kib << " KiB for the long one";
}

TEST_F(CommandLineFiles, FilesInTurnUnderOneHeader) {
  write("a.csv", "name,weight,velocity\nfirst,150,3000\n");
  write("b.csv", "velocity,Name,weight,other\n2800,second,165,x\n");
  write("c.csv", "# no header\n150 3000\n150,x\n");
  write("d.csv", "MV,weight\n3000,150\n");
  const ProgramRun run = in_folder(
      game_weight, {"--batch", "--format=csv", "a.csv", "missing.csv", "b.csv", "-", "c.csv", "d.csv"}, "160 2900\n");
  EXPECT_EQ(run.out, "name," + game_weight_header +
                         "first,150,3000,303.75,911.25,2999.13\n"
                         "second," +
                         row_alone(game_weight, {"165", "2800"}) + "," + row_alone(game_weight, {"160", "2900"}) +
                         ",150,3000,303.75,911.25,2999.13\n");
  EXPECT_EQ(run.err,
            "game_weight: cannot open missing.csv: No such file or directory\n"
            "game_weight: c.csv:3: not a number for the velocity: \"x\"\n"
            "game_weight: d.csv:1: no column for the velocity (velocity, velocity_fps, velocity_mps, "
            "\"Velocity (ft/s)\", ...); name its column with --column=velocity=HEADER\n");
  EXPECT_EQ(run.exit_code, 1);
  // --column names it; the bracketed unit is the column's.
  const ProgramRun named = in_folder(game_weight, {"--batch", "--format=csv", "--column=velocity=MV (fps)", "d.csv"});
  EXPECT_EQ(named.out, game_weight_header + "150,3000,303.75,911.25,2999.13\n");
  // A first line that starts with a letter but names no entry is the same error.
  write("words.csv", "hello there\n150 3000\n");
  const ProgramRun words = in_folder(game_weight, {"--batch", "words.csv"});
  EXPECT_EQ(words.err,
            "game_weight: words.csv:1: no column for the weight (weight, weight_gr, weight_g, "
            "\"Weight (gr)\", ...); name its column with --column=weight=HEADER\n");
  EXPECT_EQ(words.out, "");
  EXPECT_EQ(words.exit_code, 1);
  // Nothing on standard output before such a refusal, in any format: no header of a table without rows.
  for (const std::string format : {"--format=csv", "--format=table", "--format=json"}) {
    EXPECT_EQ(in_folder(game_weight, {"--batch", format, "words.csv"}).out, "") << format;
  }
  // A header another delimiter would split says so.
  write("semicolons.csv", "weight;velocity\n150;3000\n");
  EXPECT_TRUE(in_folder(game_weight, {"--batch", "--delimiter=,", "semicolons.csv"})
                  .err.ends_with("--column=weight=HEADER, or split the header at ';' with --delimiter=';'\n"));
}

TEST_F(CommandLineFiles, TheProgramsOwnCsvReadsBackAsTheSameTable) {
  const std::string input = "150 3000\n9.72g 914m/s\n300 2500\n0.5 42.5\n";
  for (const std::string units : {"--units=imperial", "--units=metric"}) {
    SCOPED_TRACE(units);
    const ProgramRun csv = in_folder(game_weight, {"--batch", "--format=csv", units}, input);
    const ProgramRun json = in_folder(game_weight, {"--batch", "--format=json", units}, input);
    write("table.csv", csv.out);
    EXPECT_EQ(in_folder(game_weight, {"--batch", "--format=csv", units, "table.csv"}).out, csv.out);
    EXPECT_EQ(in_folder(game_weight, {"--batch", "--format=json", units, "table.csv"}).out, json.out);
  }
  // Read in the other units, the entries convert and the results are the other units'.
  const ProgramRun imperial = in_folder(game_weight, {"--batch", "--format=csv"}, "150 3000\n");
  write("imperial.csv", imperial.out);
  const ProgramRun metric = in_folder(game_weight, {"--batch", "--format=csv", "--units=metric", "imperial.csv"});
  const ProgramRun direct = in_folder(game_weight, {"--format=csv", "--units=metric", "150gr", "3000fps"});
  EXPECT_EQ(metric.out, direct.out);
  const std::string costs = "1 25 45\n8 29.99 42.5\n";
  const ProgramRun powder =
      in_folder(powder_charge, {"--batch", "--format=csv", "--bullet=0.25", "--reloads=5", "--case=0.5"}, costs);
  write("powder.csv", powder.out);
  EXPECT_EQ(in_folder(powder_charge, {"--batch", "--format=csv", "powder.csv"}).out, powder.out);
}

// A kept cell that starts with "#" is quoted: unquoted, its line would read
// back as a comment and its row be lost.
TEST_F(CommandLineFiles, AKeptCellStartingWithAHashKeepsItsRowOnTheWayBack) {
  write("log.csv", "load,weight,velocity,note\n\"#1\",150,3000,#2\n\"# 3\",165,2800,x\n");
  const ProgramRun csv = in_folder(game_weight, {"--batch", "--format=csv", "log.csv"});
  EXPECT_EQ(csv.err, "");
  EXPECT_EQ(csv.out, "load,note," + game_weight_header +
                         "\"#1\",\"#2\",150,3000,303.75,911.25,2999.13\n"
                         "\"# 3\",x,165,2800,298.82,896.46,2873.83\n");
  write("table.csv", csv.out);
  EXPECT_EQ(in_folder(game_weight, {"--batch", "--format=csv", "table.csv"}).out, csv.out);
}

TEST_F(CommandLineFiles, CostsPerRowOverTheOptions) {
  write("costs.csv",
        "powder,price,charge,bullet,reloads\n"
        "1,25,45,0.25,5\n"
        "1,25,45,,\n"
        "1,25,45,0.30,0\n");
  const ProgramRun run =
      in_folder(powder_charge, {"--batch", "--format=csv", "--case=0.5", "--bullet=0.1", "costs.csv"});
  const auto alone = [this](const std::vector<std::string>& arguments) {
    const ProgramRun one = in_folder(powder_charge, arguments);
    return one.out.substr(one.out.find('\n') + 1);
  };
  EXPECT_EQ(run.out, "powder_lb,price,charge_gr,bullets,cost_per_bullet,bullet,primer,case,reloads,cost_per_round\n" +
                         alone({"--format=csv", "--case=0.5", "--bullet=0.25", "--reloads=5", "1", "25", "45"}) +
                         alone({"--format=csv", "--case=0.5", "--bullet=0.1", "1", "25", "45"}));
  EXPECT_EQ(run.err, "powder_charge: costs.csv:4: --reloads is a whole number from 1 to 16,777,216, not \"0\"\n");
  // A cost column alone brings the cost columns.
  write("bullets.csv", "powder,price,charge,bullet\n1,25,45,0.25\n");
  EXPECT_EQ(this->in_folder(powder_charge, {"--batch", "--format=csv", "bullets.csv"}).out,
            "powder_lb,price,charge_gr,bullets,cost_per_bullet,bullet,primer,case,reloads,cost_per_round\n" +
                alone({"--format=csv", "--bullet=0.25", "1", "25", "45"}));
}

// A box's price over its count is its quotient typed, wherever a cost is
// written: an option, a cell (with the file's decimal comma) or a saved load.
TEST_F(CommandLineFiles, PricesByTheBox) {
  const std::string typed = row_alone(powder_charge, {"--bullet=0.4299", "--primer=0.08999", "1", "25", "45"});
  EXPECT_EQ(typed, "1,25,45,155.56,0.161,0.4299,0.08999,0,1,0.681\n");
  EXPECT_EQ(row_alone(powder_charge, {"--bullet=42.99/100", "--primer=89.99/1000", "1", "25", "45"}), typed);
  write("boxes.csv", "powder;price;charge;bullet;primer\n1;25;45;42,99/100;89,99/1000\n");
  EXPECT_EQ(in_folder(powder_charge, {"--batch", "--format=csv", "--output-delimiter=,", "boxes.csv"}).out,
            "powder_lb,price,charge_gr,bullets,cost_per_bullet,bullet,primer,case,reloads,cost_per_round\n" + typed);
  write("loads.csv", "name,powder,price,charge,bullet,primer\nboxed,1,25,45,42.99/100,89.99/1000\n");
  const ProgramRun saved = in_folder(powder_charge, {"--loads-file=loads.csv", "--load=boxed", "--format=csv"});
  // The saved load's name kept in front of its row.
  EXPECT_EQ(saved.out.substr(saved.out.find('\n') + 1), "boxed," + typed);
  // A count that is no whole number from 1 is refused with the form.
  const ProgramRun zero = in_folder(powder_charge, {"--bullet=42.99/0", "1", "25", "45"});
  EXPECT_EQ(zero.err,
            "powder_charge: not a number for the bullet: \"42.99/0\" (a box's price over its count: 42.99/100)\n");
  EXPECT_EQ(zero.exit_code, 2);
  // An entry that measures something takes no box.
  EXPECT_EQ(in_folder(powder_charge, {"1", "25", "450/10"}).exit_code, 2);
}

TEST_F(CommandLineFiles, UnitsOnEntriesAgainstUnits) {
  struct Case {
    std::vector<std::string> suffixed;
    std::vector<std::string> plain;  // the same load without units
  };
  for (const Case& c : {
           Case{{"--units=metric", "9.72g", "914m/s"}, {"--units=metric", "9.72", "914"}},
           Case{{"--units=metric", "150gr", "3000fps"}, {"--units=metric", "9.7198365", "914.4"}},
           Case{{"9.72g", "914mps"}, {"150.00253", "2998.6877"}},
           Case{{"150 GR", "3000 ft/s"}, {"150", "3000"}},
           Case{{"150  gr", "3000\t\tfps"}, {"150", "3000"}},
       }) {
    std::vector<std::string> suffixed = c.suffixed;
    std::vector<std::string> plain = c.plain;
    suffixed.insert(suffixed.begin(), "--format=csv");
    plain.insert(plain.begin(), "--format=csv");
    SCOPED_TRACE(testing::PrintToString(suffixed));
    const ProgramRun with_units = in_folder(game_weight, suffixed);
    EXPECT_EQ(with_units.exit_code, 0) << with_units.err;
    EXPECT_EQ(with_units.out, in_folder(game_weight, plain).out);
  }
  // 1 oz = 1/16 lb exactly, and grams of powder in kilograms.
  EXPECT_EQ(in_folder(powder_charge, {"--format=csv", "16oz", "25", "45"}).out,
            in_folder(powder_charge, {"--format=csv", "1", "25", "45"}).out);
  EXPECT_EQ(in_folder(powder_charge, {"--format=csv", "--units=metric", "500g", "25", "3"}).out,
            in_folder(powder_charge, {"--format=csv", "--units=metric", "0.5", "25", "3"}).out);
  // In a batch's fields and its headers.
  write("mixed.csv", "weight_g,velocity\n9.72,3000\n150gr,3000\n");
  const ProgramRun mixed = in_folder(game_weight, {"--batch", "--format=csv", "mixed.csv"});
  EXPECT_EQ(mixed.out, game_weight_header + "150.00253,3000,303.76,911.28,2999.18\n150,3000,303.75,911.25,2999.13\n");
  const ProgramRun unknown = in_folder(game_weight, {"--format=csv", "150lbs", "3000"});
  EXPECT_EQ(unknown.err, "game_weight: unknown unit \"lbs\" for the weight: \"150lbs\" (it takes gr, g)\n");
  EXPECT_EQ(unknown.exit_code, 2);
}

TEST_F(CommandLineFiles, LoadsKeptByName) {
  const std::string loads =
      "name,weight_gr,velocity_fps,powder_lb,price,charge_gr,bullet,primer\n"
      "308 Win,150,2820,1,25,45,0.25,0.05\n"
      "30-06 Springfield,165,2800,,,,,\n"
      "6.5 Creedmoor,140,2700,8,299.99,41.5,,\n";
  write("config/reloading-calculators/loads.csv", loads);
  write("mine.csv", loads);
  const std::string xdg = "XDG_CONFIG_HOME=" + folder.file("config");
  // The load's name is kept in front, as its file writes it, as a batch keeps a column.
  const auto named = [](const std::string& name, const std::string& csv) {
    const std::size_t header_end = csv.find('\n') + 1;
    return "name," + csv.substr(0, header_end) + name + "," + csv.substr(header_end);
  };
  const ProgramRun saved = in_folder(game_weight, {"--load=308 win", "--format=csv"}, "", {xdg});
  EXPECT_EQ(saved.out, named("308 Win", in_folder(game_weight, {"--format=csv", "150", "2820"}).out));
  // Arguments and options over the saved values.
  EXPECT_EQ(in_folder(game_weight, {"--load=308 Win", "--format=csv", "--velocity=2700"}, "", {xdg}).out,
            named("308 Win", in_folder(game_weight, {"--format=csv", "150", "2700"}).out));
  EXPECT_EQ(in_folder(powder_charge, {"--load=308 Win", "--format=csv", "--primer=0.04"}, "", {xdg}).out,
            named("308 Win",
                  in_folder(powder_charge, {"--format=csv", "--bullet=0.25", "--primer=0.04", "1", "25", "45"}).out));
  // --loads-file over XDG_CONFIG_HOME.
  EXPECT_EQ(in_folder(game_weight, {"--load=6.5 Creedmoor", "--loads-file=mine.csv", "--format=csv"}, "", {xdg}).out,
            named("6.5 Creedmoor", in_folder(game_weight, {"--format=csv", "140", "2700"}).out));
  const ProgramRun unknown = in_folder(game_weight, {"--load=308 Wim"}, "", {xdg});
  EXPECT_EQ(unknown.err, "game_weight: no load named \"308 Wim\" in " + folder.file("config") +
                             "/reloading-calculators/loads.csv; the nearest: \"308 Win\", \"6.5 Creedmoor\", "
                             "\"30-06 Springfield\"\n");
  EXPECT_EQ(unknown.exit_code, 2);
  const ProgramRun incomplete = in_folder(powder_charge, {"--load=30-06 Springfield"}, "", {xdg});
  EXPECT_EQ(incomplete.err, "powder_charge: the powder is missing: the load \"30-06 Springfield\" has none\n");
  EXPECT_EQ(incomplete.exit_code, 2);
  // --list-loads: the names, one a line, from the same file.
  const ProgramRun listed = in_folder(powder_charge, {"--list-loads"}, "", {xdg});
  EXPECT_EQ(listed.out, "308 Win\n30-06 Springfield\n6.5 Creedmoor\n");
  EXPECT_EQ(listed.exit_code, 0);
  EXPECT_EQ(in_folder(game_weight, {"--list-loads", "--loads-file=mine.csv"}).out, listed.out);
  // A note over two lines is no load; a name with a line end is left out.
  write("notes.csv", "name,weight,notes\nA,150,\"first\nsecond line\"\n\"B\nC\",150,\nD,150,\n");
  EXPECT_EQ(in_folder(game_weight, {"--list-loads", "--loads-file=notes.csv"}).out, "A\nD\n");
  const ProgramRun list_none = in_folder(game_weight, {"--list-loads", "--loads-file=none.csv"});
  EXPECT_EQ(list_none.out, "");
  EXPECT_EQ(list_none.exit_code, 1);
  EXPECT_EQ(in_folder(game_weight, {"--list-loads", "150", "3000"}).exit_code, 2);
  const ProgramRun missing = in_folder(game_weight, {"--load=x", "--loads-file=none.csv"});
  // A loads file not there yet: how to make one, or to name another.
  EXPECT_EQ(missing.err,
            "game_weight: no loads file at none.csv: make one (a csv file with a name column and the entries' "
            "columns, a load a row), or give --loads-file=FILE\n");
  EXPECT_EQ(missing.out, "");
  EXPECT_EQ(missing.exit_code, 1);
}

TEST_F(CommandLineFiles, LoadsFileUnderHomeWithoutXdgConfigHome) {
  // wine gives the Windows programs their home folders itself.
  if (game_weight.find(".exe") != std::string::npos) GTEST_SKIP() << "HOME is not the Windows programs' home";
  write("home/.config/reloading-calculators/loads.csv", "name;weight_g;velocity_mps\nmetric;9,72;914\n");
  const std::string home = "HOME=" + folder.file("home");
  const std::string alone = in_folder(game_weight, {"--format=csv", "--units=metric", "9.72", "914"}).out;
  const std::size_t header_end = alone.find('\n') + 1;
  const std::string named = "name," + alone.substr(0, header_end) + "metric," + alone.substr(header_end);
  EXPECT_EQ(
      in_folder(game_weight, {"--load=metric", "--format=csv", "--units=metric"}, "", {"XDG_CONFIG_HOME=", home}).out,
      named);
  // A relative XDG_CONFIG_HOME is passed over, as the XDG rules say.
  EXPECT_EQ(
      in_folder(game_weight, {"--load=metric", "--format=csv", "--units=metric"}, "", {"XDG_CONFIG_HOME=config", home})
          .out,
      named);
  // Where neither is set, APPDATA's folder, with its own kind of separator all along the path.
  const ProgramRun windows = in_folder(game_weight, {"--load=metric"}, "",
                                       {"XDG_CONFIG_HOME=", "HOME=", "APPDATA=C:\\Users\\me\\AppData\\Roaming"});
  EXPECT_TRUE(windows.err.starts_with(
      "game_weight: no loads file at C:\\Users\\me\\AppData\\Roaming\\reloading-calculators\\loads.csv: make one"))
      << windows.err;
}

// Each of these lost a row or read one wrongly without a word: a table of
// small files, each with the rows it gives, its messages and status.
TEST_F(CommandLineFiles, NothingOfAFileLostOrMisreadInSilence) {
  struct Case {
    std::string what;
    std::string file;
    std::vector<std::vector<std::string>> rows;  // the kept fields' text, then the entries of each row given alone
    std::string err;
    int status;
  };
  for (const Case& c : std::vector<Case>{
           {"a header name with a blank inside its quotes",
            "\" weight\",\"velocity\"\n150,3000\n",
            {{"", "150", "3000"}},
            "",
            0},
           {"R's write.csv2: ';', decimal commas and an empty quoted name of the row names",
            "\"\";\"weight\";\"velocity\"\r\n\"1\";150,5;3000\r\n\"2\";165;2800\r\n",
            {{"", "150.5", "3000"}, {"", "165", "2800"}},
            "",
            0},
           {"under a header a # cell with the header's fields is a row, a note a comment",
            "name,weight,velocity\n#2 Sierra,150,3000\n# a note\n# a, note\n",
            {{"\"#2 Sierra\",", "150", "3000"}},
            "",
            0},
           {"a quote that never closes costs its own line alone",
            "name,weight,velocity\na,150,3000\n\"b,160,3000\nc,170,3000\n",
            {{"a,", "150", "3000"}, {"c,", "170", "3000"}},
            "game_weight: log.csv:3: a quote opens and never closes: \"\\\"b,160,3000\"; the lines after it are read "
            "again\n",
            1},
           {"a quote closed inside a field on a later line was opened by mistake",
            "name,weight,velocity\n\"b,160,3000\nc,170,3000\n\"d,180,3000\n",
            {{"c,", "170", "3000"}},
            "game_weight: log.csv:2: a quote opens and closes only inside a field on a later line: "
            "\"\\\"b,160,3000\"; the lines after it are read again\n"
            "game_weight: log.csv:4: a quote opens and never closes: \"\\\"d,180,3000\"\n",
            1},
           {"a NUL byte ends the file: UTF-16 is no text",
            std::string("w\0e\0i\0g\0h\0t\0\n\0", 14),
            {},
            "game_weight: log.csv:1: a NUL byte: not text (a file in UTF-16? save it as UTF-8); not read further\n",
            1},
       }) {
    SCOPED_TRACE(c.what);
    write("log.csv", c.file);
    // Written back with ',' whatever the file's dialect, to compare with the rows alone.
    const ProgramRun run = in_folder(game_weight, {"--batch", "--format=csv", "--output-delimiter=,", "log.csv"});
    std::string expected;
    for (const std::vector<std::string>& row : c.rows) {
      expected += row[0] + row_alone(game_weight, {row[1], row[2]});
    }
    EXPECT_EQ(run.out.substr(run.out.find('\n') + 1), expected);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.exit_code, c.status);
  }
}

TEST_F(CommandLineFiles, LimitsApplyToAFieldNotItsLine) {
  // Two notes of 100,000 characters: a line longer than an entry, each field shorter.
  const std::string note(100'000, 'n');
  write("notes.csv",
        "name,notes,weight,velocity\n" + note + "," + note + ",150,3000\nlonger,n" + note + note + ",165,2800\n");
  const ProgramRun run = in_folder(game_weight, {"--batch", "--format=csv", "notes.csv"});
  EXPECT_EQ(run.out,
            "name,notes," + game_weight_header + note + "," + note + "," + row_alone(game_weight, {"150", "3000"}));
  EXPECT_EQ(run.err,
            "game_weight: notes.csv:3: too long: \"" + std::string(40, 'n') + "\"... (at most 122,880 characters)\n");
  EXPECT_EQ(run.exit_code, 1);
}

TEST_F(CommandLineFiles, EndlessNulsEndAtOnce) {
  // Without the check these never end (the test's time limit would stop them).
  for (const std::vector<std::string>& arguments : {std::vector<std::string>{"--batch", "/dev/zero"},
                                                    std::vector<std::string>{"--loads-file=/dev/zero", "--load=x"}}) {
    if (!std::filesystem::exists("/dev/zero")) GTEST_SKIP() << "no /dev/zero";
    const ProgramRun run = in_folder(game_weight, arguments);
    EXPECT_EQ(run.err,
              "game_weight: /dev/zero:1: a NUL byte: not text (a file in UTF-16? save it as UTF-8); not read "
              "further\n");
    EXPECT_EQ(run.exit_code, 1);
  }
}

TEST_F(CommandLineFiles, StandardInputClosedIsNeverAFileReadAgain) {
  if (game_weight.find(".exe") != std::string::npos) GTEST_SKIP() << "a POSIX shell closes standard input";
  write("one.csv", "150,3000\n");
  RunOptions options;
  options.working_directory = folder.string();
  // The first file opened takes descriptor 0; "-" then is standard input,
  // closed. The program's command is split at blanks, as every test's is
  // (an emulator may stand before the program's path).
  options.arguments = {"-c", "exec $0 --batch --format=csv one.csv - one.csv <&-", game_weight};
  const ProgramRun run = run_program("/bin/sh", "", options);
  const std::string row = row_alone(game_weight, {"150", "3000"});
  EXPECT_EQ(run.out, game_weight_header + row + row);
  EXPECT_EQ(run.err, "game_weight: cannot read standard input: Bad file descriptor\n");
  EXPECT_EQ(run.exit_code, 1);
}

TEST_F(CommandLineFiles, ASavedLoadJudgedByItsOwnRow) {
  write("loads.csv",
        "name,weight,velocity\n"
        "A,x,3000\n"
        "B,150,3000\n"
        "308 Win,150,2820\n"
        "308 win ,165,2800\n");
  const ProgramRun other_refused = in_folder(game_weight, {"--loads-file=loads.csv", "--load=b", "--format=csv"});
  const std::string alone = in_folder(game_weight, {"--format=csv", "150", "3000"}).out;
  const std::size_t header_end = alone.find('\n') + 1;
  EXPECT_EQ(other_refused.out, "name," + alone.substr(0, header_end) + "B," + alone.substr(header_end));
  EXPECT_EQ(other_refused.err, "");
  EXPECT_EQ(other_refused.exit_code, 0);
  const ProgramRun own_refused = in_folder(game_weight, {"--loads-file=loads.csv", "--load=A"});
  EXPECT_EQ(own_refused.out, "");
  EXPECT_EQ(own_refused.err, "game_weight: loads.csv:2: the load \"A\": not a number for the weight: \"x\"\n");
  EXPECT_EQ(own_refused.exit_code, 1);
  const ProgramRun twice = in_folder(game_weight, {"--loads-file=loads.csv", "--load=308 WIN"});
  EXPECT_EQ(twice.out, "");
  EXPECT_EQ(twice.err, "game_weight: two loads are named \"308 WIN\": loads.csv:4 and loads.csv:5\n");
  EXPECT_EQ(twice.exit_code, 2);
}

TEST_F(CommandLineFiles, LaddersThatWouldMisreadAreUsageErrors) {
  struct Case {
    std::string program;
    std::vector<std::string> arguments;
    std::string err;  // empty: the ladder works
  };
  for (const Case& c : std::vector<Case>{
           {powder_charge,
            {"1", "25", "45,5"},
            "powder_charge: the ladder \"45,5\" for the charge reads as 45.5 or as 45 and 5: write 45.5 for the one "
            "value, 45,5.0 for the two\n"},
           {game_weight,
            {"150,25", "3000"},
            "game_weight: the ladder \"150,25\" for the weight reads as 150.25 or as 150 and 25: write 150.25 for the "
            "one value, 150,25.0 for the two\n"},
           {powder_charge,
            {"0,5", "25", "45"},
            "powder_charge: the ladder \"0,5\" for the powder reads as 0.5 or as 0 and 5: write 0.5 for the one "
            "value, 0,5.0 for the two\n"},
           {game_weight,
            {"150:151:1e-30", "3000"},
            "game_weight: the ladder \"150:151:1e-30\" for the weight has a step too fine for single precision: its "
            "values would repeat\n"},
           {game_weight,
            {"150", "16777200:16777300:1"},
            "game_weight: the ladder \"16777200:16777300:1\" for the velocity has a step too fine for single "
            "precision: its values would repeat\n"},
           {game_weight, {"150,165,180", "2400,2800"}, ""},
           {powder_charge, {"1", "25", "45,5.0"}, ""},
       }) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    std::vector<std::string> arguments = c.arguments;
    arguments.insert(arguments.begin(), "--format=csv");
    const ProgramRun run = in_folder(c.program, arguments);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.exit_code, c.err.empty() ? 0 : 2);
    if (!c.err.empty()) {
      EXPECT_EQ(run.out, "");
    }
  }
  const ProgramRun list = in_folder(powder_charge, {"--format=csv", "1", "25", "45,5.0"});
  EXPECT_EQ(list.out.substr(list.out.find('\n') + 1),
            row_alone(powder_charge, {"1", "25", "45"}) + row_alone(powder_charge, {"1", "25", "5"}));
}

TEST_F(CommandLineFiles, AKeptCellIsQuotedWhereItNeedsItWhateverItsLineHeld) {
  // Lines without quotes in each dialect, and one with: a cell in quotes
  // where it holds a comma, a ';', a tab or a quote, or begins with '#'.
  const struct {
    std::string file;
    std::string kept;
  } cases[] = {
      {"name,weight,velocity\nSierra 150,150,3000\n", "Sierra 150,"},
      {"name;weight;velocity\nSierra 150;150;3000\n", "Sierra 150,"},
      {"name;weight;velocity\nx,y;150;3000\n", "\"x,y\","},
      {"name\tweight\tvelocity\nx,y\t150\t3000\n", "\"x,y\","},
      {"name\tweight\tvelocity\na;b\t150\t3000\n", "\"a;b\","},
      {"name,weight,velocity\na;b,150,3000\n", "\"a;b\","},
      {"name,weight,velocity\na\tb,150,3000\n", "\"a\tb\","},
      {"name;weight;velocity\na\tb;150;3000\n", "\"a\tb\","},
      {"name,weight,velocity\n#2 Sierra,150,3000\n", "\"#2 Sierra\","},
      {"name,weight,velocity\n\"say \"\"hi\"\"\",150,3000\n", "\"say \"\"hi\"\"\","},
      {"name,weight,velocity\n\" padded \",150,3000\n", "\" padded \","},
  };
  const std::string row = row_alone(game_weight, {"150", "3000"});
  for (const auto& c : cases) {
    write("kept.csv", c.file);
    const ProgramRun run = in_folder(game_weight, {"--batch", "--format=csv", "--output-delimiter=,", "kept.csv"});
    EXPECT_EQ(run.err, "") << testing::PrintToString(c.file);
    EXPECT_EQ(run.out.substr(run.out.find('\n') + 1), c.kept + row) << testing::PrintToString(c.file);
  }
}

TEST_F(CommandLineFiles, ABatchOverManyBlocksOfOutputIsItsRowsOneByOne) {
  // Long names, so that the rows fill the output's block many times over,
  // each row written whole wherever the block fills.
  const std::vector<std::vector<std::string>> loads{{"150", "3000"}, {"87.244", "1600.61"}, {"236.9", "2599.5"}};
  std::vector<std::string> rows;
  for (const std::vector<std::string>& load : loads) rows.push_back(row_alone(game_weight, load));
  std::string file = "name,weight,velocity\n";
  std::string expected;
  for (std::size_t i = 0; i < 6000; ++i) {
    // Every other name holds a comma: in quotes as read, and as written.
    const std::string name = "Load " + std::to_string(i) + (i % 2 == 0 ? " of the bench " : " of the bench, ") +
                             std::string(i % 61, 'x') + " end";
    const std::string cell = i % 2 == 0 ? name : "\"" + name + "\"";
    const std::vector<std::string>& load = loads[i % loads.size()];
    file += cell + "," + load[0] + "," + load[1] + "\n";
    expected += cell + "," + rows[i % loads.size()];
  }
  write("many.csv", file);
  const ProgramRun run = in_folder(game_weight, {"--batch", "--format=csv", "many.csv"});
  EXPECT_EQ(run.err, "");
  ASSERT_GT(run.out.size(), 4 * 65536U);
  const std::string rows_written = run.out.substr(run.out.find('\n') + 1);
  const auto differ = std::mismatch(rows_written.begin(), rows_written.end(), expected.begin(), expected.end());
  EXPECT_TRUE(rows_written == expected) << "they differ from byte " << differ.first - rows_written.begin() << ": "
                                        << testing::PrintToString(
                                               std::string(differ.first, rows_written.end()).substr(0, 80));
}

// The values of a json line's keys, in order, as written (strings without their quotes).
std::vector<std::string> json_values(const std::string& line) {
  std::vector<std::string> values;
  for (std::size_t at = line.find("\":"); at != std::string::npos; at = line.find("\":", at)) {
    at += 2;
    const bool text = line[at] == '"';
    const std::size_t end = text ? line.find('"', at + 1) + 1 : line.find_first_of(",}", at);
    values.push_back(line.substr(at + (text ? 1 : 0), end - at - (text ? 2 : 0)));
    at = end;
  }
  return values;
}

// The cells of a csv line without quotes, split at `delimiter`; with ';' or
// a tab, each decimal comma read as a point.
std::vector<std::string> csv_cells(const std::string& line, char delimiter) {
  std::vector<std::string> cells(1);
  for (const char c : line) {
    if (c == delimiter) {
      cells.emplace_back();
    } else {
      cells.back() += c == ',' && delimiter != ',' ? '.' : c;
    }
  }
  return cells;
}

TEST_F(CommandLineFiles, EachCsvCellIsWhatTheOtherFormatsWrite) {
  // Results written in place, and those beyond it (from 2^22, below
  // 2^-62), entries typed as they are read back and not, true and false.
  write("game.csv",
        "name,weight,velocity\nsmall,150,2800\nheavy,236.876,2599.54\ntypedlong,150.000,2800.0\n"
        "huge,150,1e7\ntiny,1e-30,3\nzero,0,0\nbig,4194304,1\nnear,4194303.5,1.5\n");
  write("powder.csv", "name,powder,price,charge\na,1,30,40\nb,8,52.2,1e-3\nc,1e6,1e-20,1e-5\nd,3.283,52.2,29\n");
  // The entries' fields in another order than their columns, the same value in both.
  write("turned.csv", "name,velocity,weight\nturned,2800,150\nsame,150,150\ntyped,150.0,150\nhuge,1e7,150\n");
  struct Case {
    const std::string* program;
    std::vector<std::string> arguments;
    char delimiter;
  };
  const std::vector<Case> cases{
      {&game_weight, {"game.csv"}, ','},
      {&game_weight, {"--output-delimiter=;", "game.csv"}, ';'},
      {&game_weight, {"--output-delimiter=\t", "--units=metric", "game.csv"}, '\t'},
      {&game_weight, {"--min-energy=2000", "game.csv"}, ','},
      {&game_weight, {"turned.csv"}, ','},
      {&game_weight, {"--velocity=3000", "game.csv"}, ','},
      {&powder_charge, {"powder.csv"}, ','},
      {&powder_charge, {"--output-delimiter=;", "--bullet=0.3", "--per=50,1", "--rounds=20", "powder.csv"}, ';'},
      {&powder_charge, {"--bullets-on-hand=70", "--primer=0.05", "--units=metric", "powder.csv"}, ','},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments{"--batch", "--format=csv"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const ProgramRun csv = in_folder(*c.program, arguments);
    arguments[1] = "--format=json";
    const ProgramRun json = in_folder(*c.program, arguments);
    ASSERT_EQ(csv.err, "") << arguments.back();
    std::vector<std::string> csv_lines;
    std::vector<std::string> json_lines;
    for (std::size_t at = 0, end = 0; (end = csv.out.find('\n', at)) != std::string::npos; at = end + 1)
      csv_lines.push_back(csv.out.substr(at, end - at));
    for (std::size_t at = 0, end = 0; (end = json.out.find('\n', at)) != std::string::npos; at = end + 1)
      json_lines.push_back(json.out.substr(at, end - at));
    // The header, then a row for each json line.
    ASSERT_EQ(csv_lines.size(), json_lines.size() + 1) << csv.out;
    for (std::size_t i = 0; i < json_lines.size(); ++i) {
      EXPECT_EQ(csv_cells(csv_lines[i + 1], c.delimiter), json_values(json_lines[i])) << csv_lines[i + 1] << "\n"
                                                                                      << json_lines[i];
    }
  }
}

}  // namespace
