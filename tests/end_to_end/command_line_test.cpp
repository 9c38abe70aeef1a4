// SPDX-License-Identifier: MIT
// The command line of both programs: --help and --version answer, and the
// help agrees with the manual page. (LoadStream from arguments and batches, and
// the usage errors: command_line_loads_test.cpp.)

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/run_program.hpp"
#include "support/tmux_session.hpp"

namespace {

using test_support::ProgramRun;
using test_support::run_program;

struct Program {
  std::string name;
  std::string command;
  std::string man_page;
};

void PrintTo(const Program& program, std::ostream* out) { *out << program.name; }

class CommandLine : public testing::TestWithParam<Program> {};

TEST_P(CommandLine, HelpGoesToStandardOutput) {
  const ProgramRun run = run_program(GetParam().command + " --help", "");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(run.out.starts_with("Usage: " + GetParam().name + " [OPTION]... ")) << run.out;
  EXPECT_NE(run.out.find("| " + GetParam().name), std::string::npos) << "an example with a pipe";
  EXPECT_NE(run.out.find(GetParam().name + " --batch --format=csv log.csv"), std::string::npos)
      << "an example of a batch";
  // Every line fits the 80 columns.
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80U) << line;
}

TEST_P(CommandLine, HelpEndsWithWhereTheManualIs) {
  const ProgramRun run = run_program(GetParam().command + " --help", "");
#ifdef PROGRAMS_FOR_WINDOWS
  // The zip for Windows has no manual pages.
  EXPECT_EQ(run.out.find("man "), std::string::npos) << run.out;
#else
  // After a blank line, or after where bugs go where the build names it.
  const std::string last = "Full documentation: man " + GetParam().name + "\n";
  EXPECT_TRUE(run.out.ends_with("\n\n" + last) ||
              (run.out.ends_with("\n" + last) && run.out.find("\n\nReport bugs to: ") != std::string::npos))
      << run.out;
#endif
}

TEST_P(CommandLine, HelpAnywhereWins) {
  for (const std::string arguments : {"-h", "--bogus 150 --help", "--version --help", "1 2 3 4 5 -h"}) {
    SCOPED_TRACE(arguments);
    const ProgramRun run = run_program(GetParam().command + " " + arguments, "");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_TRUE(run.out.starts_with("Usage: ")) << run.out;
    EXPECT_EQ(run.err, "");
  }
}

TEST_P(CommandLine, VersionNamesTheProgramItsLicenceAndNoWarranty) {
  for (const std::string option : {"--version", "-V", "--format=xml -V"}) {
    const ProgramRun run = run_program(GetParam().command + " " + option, "");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_TRUE(std::regex_match(
        // The release's version, or after it the commit built: 1.2.2+3.gabc1234, 1.2.2+gabc1234.
        run.out, std::regex(GetParam().name + " \\(reloading-calculators\\) [0-9]+\\.[0-9]+\\.[0-9]+"
                                              "(\\+([0-9]+\\.)?g[0-9a-f]+)?\n"
                                              "Copyright \\(C\\) 2026 The Reloading Calculators authors\n"
                                              "License MIT: <https://opensource.org/licenses/MIT>\\.\n"
                                              "This is free software: you are free to change and redistribute it\\.\n"
                                              "There is NO WARRANTY, to the extent permitted by law\\.\n")))
        << run.out;
  }
}

TEST_P(CommandLine, AnArgumentNotUnderstoodIsAnErrorWithoutOutput) {
  for (const std::string arguments : {"--verbose", "150", "--", "--help=yes"}) {
    SCOPED_TRACE(arguments);
    const ProgramRun run = run_program(GetParam().command + " " + arguments, "150 3000\nn\n");
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.err.starts_with(GetParam().name + ": ")) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
}

TEST_P(CommandLine, HelpThatCannotBeWrittenIsAFailure) {
  test_support::RunOptions full;
  full.output_to_dev_full = true;
  EXPECT_EQ(run_program(GetParam().command + " --help", "", full).exit_code, 1);
}

// The manual page's text with its escapes for the minus sign undone.
std::string man_source(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return std::regex_replace(text.str(), std::regex("\\\\-"), "-");
}

// The entries of a section of the help, up to the next blank line: a line
// with two leading spaces, and the more deeply indented lines that go on
// with it, joined by a space.
std::vector<std::string> help_section(const std::string& help, const std::string& heading) {
  std::vector<std::string> lines;
  std::istringstream text(help.substr(help.find(heading + "\n") + heading.size() + 1));
  for (std::string line; std::getline(text, line) && !line.empty();) {
    if (line.starts_with("   ") && !lines.empty()) {
      lines.back() += " " + line.substr(line.find_first_not_of(' '));
    } else {
      lines.push_back(line);
    }
  }
  return lines;
}

// Text with every run of white space as one space.
std::string collapsed(const std::string& text) { return std::regex_replace(text, std::regex("\\s+"), " "); }

TEST_P(CommandLine, HelpAndManualPageAgree) {
  const std::string help = run_program(GetParam().command + " --help", "").out;
  const std::string man = man_source(GetParam().man_page);
  ASSERT_FALSE(man.empty()) << GetParam().man_page;
  // Each option and each exit status with the same words, as a tagged paragraph.
  for (const std::string& heading : {std::string("Options:"), std::string("Exit status:")}) {
    for (const std::string& line : help_section(help, heading)) {
      SCOPED_TRACE(line);
      // Two spaces, the option or status, two spaces or more, its text.
      ASSERT_TRUE(line.starts_with("  ") && line.size() > 2 && line[2] != ' ');
      const std::size_t gap = line.find("  ", 2);
      ASSERT_NE(gap, std::string::npos);
      const std::string name = line.substr(2, gap - 2);
      const std::string text = line.substr(line.find_first_not_of(' ', gap));
      EXPECT_NE(man.find(".TP\n.B " + name + "\n" + text + "\n"), std::string::npos);
    }
  }
  // The two modes, in the same sentences.
  const std::string man_text = collapsed(man);
  for (const std::string& sentence :
       {std::string("At a terminal the entries are typed on an edited line (Up recalls earlier ones) and keys are "
                    "single keystrokes."),
        std::string("From a pipe or a file the entries are read in turn and the answer is the first character of "
                    "the next line."),
        std::string("With --batch it reads loads from the files named, in turn (- is standard input), else from "
                    "standard input, one load a line, as spreadsheets write csv (quotes, CR LF, ';' or tab with "
                    "--delimiter or from the header)."),
        std::string("Blank lines and lines starting with # are skipped, and a line that is refused or faults is "
                    "named on standard error while the others go on."),
        std::string("An entry given as an option applies to every row.")}) {
    SCOPED_TRACE(sentence);
    EXPECT_NE(collapsed(help).find(sentence), std::string::npos);
    EXPECT_NE(man_text.find(sentence), std::string::npos);
  }
  // Each section once, FILES among them (the loads file, the completions and where Windows keeps them).
  for (const std::string section : {".SH FILES\n", ".SH ENVIRONMENT\n", ".SH OPTIONS\n"}) {
    SCOPED_TRACE(section);
    const std::size_t first = man.find(section);
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(man.find(section, first + 1), std::string::npos);
  }
  EXPECT_NE(man.find("%APPDATA%\\(rsreloading-calculators\\(rsloads.csv"), std::string::npos);
}

// The manual page as groff sets it for a terminal `columns` wide, without
// bold or underlining; empty where groff is not there.
std::string rendered_man_page(const std::string& path, int columns) {
  return test_support::command_output("groff -man -Tutf8 -P-cbou -rLL=" + std::to_string(columns - 2) + "n " + path +
                                      " 2>/dev/null");
}

// The column names a batch's csv header gives, in both units.
std::vector<std::string> column_names(const std::string& command) {
  std::vector<std::string> names;
  for (const std::string units : {"imperial", "metric"}) {
    std::istringstream header(run_program(command + " --batch --format=csv --units=" + units, "").out);
    std::string line;
    std::getline(header, line);
    std::istringstream cells(line);
    for (std::string name; std::getline(cells, name, ',');) names.push_back(name);
  }
  return names;
}

TEST_P(CommandLine, ManualPageKeepsColumnNamesWhole) {
  const std::vector<std::string> names = column_names(GetParam().command);
  ASSERT_GE(names.size(), 10U);
  for (const int columns : {80, 60, 40}) {
    const std::string page = rendered_man_page(GetParam().man_page, columns);
    if (page.empty()) GTEST_SKIP() << "groff is not installed";
    for (const std::string& name : names) EXPECT_NE(page.find(name), std::string::npos) << name << " at " << columns;
  }
}

// What the page says is what the program does: each fault message it shows
// is one the program can give, and the example answered n is.
TEST_P(CommandLine, ManualPageExamplesAreTrue) {
  const std::string man = man_source(GetParam().man_page);
  const std::string help = run_program(GetParam().command + " --help", "").out;
  const std::string causes = help.substr(help.find("an arithmetic fault ("));
  const std::vector<std::pair<std::string, std::string>> cause_of{
      {"Divide by 0", "division by zero"}, {"Domain", "division by zero"}, {"Overflow", "overflow"}};
  for (const auto& [fault, cause] : cause_of) {
    if (man.find("Floating point error: " + fault) == std::string::npos) continue;
    EXPECT_NE(causes.substr(0, causes.find(')')).find(cause), std::string::npos) << fault << " in the page";
  }
  const std::regex answered_n("printf '([^']*)' \\| " + GetParam().name + "\n");
  std::smatch example;
  const std::size_t one_pass = man.find("One pass of the conversation from a script, answered n:");
  ASSERT_NE(one_pass, std::string::npos);
  const std::string after = man.substr(one_pass);
  ASSERT_TRUE(std::regex_search(after, example, answered_n));
  // The script as printf makes it of the page's text (\e is a backslash in roff).
  const std::string script = std::regex_replace(example[1].str(), std::regex("\\\\en"), "\n");
  const ProgramRun run = run_program(GetParam().command, script);
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_NE(run.out.find("(y or n)? n\n"), std::string::npos) << "the answer n is not echoed:\n" << run.out;
}

INSTANTIATE_TEST_SUITE_P(Programs, CommandLine,
                         testing::Values(Program{"game_weight", GAME_WEIGHT_PATH, GAME_WEIGHT_MAN_PAGE},
                                         Program{"powder_charge", POWDER_CHARGE_PATH, POWDER_CHARGE_MAN_PAGE}),
                         [](const testing::TestParamInfo<Program>& program) { return program.param.name; });

}  // namespace
