// SPDX-License-Identifier: MIT
// A test fixture around a tmux session of the test's own: one window running
// a command, keys sent to it once the program reads keystrokes, and its rows
// as tmux renders them. The session ends at TearDown, and should the test
// process be killed, its watchdog ends it.
#pragma once

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/terminal_session.hpp"
#include "support/tmux_session.hpp"

namespace test_support {

using Screen = std::vector<std::string>;

inline Screen screen_of(std::vector<std::string> rows, std::size_t height = 25) {
  rows.resize(height);
  return rows;
}

class OnScreen : public testing::Test {
 protected:
  // The shell keeps the window open after the command ends, as it left it.
  void start(const std::string& command, int columns = 80, int rows = 25) {
    height = static_cast<std::size_t>(rows);
    session = start_tmux(command + "; exec sleep 600", columns, rows);
  }
  void TearDown() override { EXPECT_TRUE(end_tmux(session)) << "the session's watchdog did not finish"; }

  std::string tmux(const std::string& arguments) { return test_support::tmux(session, arguments); }

  Screen capture() { return capture_rows(session, height); }

  // When a wait gives up: at hang_guard, or at once after a wait has given up
  // before, so that a test whose program hangs fails within ctest's timeout.
  std::chrono::steady_clock::time_point wait_deadline() const {
    return std::chrono::steady_clock::now() + (gave_up ? std::chrono::seconds(0) : hang_guard);
  }

  // The screen once `row` reads `text`, or what it showed when the wait gave up.
  Screen screen_when(std::size_t row, const std::string& text) {
    const auto deadline = wait_deadline();
    Screen rows = capture();
    while (rows[row] != text && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      rows = capture();
    }
    gave_up = gave_up || rows[row] != text;
    return rows;
  }

  // Whether the program in the window is between its waits for input:
  // running, or asleep on a timer (the wait for tee to show what it wrote,
  // during which it holds the terminal out of its line mode for a moment).
  // Keys sent then could reach the terminal as the program passes through
  // its line mode, and be echoed. Where no program is known, the terminal's
  // mode alone tells.
  virtual bool program_between_waits() { return false; }

  // Waits until the terminal is out of its line mode and the program waits
  // for input: the program (or the shell's line editor) reads keystrokes.
  void wait_for_keystroke_mode() {
    const int fd = ::open(session.tty.c_str(), O_RDONLY | O_NOCTTY);
    ASSERT_GE(fd, 0) << session.tty;
    const auto deadline = wait_deadline();
    // A terminal whose settings cannot be read is not waited on.
    const auto reads_keystrokes = [&] {
      termios settings{};
      if (::tcgetattr(fd, &settings) != 0) return true;
      return (settings.c_lflag & ICANON) == 0 && !program_between_waits();
    };
    bool ready = reads_keystrokes();
    while (!ready && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      ready = reads_keystrokes();
    }
    gave_up = gave_up || !ready;
    ::close(fd);
  }

  void press(const std::string& key) { type(key); }
  // Typed once the program reads keystrokes (as press), so that the terminal
  // cannot echo the keys first.
  void type(const std::string& keys) {
    wait_for_keystroke_mode();
    tmux("send-keys -t calc -l '" + keys + "'");
  }
  // Keys by tmux's names (Left, End, BSpace, C-z), once keystrokes are read.
  void keys(const std::string& names) {
    wait_for_keystroke_mode();
    tmux("send-keys -t calc " + names);
  }
  void enter() { keys("Enter"); }

  TmuxSession session;
  std::size_t height = 25;
  bool gave_up = false;
};

}  // namespace test_support
