// SPDX-License-Identifier: MIT
// The 80x25 screen as a terminal emulator (tmux) renders it: every row of
// the introduction and of a finished pass, in its columns.

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

#include "support/terminal_session.hpp"

namespace {

using Screen = std::vector<std::string>;

// Runs a shell command and returns its standard output.
std::string command_output(const std::string& command) {
  std::string output;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  std::array<char, 4096> chunk{};
  std::size_t got = 0;
  while ((got = std::fread(chunk.data(), 1, chunk.size(), pipe)) > 0) output.append(chunk.data(), got);
  ::pclose(pipe);
  return output;
}

// A tmux server of its own, with one 80x25 window running the program.
class OnScreen : public testing::Test {
 protected:
  void start(const std::string& program) {
    // A server of each test's own: one that is still shutting down must not
    // take the next test's commands.
    socket = testing::TempDir() + "screen_test_" + std::to_string(::getpid()) + "_" +
             testing::UnitTest::GetInstance()->current_test_info()->name();
    // A parameterised test's name has a slash in it.
    for (char& c : socket.replace(0, testing::TempDir().size(), "")) c = c == '/' ? '_' : c;
    socket = testing::TempDir() + socket;
    // The shell keeps the window open after the program ends, as it left it.
    tmux("-f /dev/null new-session -d -x 80 -y 25 -s calc '" + program + "; exec sleep 600'");
    tty = command_output("tmux -S " + socket + " display-message -p -t calc '#{pane_tty}'");
    if (!tty.empty() && tty.back() == '\n') tty.pop_back();
  }
  void TearDown() override { tmux("kill-server"); }

  std::string tmux(const std::string& arguments) {
    return command_output("tmux -S " + socket + " " + arguments + " 2>&1");
  }

  Screen capture() {
    Screen rows;
    const std::string text = tmux("capture-pane -p -t calc");
    std::size_t at = 0;
    while (at < text.size()) {
      const std::size_t end = text.find('\n', at);
      rows.push_back(text.substr(at, end - at));
      at = end == std::string::npos ? text.size() : end + 1;
    }
    rows.resize(25);
    return rows;
  }

  // The screen once `row` reads `text`, or what it showed when the wait gave up.
  Screen screen_when(std::size_t row, const std::string& text) {
    const auto deadline = std::chrono::steady_clock::now() + test_support::hang_guard;
    Screen rows = capture();
    while (rows[row] != text && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      rows = capture();
    }
    return rows;
  }

  // Waits until the terminal is out of its line mode: the program (or the
  // shell's line editor) reads keystrokes.
  void wait_for_keystroke_mode() {
    const int fd = ::open(tty.c_str(), O_RDONLY | O_NOCTTY);
    ASSERT_GE(fd, 0) << tty;
    const auto deadline = std::chrono::steady_clock::now() + test_support::hang_guard;
    termios settings{};
    while (::tcgetattr(fd, &settings) == 0 && (settings.c_lflag & ICANON) != 0 &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::close(fd);
  }

  void press(const std::string& key) { type(key); }
  // Typed once the program reads keystrokes (as press), so that the terminal
  // cannot echo the keys first.
  void type(const std::string& keys) {
    wait_for_keystroke_mode();
    tmux("send-keys -t calc -l '" + keys + "'");
  }
  void enter() {
    wait_for_keystroke_mode();
    tmux("send-keys -t calc Enter");
  }

  std::string socket;
  std::string tty;
};

Screen screen_of(std::vector<std::string> rows) {
  rows.resize(25);
  return rows;
}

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
  EXPECT_EQ(screen_when(16, game_weight_introduction[16]), game_weight_introduction);
  press("q");
  EXPECT_EQ(screen_when(9, "      Enter the weight of the bullet in grains:")[2], game_weight_finished_pass[2]);
  type("150");
  enter();
  type("3000");
  enter();
  press("n");
  const Screen finished = screen_when(21, game_weight_finished_pass[21]);
  EXPECT_EQ(finished, game_weight_finished_pass);
  // Both game weights stand in column 49, under the entries.
  EXPECT_EQ(finished[9].find("150"), 48U);
  EXPECT_EQ(finished[10].find("3000"), 48U);
  EXPECT_EQ(finished[13].find("303.75"), 48U);
  EXPECT_EQ(finished[14].find("911.25"), 48U);
}

TEST_F(OnScreen, EditedEntriesShowAsTyped) {
  start(GAME_WEIGHT_PATH);
  screen_when(16, game_weight_introduction[16]);
  press("q");
  screen_when(9, "      Enter the weight of the bullet in grains:");
  // 50, two steps left, a 1 in front, then a mistake taken back.
  type("50");
  tmux("send-keys -t calc Left Left");
  type("1");
  tmux("send-keys -t calc End");
  type("9");
  tmux("send-keys -t calc BSpace");
  enter();
  type("3000");
  enter();
  press("n");
  EXPECT_EQ(screen_when(21, game_weight_finished_pass[21]), game_weight_finished_pass);
}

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
    EXPECT_EQ(first[row].find_first_not_of(' ', 49), 50U);
  }

  press("y");
  const Screen second = screen_when(2, "        Enter the weight of the powder in pounds:");
  EXPECT_EQ(second, screen_of({"", "", "        Enter the weight of the powder in pounds:"}));
}

// Job control at a real interactive shell: a run started in the background
// and brought back, and one stopped and brought back, behave as one in the
// foreground, and leave the terminal's settings as they were.
class AtShell : public OnScreen, public testing::WithParamInterface<std::string> {
 protected:
  void SetUp() override {
    settings_file = testing::TempDir() + "settings_" + std::to_string(::getpid());
    start("env -i PATH=/usr/bin:/bin TERM=xterm PS1=\\$\\  " + GetParam());
    wait_for("$ ");
  }

  void TearDown() override {
    OnScreen::TearDown();
    std::remove((settings_file + "_before").c_str());
    std::remove((settings_file + "_after").c_str());
  }

  // A command line typed to the shell, which may be in its line mode (dash).
  void run(const std::string& command) {
    tmux("send-keys -t calc -l '" + command + "'");
    tmux("send-keys -t calc Enter");
  }

  // The whole pane, with what has scrolled off it.
  std::string pane() { return tmux("capture-pane -p -J -S -200 -t calc"); }

  // Waits until `text` shows after what was found before.
  bool wait_for(const std::string& text) {
    const auto deadline = std::chrono::steady_clock::now() + test_support::hang_guard;
    for (;;) {
      const std::string now = pane();
      const std::size_t found = now.find(text, seen);
      if (found != std::string::npos) {
        seen = found + text.size();
        return true;
      }
      if (std::chrono::steady_clock::now() > deadline) {
        ADD_FAILURE() << "never came: " << text << "\n" << now;
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

  // Waits until the last line with text on it ends with `text`.
  bool wait_for_last_line(const std::string& text) {
    const auto deadline = std::chrono::steady_clock::now() + test_support::hang_guard;
    for (;;) {
      std::string now = pane();
      while (!now.empty() && (now.back() == '\n' || now.back() == ' ')) now.pop_back();
      if (now.ends_with(text)) return true;
      if (std::chrono::steady_clock::now() > deadline) {
        ADD_FAILURE() << "the last line never ended with: " << text << "\n" << now;
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

  std::string read_file(const std::string& path) {
    std::string text;
    FILE* file = std::fopen(path.c_str(), "r");
    if (file == nullptr) return text;
    std::array<char, 4096> chunk{};
    std::size_t got = 0;
    while ((got = std::fread(chunk.data(), 1, chunk.size(), file)) > 0) text.append(chunk.data(), got);
    std::fclose(file);
    return text;
  }

  // The pid of the program the shell runs on the pane's terminal.
  std::string program_pid() {
    std::string pid = command_output("pgrep -f game_weight -t " + tty.substr(std::string("/dev/").size()));
    return pid.substr(0, pid.find('\n'));
  }

  // Waits until the program is stopped.
  bool wait_until_stopped() {
    const auto deadline = std::chrono::steady_clock::now() + test_support::hang_guard;
    while (std::chrono::steady_clock::now() < deadline) {
      const std::string pid = program_pid();
      if (!pid.empty() && command_output("ps -o stat= -p " + pid).find('T') != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  // The terminal's settings as the shell has them, in a file. The shell's
  // answer differs from the command line it echoes, so the wait is for the
  // command to have run.
  void save_settings(const std::string& which) {
    run("stty -g > " + settings_file + "_" + which + "; echo saved $((6 * 7)) " + which);
    wait_for("saved 42 " + which + "\n");
  }

  void one_pass_answered_n() {
    press("k");
    wait_for("Enter the weight of the bullet in grains: ");
    type("150 3000");
    enter();
    wait_for("varment bullet is  303.75 pounds.");
    wait_for("(y or n)? ");
    press("n");
    wait_for("Written for hand loaders");
    wait_for("$ ");
  }

  std::string settings_file;
  std::size_t seen = 0;
};

TEST_P(AtShell, StartedInTheBackgroundThenBroughtBack) {
  save_settings("before");
  run(std::string(GAME_WEIGHT_PATH) + " &");
  // It writes its introduction, then stops rather than take the terminal.
  ASSERT_TRUE(wait_until_stopped());
  run("fg");
  wait_for("Please press any key to continue...");
  one_pass_answered_n();
  save_settings("after");
  EXPECT_EQ(read_file(settings_file + "_after"), read_file(settings_file + "_before"));
}

// Each stop signal, sent while an entry is typed: the shell gets its
// terminal back as it was, and fg brings back the prompt and the line.
TEST_P(AtShell, StoppedWhileAnEntryIsTypedThenBroughtBack) {
  save_settings("before");
  run(GAME_WEIGHT_PATH);
  wait_for("Please press any key to continue...");
  press("k");
  wait_for("Enter the weight of the bullet in grains: ");
  std::string typed;
  for (const auto& [signal_name, digit] : {std::pair{"TSTP", "1"}, std::pair{"TTIN", "5"}, std::pair{"TTOU", "0"}}) {
    SCOPED_TRACE(signal_name);
    type(digit);
    typed += digit;
    wait_for_last_line("grains: " + typed);
    const std::string pid = program_pid();
    ASSERT_FALSE(pid.empty());
    command_output(std::string("kill -") + signal_name + " " + pid);
    ASSERT_TRUE(wait_until_stopped());
    wait_for("Stopped");
    save_settings("stopped");
    EXPECT_EQ(read_file(settings_file + "_stopped"), read_file(settings_file + "_before"));
    run("fg");
    wait_for_last_line("Enter the weight of the bullet in grains: " + typed);
  }
  type(" 3000");
  enter();
  wait_for("varment bullet is  303.75 pounds.");
  wait_for("(y or n)? ");
  press("n");
  wait_for("$ ");
  save_settings("after");
  EXPECT_EQ(read_file(settings_file + "_after"), read_file(settings_file + "_before"));
  std::remove((settings_file + "_stopped").c_str());
}

TEST_P(AtShell, ControlZAtAnEntryThenBroughtBack) {
  save_settings("before");
  run(GAME_WEIGHT_PATH);
  wait_for("Please press any key to continue...");
  press("k");
  wait_for("Enter the weight of the bullet in grains: ");
  type("150");
  tmux("send-keys -t calc C-z");
  wait_for("Stopped");
  run("fg");
  wait_for("Enter the weight of the bullet in grains: 150");
  type(" 3000");
  enter();
  wait_for("varment bullet is  303.75 pounds.");
  press("n");
  wait_for("$ ");
  save_settings("after");
  EXPECT_EQ(read_file(settings_file + "_after"), read_file(settings_file + "_before"));
}

INSTANTIATE_TEST_SUITE_P(Shells, AtShell, testing::Values("bash --norc --noprofile -i", "dash -i"),
                         [](const testing::TestParamInfo<std::string>& shell) {
                           return shell.param.substr(0, shell.param.find(' '));
                         });

}  // namespace
