// The programs run from a real interactive shell (bash and dash) in a tmux
// window: job control (stops, the background, a pipeline), typed and pasted
// bytes, resizing and narrow windows, and wide and combining characters.

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "support/screen_fixture.hpp"

namespace {

using test_support::command_output;
using test_support::Screen;

constexpr const char* weight_prompt = "      Enter the weight of the bullet in grains: ";
constexpr const char* question = "       Would you like to do another (y or n)? ";

class AtShell : public test_support::OnScreen, public testing::WithParamInterface<std::string> {
 protected:
  void SetUp() override {
    start("env -i PATH=/usr/bin:/bin TERM=xterm PS1=\\$\\  " + GetParam());
    wait_for("$ ");
  }

  // A file in the session's folder, which goes with the session.
  std::string file(const std::string& name) { return session.folder + "/" + name; }

  // A command line typed to the shell, which may be in its line mode (dash).
  void run(const std::string& command) {
    tmux("send-keys -t calc -l '" + command + "'");
    tmux("send-keys -t calc Enter");
  }

  // The whole pane, with what has scrolled off it, wrapped rows joined.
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

  // Resizes the window. tmux rewraps what the window shows, which moves the
  // text that waits look for: they start again from the top.
  void resize(int columns) {
    tmux("resize-window -t calc -x " + std::to_string(columns) + " -y 25");
    seen = 0;
  }

  // The row the cursor is on, and the cursor's column in it.
  struct CursorRow {
    std::size_t y = 0;
    std::size_t x = 0;
    std::string text;              // trailing blanks dropped
    bool continues_above = false;  // the row above wrapped onto it
  };
  CursorRow cursor_row() {
    CursorRow row;
    std::sscanf(tmux("display-message -p -t calc '#{cursor_x} #{cursor_y}'").c_str(), "%zu %zu", &row.x, &row.y);
    const Screen rows = capture();
    if (row.y < rows.size()) row.text = rows[row.y];
    if (row.y > 0) {
      // Joined, a row wrapped onto the next one comes out as one line.
      const std::string y = std::to_string(row.y);
      const std::string above = std::to_string(row.y - 1);
      const std::string joined = tmux("capture-pane -p -J -S " + above + " -E " + y + " -t calc");
      row.continues_above = joined.find('\n') == joined.size() - 1;
    }
    return row;
  }
  // The cursor's row once `done` holds for it, or as it was when the wait gave up.
  template <typename Done>
  CursorRow cursor_row_when(Done done) {
    const auto deadline = std::chrono::steady_clock::now() + test_support::hang_guard;
    CursorRow row = cursor_row();
    while (!done(row) && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      row = cursor_row();
    }
    return row;
  }

  std::string read_file(const std::string& path) {
    std::string text;
    FILE* opened = std::fopen(path.c_str(), "r");
    if (opened == nullptr) return text;
    std::array<char, 4096> chunk{};
    std::size_t got = 0;
    while ((got = std::fread(chunk.data(), 1, chunk.size(), opened)) > 0) text.append(chunk.data(), got);
    std::fclose(opened);
    return text;
  }

  // The pid of the program the shell runs on the window's terminal.
  std::string program_pid() {
    std::string pid = command_output("pgrep -f game_weight -t " + session.tty.substr(std::string("/dev/").size()));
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

  // Sends a signal to the program from outside, then waits for the shell
  // to report the stop.
  void stop_from_outside(const std::string& signal_name) {
    const std::string pid = program_pid();
    ASSERT_FALSE(pid.empty());
    command_output("kill -" + signal_name + " " + pid);
    ASSERT_TRUE(wait_until_stopped());
    wait_for("Stopped");
  }

  // The terminal's settings as the shell has them, in a file. The shell's
  // answer differs from the command line it echoes, so the wait is for the
  // command to have run.
  void save_settings(const std::string& which) {
    run("stty -g > " + file("settings_" + which) + "; echo saved $((6 * 7)) " + which);
    wait_for("saved 42 " + which + "\n");
  }
  std::string settings(const std::string& which) { return read_file(file("settings_" + which)); }

  // game_weight started from the shell, past its introduction, at the first entry.
  void at_the_first_entry(const std::string& command_line = GAME_WEIGHT_PATH) {
    run(command_line);
    wait_for("Please press any key to continue...");
    press("k");
    wait_for(weight_prompt);
  }

  // The end of a pass answered n: the credit, and the shell's prompt back.
  void answer_n_and_back_at_the_shell() {
    wait_for(question);
    press("n");
    wait_for("Written for hand loaders");
    wait_for("$ ");
  }

  // With 150 typed at the first entry: the second entry, the results and n.
  void velocity_3000_then_n() {
    type(" 3000");
    enter();
    wait_for("varment bullet is  303.75 pounds.");
    answer_n_and_back_at_the_shell();
  }

  void expect_settings_as_before() {
    save_settings("after");
    EXPECT_EQ(settings("after"), settings("before"));
  }

  void one_pass_answered_n() {
    press("k");
    wait_for(weight_prompt);
    type("150 3000");
    enter();
    wait_for("varment bullet is  303.75 pounds.");
    answer_n_and_back_at_the_shell();
  }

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
  expect_settings_as_before();
}

// Each stop signal, sent while an entry is typed: the shell gets its
// terminal back as it was, and fg brings back the prompt and the line.
TEST_P(AtShell, StoppedWhileAnEntryIsTypedThenBroughtBack) {
  save_settings("before");
  at_the_first_entry();
  std::string typed;
  for (const auto& [signal_name, digit] : {std::pair{"TSTP", "1"}, std::pair{"TTIN", "5"}, std::pair{"TTOU", "0"}}) {
    SCOPED_TRACE(signal_name);
    type(digit);
    typed += digit;
    wait_for_last_line("grains: " + typed);
    stop_from_outside(signal_name);
    save_settings("stopped");
    EXPECT_EQ(settings("stopped"), settings("before"));
    run("fg");
    wait_for_last_line(weight_prompt + typed);
  }
  velocity_3000_then_n();
  expect_settings_as_before();
}

TEST_P(AtShell, ControlZAtAnEntryThenBroughtBack) {
  save_settings("before");
  at_the_first_entry();
  type("150");
  keys("C-z");
  wait_for("Stopped");
  run("fg");
  wait_for(std::string(weight_prompt) + "150");
  velocity_3000_then_n();
  expect_settings_as_before();
}

INSTANTIATE_TEST_SUITE_P(Shells, AtShell, testing::Values("bash --norc --noprofile -i", "dash -i"),
                         [](const testing::TestParamInfo<std::string>& shell) {
                           return shell.param.substr(0, shell.param.find(' '));
                         });

}  // namespace
