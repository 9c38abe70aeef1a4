// SPDX-License-Identifier: MIT
// The shell completions the build writes from the options tables, run by
// the shells themselves: bash's completion function called as bash calls
// it, fish's `complete -C`, and zsh at its prompt in tmux. What they offer
// is checked against what the program takes: every option of its --help,
// the words of --format and --units, and file names after --batch.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/run_program.hpp"
#include "support/temporary_folder.hpp"
#include "support/tmux_session.hpp"

namespace {

using test_support::command_output;

const std::string completions = COMPLETIONS_DIR;

bool have(const std::string& shell) { return std::system(("command -v " + shell + " > /dev/null 2>&1").c_str()) == 0; }

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) {
    if (!line.empty()) lines.push_back(line);
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

// The long and short options of the program's --help, as `--name` or `-x`.
std::vector<std::string> options_of_help(const std::string& command) {
  const std::string help = test_support::run_program(command + " --help", "").out;
  std::istringstream section(help.substr(help.find("Options:\n") + 9));
  std::vector<std::string> names;
  for (std::string line; std::getline(section, line) && !line.empty();) {
    std::istringstream words(line);
    for (std::string word; words >> word && word.starts_with("-");) {
      if (word.ends_with(",")) word.pop_back();
      names.push_back(word.substr(0, word.find('=')));
    }
  }
  return names;
}

// A folder of the test's own, removed when it goes: `path` with a few
// files, in which the shells complete, a script of the test's beside it,
// and `bin`, where the programs are found by their names, as installed (the
// completions ask them for the loads' names).
struct Folder {
  const test_support::TemporaryFolder made{"completions_test"};
  const std::string top = made.string();
  const std::string path = made.file("files");
  const std::string bin = made.file("bin");
  Folder() {
    for (const std::string file : {"loads.csv", "log.txt", "other.csv"}) made.write("files/" + file, "150 3000\n");
    // A loads file beside them, as the configuration keeps it: a byte-order
    // mark, quotes, a note over two lines, a comment and a blank line among its loads.
    made.write("reloading-calculators/loads.csv",
               "\xEF\xBB\xBF Name ,weight,velocity,notes\r\n\"308 Win\",150,2800,\"first line\r\nsecond "
               "line\"\r\n# old\r\n\r\n\"Say \"\"hi\"\"\",165,2700,\r\n223,55,3200,\r\n");
    // Each program under its name, through the command the tests run it by (qemu, wine).
    for (const auto& [program, command] :
         {std::pair{"game_weight", GAME_WEIGHT_PATH}, {"powder_charge", POWDER_CHARGE_PATH}}) {
      const std::string script =
          made.write(std::string("bin/") + program, std::string("#!/bin/sh\nexec ") + command + " \"$@\"\n");
      std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    }
  }
};

// What bash's completion function for `program` offers for the words, the
// last one being completed, in `folder`, with the shell's `assignments` exported.
std::vector<std::string> bash_offers(const std::string& program, const std::string& words, const std::string& folder,
                                     const std::string& assignments = "") {
  const std::string script = completions + "/bash-completion/completions/" + program;
  // A word that ends the line with a space is an empty word to complete.
  std::string quoted;
  std::istringstream split(words);
  for (std::string word; split >> word;) quoted += "'" + word + "' ";
  if (words.ends_with(" ")) quoted += "''";
  std::ofstream(folder + "/../complete.sh")
      << "export PATH=" << folder << "/../bin:$PATH " << assignments << "\ncd " << folder << " && source " << script
      << "\nCOMP_WORDS=(" << quoted << ")\nCOMP_CWORD=$((${#COMP_WORDS[@]} - 1))\n_" << program
      << " 2>/dev/null\nprintf '%s\\n' \"${COMPREPLY[@]}\"\n";
  return lines_of(command_output("bash --norc --noprofile " + folder + "/../complete.sh 2>/dev/null"));
}

class Completions : public testing::TestWithParam<std::string> {};

TEST_P(Completions, BashOffersWhatTheProgramTakes) {
  const std::string& program = GetParam();
  const std::string command = program == "game_weight" ? GAME_WEIGHT_PATH : POWDER_CHARGE_PATH;
  const Folder folder;
  // Every option of --help, those with a value ending in "=".
  const std::vector<std::string> all = bash_offers(program, program + " -", folder.path);
  for (const std::string& name : options_of_help(command)) {
    const bool offered = std::find(all.begin(), all.end(), name) != all.end() ||
                         std::find(all.begin(), all.end(), name + "=") != all.end();
    EXPECT_TRUE(offered) << name << " is not offered";
  }
  EXPECT_EQ(bash_offers(program, program + " --fo", folder.path), std::vector<std::string>{"--format="});
  // The words of --format and --units: apart, after a split "=", in one word, after a prefix.
  EXPECT_EQ(bash_offers(program, program + " --format cs", folder.path), std::vector<std::string>{"csv"});
  EXPECT_EQ(bash_offers(program, program + " --format c", folder.path), (std::vector<std::string>{"chart", "csv"}));
  EXPECT_EQ(bash_offers(program, program + " --format = j", folder.path), std::vector<std::string>{"json"});
  EXPECT_EQ(bash_offers(program, program + " --format =", folder.path),
            (std::vector<std::string>{"chart", "csv", "json", "svg", "table", "text"}));
  EXPECT_EQ(bash_offers(program, program + " --form=te", folder.path), std::vector<std::string>{"--form=text"});
  EXPECT_EQ(bash_offers(program, program + " --form=t", folder.path),
            (std::vector<std::string>{"--form=table", "--form=text"}));
  EXPECT_EQ(bash_offers(program, program + " --units m", folder.path), std::vector<std::string>{"metric"});
  // Nothing for a number; file names after --batch, and not before.
  EXPECT_EQ(bash_offers(program, program + " --format csv --batch ", folder.path),
            (std::vector<std::string>{"loads.csv", "log.txt", "other.csv"}));
  EXPECT_EQ(bash_offers(program, program + " --batch l", folder.path),
            (std::vector<std::string>{"loads.csv", "log.txt"}));
  EXPECT_EQ(bash_offers(program, program + " l", folder.path), std::vector<std::string>{});
  // Nothing after a text or a count; file names after --loads-file; the
  // names of the loads file's loads after --load, quoted for the shell.
  EXPECT_EQ(bash_offers(program, program + " --delimiter ", folder.path), std::vector<std::string>{});
  EXPECT_EQ(bash_offers(program, program + " --loads-file o", folder.path), std::vector<std::string>{"other.csv"});
  const std::string loads_file = folder.top + "/reloading-calculators/loads.csv";
  EXPECT_EQ(bash_offers(program, program + " --loads-file " + loads_file + " --load ", folder.path),
            (std::vector<std::string>{"223", "308\\ Win", "Say\\ \\\"hi\\\""}));
  EXPECT_EQ(bash_offers(program, program + " --loads-f=" + loads_file + " --load=3", folder.path),
            std::vector<std::string>{"--load=308\\ Win"});
  EXPECT_EQ(bash_offers(program, program + " --loads-file missing.csv --load ", folder.path),
            std::vector<std::string>{});
  // The configuration's loads file where none is named.
  EXPECT_EQ(bash_offers(program, program + " --load=S", folder.path, "XDG_CONFIG_HOME=" + folder.top),
            std::vector<std::string>{"--load=Say\\ \\\"hi\\\""});
  EXPECT_EQ(bash_offers(program, program + " --load=S", folder.path, "XDG_CONFIG_HOME=relative HOME=/nonexistent"),
            std::vector<std::string>{});
}

TEST_P(Completions, FishOffersWhatTheProgramTakes) {
  if (!have("fish")) GTEST_SKIP() << "fish is not installed";
  const std::string& program = GetParam();
  const std::string command = program == "game_weight" ? GAME_WEIGHT_PATH : POWDER_CHARGE_PATH;
  const Folder folder;
  const std::string script = completions + "/fish/vendor_completions.d/" + program + ".fish";
  const auto offers = [&](const std::string& line) {
    // Each candidate, without the description fish puts after a tab.
    std::vector<std::string> words;
    for (std::string candidate : lines_of(command_output("cd " + folder.path + " && PATH=" + folder.bin +
                                                         ":$PATH fish --no-config -c 'source " + script +
                                                         "; complete -C \"" + line + "\"' 2>/dev/null"))) {
      words.push_back(candidate.substr(0, candidate.find('\t')));
    }
    return words;
  };
  const std::vector<std::string> all = offers(program + " -");
  for (const std::string& name : options_of_help(command)) {
    if (name == "--") continue;
    EXPECT_NE(std::find(all.begin(), all.end(), name), all.end()) << name << " is not offered";
  }
  EXPECT_EQ(offers(program + " --format="),
            (std::vector<std::string>{"--format=chart", "--format=csv", "--format=json", "--format=svg",
                                      "--format=table", "--format=text"}));
  EXPECT_EQ(offers(program + " --units "), (std::vector<std::string>{"imperial", "metric"}));
  EXPECT_EQ(offers(program + " --batch l"), (std::vector<std::string>{"loads.csv", "log.txt"}));
  EXPECT_EQ(offers(program + " l"), std::vector<std::string>{});
  const std::string loads_file = folder.top + "/reloading-calculators/loads.csv";
  EXPECT_EQ(offers(program + " --loads-file=" + loads_file + " --load "),
            (std::vector<std::string>{"223", "308 Win", "Say \"hi\""}));
}

TEST_P(Completions, ZshReadsItsScriptWithEveryOption) {
  const std::string& program = GetParam();
  const std::string command = program == "game_weight" ? GAME_WEIGHT_PATH : POWDER_CHARGE_PATH;
  const std::string script = completions + "/zsh/site-functions/_" + program;
  std::ifstream file(script);
  std::stringstream text;
  text << file.rdbuf();
  ASSERT_TRUE(text.str().starts_with("#compdef " + program + "\n")) << script;
  for (const std::string& name : options_of_help(command)) {
    if (name == "--" || name.size() == 2) continue;
    // Alone, as '--name..., or with its short form, as {-x,--name}.
    const bool named =
        text.str().find("'" + name) != std::string::npos || text.str().find("," + name + "}") != std::string::npos;
    EXPECT_TRUE(named) << name;
  }
  EXPECT_NE(text.str().find(":(text csv json table svg chart)"), std::string::npos);
  EXPECT_NE(text.str().find(":(imperial metric)"), std::string::npos);
  if (!have("zsh")) GTEST_SKIP() << "zsh is not installed";
  EXPECT_EQ(std::system(("zsh -n " + script).c_str()), 0) << "zsh cannot parse " << script;
}

// The window's rows once one of them starts with `text`, or as they were when the wait gave up.
std::string rows_when(const test_support::TmuxSession& session, const std::string& text) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  std::string rows;
  do {
    rows.clear();
    for (const std::string& row : test_support::capture_rows(session, 20)) rows += row + "\n";
    if (rows.starts_with(text) || rows.find("\n" + text) != std::string::npos) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  } while (std::chrono::steady_clock::now() < deadline);
  return rows;
}

// zsh at its prompt in a tmux window, completing with Tab as a user does.
TEST_P(Completions, ZshCompletesAtItsPrompt) {
  if (!have("zsh") || !have("tmux")) GTEST_SKIP() << "zsh or tmux is not installed";
  const std::string& program = GetParam();
  const Folder folder;
  test_support::TmuxSession session = test_support::start_tmux("cd " + folder.path + " && env -i PATH=" + folder.bin +
                                                                   ":/usr/bin:/bin TERM=xterm HOME=" + folder.top +
                                                                   " XDG_CONFIG_HOME=" + folder.top + " zsh -f",
                                                               100, 20);
  // Ended however the test ends.
  struct Ending {
    test_support::TmuxSession& session;
    ~Ending() { test_support::end_tmux(session); }
  } ending{session};
  const auto type = [&](const std::string& keys) {
    test_support::tmux(session, "send-keys -t calc -l '" + keys + "'");
  };
  // The completions found as an installed package's are, and a plain prompt.
  std::ofstream(folder.top + "/setup.zsh") << "fpath=(" << completions
                                           << "/zsh/site-functions $fpath)\nautoload -U compinit\ncompinit -u -D\n"
                                              "PS1='%% '\n";
  type("source " + folder.top + "/setup.zsh");
  test_support::tmux(session, "send-keys -t calc Enter");
  type("clear");
  test_support::tmux(session, "send-keys -t calc Enter");
  // The capture drops the blank after the prompt's %.
  const std::string prompt = rows_when(session, "%\n");
  ASSERT_TRUE(prompt.starts_with("%\n")) << prompt;
  type(program + " --fo");
  test_support::tmux(session, "send-keys -t calc Tab");
  EXPECT_NE(rows_when(session, "% " + program + " --format=").find("% " + program + " --format="), std::string::npos);
  type("j");
  test_support::tmux(session, "send-keys -t calc Tab");
  EXPECT_NE(rows_when(session, "% " + program + " --format=json").find("% " + program + " --format=json"),
            std::string::npos);
  // After --batch, the files.
  test_support::tmux(session, "send-keys -t calc C-u");
  type(program + " --batch loa");
  test_support::tmux(session, "send-keys -t calc Tab");
  const std::string batch = rows_when(session, "% " + program + " --batch loads.csv");
  EXPECT_NE(batch.find("% " + program + " --batch loads.csv"), std::string::npos) << batch;
  // After --load, the names of the configuration's loads file, quoted for the shell.
  test_support::tmux(session, "send-keys -t calc C-u");
  type(program + " --load=30");
  test_support::tmux(session, "send-keys -t calc Tab");
  const std::string load = rows_when(session, "% " + program + " --load=308\\ Win");
  EXPECT_NE(load.find("% " + program + " --load=308\\ Win"), std::string::npos) << load;
  EXPECT_TRUE(test_support::end_tmux(session));
}

INSTANTIATE_TEST_SUITE_P(Programs, Completions, testing::Values("game_weight", "powder_charge"),
                         [](const testing::TestParamInfo<std::string>& program) { return program.param; });

}  // namespace
