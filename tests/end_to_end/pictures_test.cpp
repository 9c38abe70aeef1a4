// SPDX-License-Identifier: MIT
// The pictures and the limits, end to end: a solver's range table held to
// --min-energy as svg (well-formed by xmllint, drawn by headless Chromium:
// the screenshot shows the legend's colours and the limit line, neither
// blank nor filled), as a chart at a pseudo-terminal of 80x25 and 120x40
// and in ASCII; the verdict column and the closing line in the other
// formats; the limits' usage errors, from a saved load and over a ladder;
// and the rows a picture holds, a ladder over them refused before any row
// and a batch stopped at them.

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_program.hpp"
#include "support/terminal_session.hpp"
#include "support/tmux_session.hpp"

namespace {

using test_support::ProgramRun;
using test_support::run_program;
using test_support::RunOptions;

const std::string game_weight = GAME_WEIGHT_PATH;
const std::string png_colours = PNG_COLOURS_SCRIPT;

// The svg's colours of the three results and of the limits.
const std::vector<std::string> legend_colours{"#1f77b4", "#d62728", "#2ca02c", "#000000"};

constexpr std::string_view range_table =
    "Range (yd),Velocity (fps),Drop (in)\n"
    "0,2820,-1.5\n100,2581,0\n200,2354,-3.2\n300,2139,-12\n400,1935,-28\n500,1744,-52.6\n600,1565,-87.4\n";
constexpr std::string_view closing = "Meets 1000 ft-lbf out to 500 yd; not at 600 yd.";

bool have(const std::string& command) {
  return std::system(("command -v " + command + " > /dev/null 2>&1").c_str()) == 0;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) {
    if (line.ends_with('\r')) line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The columns a line of the screen takes: its characters, escape sequences (colours) left out.
std::size_t columns_of(const std::string& line) {
  std::size_t columns = 0;
  for (std::size_t at = 0; at < line.size(); ++at) {
    if (line[at] == '\x1b') {
      at = line.find('m', at);
      if (at == std::string::npos) break;
      continue;
    }
    if ((static_cast<unsigned char>(line[at]) & 0xC0U) != 0x80U) ++columns;
  }
  return columns;
}

// A folder of the test's own with the range table, removed with it.
class Pictures : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = testing::TempDir() + "pictures_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    write("range.csv", std::string(range_table));
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  void write(const std::string& name, const std::string& bytes) {
    std::filesystem::create_directories((folder / name).parent_path());
    std::ofstream(folder / name, std::ios::binary) << bytes;
  }
  std::string path(const std::string& name) const { return (folder / name).string(); }

  ProgramRun in_folder(const std::vector<std::string>& arguments, std::vector<std::string> environment = {}) {
    RunOptions options;
    options.arguments = arguments;
    options.working_directory = folder.string();
    environment.push_back("XDG_CONFIG_HOME=" + folder.string() + "/config");
    options.environment = environment;
    return run_program(game_weight, "", options);
  }

  // The range table held to 1000 ft-lbf, in `format`.
  ProgramRun range_run(const std::string& format, std::vector<std::string> environment = {}) {
    return in_folder({"--batch", "--weight=150", "--min-energy=1000", "--format=" + format, "range.csv"},
                     std::move(environment));
  }

  std::filesystem::path folder;
};

TEST_F(Pictures, SvgIsOneSelfContainedWellFormedDrawing) {
  const ProgramRun run = range_run("svg");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(run.out.starts_with("<?xml")) << run.out;
  EXPECT_TRUE(run.out.ends_with("</svg>\n"));
  // Nothing of its own beyond itself: no script, no link, no font.
  for (const std::string outside : {"<script", "href", "url(", "@import", "@font-face", "<image"}) {
    EXPECT_EQ(run.out.find(outside), std::string::npos) << outside;
  }
  // A line a result, the limit dashed, the axes' names with their units.
  const std::vector<std::string> lines = lines_of(run.out);
  EXPECT_EQ(
      std::count_if(lines.begin(), lines.end(), [](const std::string& line) { return line.starts_with("<polyline"); }),
      3);
  for (const std::string shown : {"stroke-dasharray", "--min-energy 1000 ft-lbf", "Energy (ft-lbf)", "Game weight (lb)",
                                  "Range (yd)", ">500<", ">2500<"}) {
    EXPECT_NE(run.out.find(shown), std::string::npos) << shown;
  }
  if (!have("xmllint")) GTEST_SKIP() << "xmllint is not installed";
  write("range.svg", run.out);
  EXPECT_EQ(std::system(("xmllint --noout " + path("range.svg")).c_str()), 0);
}

TEST_F(Pictures, SvgInMetricNamesItsUnitsAndEscapesAHeader) {
  write("metric.csv", "range_m,velocity_mps,\"<note & more>\"\n0,850,a\n100,780,b\n200,715,c\n");
  const ProgramRun run =
      in_folder({"--batch", "--units=metric", "--weight=9.72", "--min-energy=1400", "--format=svg", "metric.csv"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  for (const std::string shown : {"Energy (J)", "Game weight (kg)", "--min-energy 1400 J", ">range_m<"}) {
    EXPECT_NE(run.out.find(shown), std::string::npos) << shown;
  }
  write("metric.svg", run.out);
  if (have("xmllint")) {
    EXPECT_EQ(std::system(("xmllint --noout " + path("metric.svg")).c_str()), 0);
  }
}

TEST_F(Pictures, SvgAsABrowserShowsIt) {
  if (!have("chromium")) GTEST_SKIP() << "chromium is not installed";
  if (!have("python3")) GTEST_SKIP() << "python3 is not installed";
  const ProgramRun run = range_run("svg");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  write("range.svg", run.out);
  std::filesystem::create_directories(folder / "profile");
  const std::string sandbox = ::geteuid() == 0 ? " --no-sandbox" : "";
  const std::string shot =
      "chromium --headless --disable-gpu --no-first-run --disable-background-networking "
      "--disable-component-update --disable-sync --user-data-dir=" +
      path("profile") + sandbox + " --screenshot=" + path("range.png") + " --window-size=800,600 file://" +
      path("range.svg") + " > /dev/null 2>&1";
  ASSERT_EQ(std::system(shot.c_str()), 0);
  std::string colours;
  for (const std::string& colour : legend_colours) colours += " '" + colour + "'";
  std::istringstream counts(test_support::command_output("python3 " + png_colours + " " + path("range.png") + colours));
  std::size_t total = 0;
  std::size_t white = 0;
  ASSERT_TRUE(counts >> total >> white);
  EXPECT_EQ(total, 800U * 600U);
  // Neither blank nor filled: a white ground with the drawing on it.
  EXPECT_LT(white, total * 98 / 100);
  EXPECT_GT(white, total / 2);
  // Each colour of the legend in its swatch and its line.
  for (const std::string& colour : legend_colours) {
    std::size_t count = 0;
    ASSERT_TRUE(counts >> count) << colour;
    EXPECT_GT(count, 300U) << colour;
  }
}

// The chart of the range table at a pseudo-terminal of `columns` by `rows`, in UTF-8.
std::string chart_at_terminal(const std::string& folder, unsigned short columns, unsigned short rows) {
  test_support::TerminalOptions options;
  options.columns = columns;
  options.rows = rows;
  test_support::TerminalSession session = test_support::start_on_terminal(
      "env LANG=C.UTF-8 LC_ALL= " + game_weight + " --batch --weight=150 --min-energy=1000 --format=chart " + folder +
          "/range.csv",
      options);
  const int status = test_support::wait_for_exit(session);
  std::string shown = session.screen_bytes;
  test_support::close_session(session);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  return shown;
}

TEST_F(Pictures, ChartFillsTheTerminalItIsShownOn) {
  // A Windows program under wine takes its window from wine's console, not the pseudo-terminal.
  if (game_weight.ends_with(".exe")) GTEST_SKIP() << "the window is the Windows console's";
  for (const auto& [columns, rows] : {std::pair<unsigned short, unsigned short>{80, 25}, {120, 40}}) {
    SCOPED_TRACE(std::to_string(columns) + "x" + std::to_string(rows));
    const std::string all = chart_at_terminal(folder.string(), columns, rows);
    const std::vector<std::string> lines = lines_of(all);
    // A line short of the window, so that the prompt after it keeps the top in sight.
    EXPECT_EQ(lines.size(), rows - 1U);
    std::size_t widest = 0;
    for (const std::string& line : lines) {
      EXPECT_LE(columns_of(line), columns) << line;
      widest = std::max(widest, columns_of(line));
    }
    EXPECT_EQ(widest, columns);
    // Braille dots, the colours of a terminal, the legend and the ticks.
    EXPECT_NE(all.find("\xe2\xa1"), std::string::npos);
    EXPECT_NE(all.find("\x1b[34m"), std::string::npos);
    for (const std::string shown : {"energy_ftlbf", "ogw_large_game_lb", "--min-energy 1000 ft-lbf", "Range (yd)",
                                    "Energy (ft-lbf)", "2000", "500"}) {
      EXPECT_NE(all.find(shown), std::string::npos) << shown;
    }
    EXPECT_EQ(lines.back(), closing);
  }
}

TEST_F(Pictures, ChartInAsciiThroughAPipeIs80By24) {
  // Not UTF-8 by the locale, or a dumb terminal: ASCII alone.
  for (const std::vector<std::string>& environment :
       {std::vector<std::string>{"LANG=C", "LC_ALL=", "LC_CTYPE="}, {"LANG=C.UTF-8", "LC_ALL=", "TERM=dumb"}}) {
    SCOPED_TRACE(environment.front());
    const ProgramRun run = range_run("chart", environment);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    for (const char c : run.out) ASSERT_LT(static_cast<unsigned char>(c), 0x80U) << run.out;
    EXPECT_EQ(run.out.find('\x1b'), std::string::npos) << "no colour through a pipe";
    const std::vector<std::string> lines = lines_of(run.out);
    EXPECT_EQ(lines.size(), 23U) << run.out;
    for (const std::string& line : lines) EXPECT_LE(line.size(), 80U) << line;
    EXPECT_NE(run.out.find("** ogw_varment_lb  oo ogw_large_game_lb  ## energy_ftlbf"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("1000+=="), std::string::npos) << "the limit across, at its tick: " << run.out;
    EXPECT_NE(run.out.find("     0          100          200         300         400          500        600\n"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(lines.back(), closing);
  }
}

TEST_F(Pictures, EachRowSaysWhetherItMeetsTheLimits) {
  const ProgramRun csv =
      in_folder({"--batch", "--weight=150", "--min-energy=1000", "--min-velocity=1800", "--format=csv", "range.csv"});
  ASSERT_EQ(csv.exit_code, 0) << csv.err;
  const std::vector<std::string> lines = lines_of(csv.out);
  ASSERT_EQ(lines.size(), 8U) << csv.out;
  EXPECT_EQ(lines[0],
            "Range (yd),Drop (in),weight_gr,velocity_fps,ogw_varment_lb,ogw_large_game_lb,energy_ftlbf,"
            "meets_limits");
  // 1935 fps and 1247.71 ft-lbf at 400 yd; 1744 fps at 500.
  EXPECT_TRUE(lines[5].ends_with(",1247.71,true")) << lines[5];
  EXPECT_TRUE(lines[6].ends_with(",1013.55,false")) << lines[6];
  // Without a limit there is no verdict.
  EXPECT_EQ(in_folder({"--batch", "--weight=150", "--format=csv", "range.csv"}).out.find("meets_limits"),
            std::string::npos);

  const ProgramRun json = in_folder({"--format=json", "--game=600", "150", "2600"});
  EXPECT_EQ(json.out,
            "{\"weight_gr\":150,\"velocity_fps\":2600,\"ogw_varment_lb\":197.73,\"ogw_large_game_lb\":593.19,"
            "\"energy_ftlbf\":2252.68,\"meets_limits\":false}\n");
  const ProgramRun varment = in_folder({"--format=json", "--varment-game=190", "150", "2600"});
  EXPECT_NE(varment.out.find("\"meets_limits\":true"), std::string::npos) << varment.out;

  const ProgramRun text = in_folder({"--min-energy=1000", "--min-velocity=2700", "150", "2600"});
  EXPECT_TRUE(text.out.ends_with("footpounds.\nFalls short of 2700 fps.\n")) << text.out;
  const ProgramRun met = in_folder({"--min-energy=1000", "--game=500", "150", "2600"});
  EXPECT_TRUE(met.out.ends_with("footpounds.\nMeets 500 lb game and 1000 ft-lbf.\n")) << met.out;
}

TEST_F(Pictures, TheClosingLineNamesHowFarTheLimitsAreMet) {
  const ProgramRun table = range_run("table");
  ASSERT_EQ(table.exit_code, 0) << table.err;
  EXPECT_EQ(lines_of(table.out).back(), closing);
  const ProgramRun text = range_run("text");
  EXPECT_EQ(lines_of(text.out).back(), closing);
  // Over a ladder, its last value that meets them; --x names the x.
  const ProgramRun ladder = in_folder({"--min-energy=2000", "150", "2400:2600:50"});
  EXPECT_EQ(lines_of(ladder.out).back(), "Meets 2000 ft-lbf out to 2600 fps, the last row.") << ladder.out;
  const ProgramRun none = in_folder({"--min-energy=5000", "150", "2400:2600:50"});
  EXPECT_EQ(lines_of(none.out).back(), "Does not meet 5000 ft-lbf at 2400 fps or after.") << none.out;
  const ProgramRun by_drop = in_folder({"--batch", "--weight=150", "--min-energy=1000", "--x=Drop (in)", "range.csv"});
  EXPECT_EQ(lines_of(by_drop.out).back(), "Meets 1000 ft-lbf out to -52.6 in; not at -87.4 in.") << by_drop.out;
  // A saved load may hold a limit: its rows are held to it, its name kept in front.
  write("config/reloading-calculators/loads.csv", "name,weight,velocity,min-energy\nDeer,150,2600,2500\n");
  const ProgramRun saved = in_folder({"--load=Deer", "--format=csv"});
  EXPECT_EQ(saved.out,
            "name,weight_gr,velocity_fps,ogw_varment_lb,ogw_large_game_lb,energy_ftlbf,meets_limits\n"
            "Deer,150,2600,197.73,593.19,2252.68,false\n")
      << saved.err;
}

TEST_F(Pictures, UsageErrorsOfTheLimitsAndThePictures) {
  struct Case {
    std::vector<std::string> arguments;
    std::string error;
  };
  const std::vector<Case> cases{
      {{"--min-energy=0", "150", "2600"}, "--min-energy is a number above 0, not \"0\""},
      {{"--min-velocity=-5", "150", "2600"}, "--min-velocity is a number above 0, not \"-5\""},
      {{"--game=abc", "150", "2600"}, "not a number for the game: \"abc\""},
      {{"--varment-game=", "150", "2600"}, "not a number for the varment-game: \"\""},
      {{"--x=Wind", "--batch", "--weight=150", "--format=svg", "range.csv"},
       "--x names no column: \"Wind\" (the columns: Range (yd), Drop (in), weight_gr, velocity_fps, ogw_varment_lb, "
       "ogw_large_game_lb, energy_ftlbf)"},
      {{"--plot=energy,ogw_varment_lb", "--format=svg", "150", "2600"},
       "--plot names no column drawn: \"energy\" (the columns: weight_gr, velocity_fps, ogw_varment_lb, "
       "ogw_large_game_lb, energy_ftlbf)"},
      {{"--format=chart", "150", "1:10001:1"},
       "--format=chart takes at most 10000 rows; the ladders give more: use csv, or a wider step"},
      {{"--format=svg", "100:199:1", "2000:2100:1"},
       "--format=svg takes at most 10000 rows; the ladders give more: use csv, or a wider step"},
  };
  for (const Case& c : cases) {
    const ProgramRun run = in_folder(c.arguments);
    SCOPED_TRACE(c.arguments.front());
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "game_weight: " + c.error + "\n");
  }
  // At the limit itself the picture is drawn.
  EXPECT_EQ(in_folder({"--format=svg", "100:199:1", "2000:2099:1"}).exit_code, 0);
}

TEST_F(Pictures, PlotChoosesTheLinesDrawn) {
  const ProgramRun run = in_folder({"--batch", "--weight=150", "--plot=energy_ftlbf", "--format=svg", "range.csv"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::vector<std::string> lines = lines_of(run.out);
  EXPECT_EQ(
      std::count_if(lines.begin(), lines.end(), [](const std::string& line) { return line.starts_with("<polyline"); }),
      1);
  EXPECT_EQ(run.out.find("Game weight"), std::string::npos);
}

TEST_F(Pictures, ABatchPastTheRowsAPictureHoldsStopsWithNothingDrawn) {
  std::string big = "Range (yd),Velocity (fps)\n";
  for (int row = 0; row <= 10'000; ++row) big += std::to_string(row) + ",3000\n";
  write("big.csv", big);
  const ProgramRun run = in_folder({"--batch", "--weight=150", "--format=svg", "big.csv"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "game_weight: --format=svg takes at most 10000 rows: the batch stops there; use csv for more\n");
}

TEST_F(Pictures, ATableOfEveryColumnDrawsALimitLineOnlyForALimitGiven) {
  // powder_charge's table with what the shelf allows has the most columns
  // of either program, and no limit of its own: no limit line in its svg,
  // nor in its chart's legend.
  const std::string powder_charge = POWDER_CHARGE_PATH;
  RunOptions options;
  options.arguments = {"--batch", "--format=svg", "--cases-on-hand=100", "--bullets-on-hand=80", "--per=20,50"};
  const ProgramRun svg = run_program(powder_charge, "powder,price,charge\n10,20,30\n5,25,40\n", options);
  ASSERT_EQ(svg.exit_code, 0) << svg.err;
  EXPECT_NE(svg.out.find("<svg"), std::string::npos);
  EXPECT_EQ(svg.out.find("stroke-dasharray"), std::string::npos);
  EXPECT_EQ(svg.out.find(">-- "), std::string::npos);
}

}  // namespace
