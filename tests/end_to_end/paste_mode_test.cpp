// SPDX-License-Identifier: MIT
// Bracketed paste mode off on every way out of a run: left on, a paste at
// the shell's prompt would arrive wrapped in ESC [200~ and ESC [201~. The
// terminal's settings being restored does not tell it: the switch is a
// sequence the program must write. (Off while the run is stopped, with a
// shell's job control: shell_test.cpp.)

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <csignal>
#include <functional>
#include <string>
#include <string_view>

#include "support/terminal_session.hpp"

namespace {

using test_support::TerminalSession;

constexpr std::string_view paste_on = "\x1b[?2004h";
constexpr std::string_view paste_off = "\x1b[?2004l";

// The last switch the program wrote: 'h' (on), 'l' (off), or 0 for none.
char last_paste_switch(const std::string& bytes) {
  const std::size_t on = bytes.rfind(paste_on);
  const std::size_t off = bytes.rfind(paste_off);
  if (on == std::string::npos && off == std::string::npos) return 0;
  if (on == std::string::npos) return 'l';
  if (off == std::string::npos) return 'h';
  return on > off ? 'h' : 'l';
}

// Waits for keystroke mode, then types.
bool press(TerminalSession& session, std::string_view keys) {
  if (!test_support::wait_for_keystroke_mode(session)) return false;
  test_support::type_keys(session, keys);
  return true;
}

// To the first entry, with "15" typed at it and keystroke mode on.
bool at_an_entry(TerminalSession& session) {
  return test_support::read_until(session, "continue...").has_value() && press(session, "k") &&
         test_support::read_until(session, "grains: ").has_value() && press(session, "15") &&
         test_support::read_until(session, "15").has_value() && test_support::wait_for_keystroke_mode(session);
}

struct WayOut {
  std::string name;
  std::function<bool(TerminalSession&)> act;  // false where the run did not get that far
  int exit_code;                              // -1: ended by `signal_number`
  int signal_number;
};

void PrintTo(const WayOut& way, std::ostream* out) { *out << way.name; }

class PasteModeOff : public testing::TestWithParam<WayOut> {};

TEST_P(PasteModeOff, WhenTheRunEnds) {
  TerminalSession session = test_support::start_on_terminal(GAME_WEIGHT_PATH);
  const bool acted = GetParam().act(session);
  const int status = test_support::wait_for_exit(session);
  const std::string bytes = session.screen_bytes;
  test_support::close_session(session);
  ASSERT_TRUE(acted) << testing::PrintToString(bytes);
  if (GetParam().exit_code >= 0) {
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == GetParam().exit_code) << "status " << status;
  } else {
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == GetParam().signal_number) << "status " << status;
  }
  EXPECT_NE(bytes.find(paste_on), std::string::npos) << "the mode was never on";
  EXPECT_EQ(last_paste_switch(bytes), 'l') << testing::PrintToString(bytes);
}

const auto signal_at_entry = [](int signal_number) {
  return [signal_number](TerminalSession& session) {
    if (!at_an_entry(session)) return false;
    ::kill(session.child, signal_number);
    return true;
  };
};

INSTANTIATE_TEST_SUITE_P(
    WaysOut, PasteModeOff,
    testing::Values(
        WayOut{"TheLastPass", [](TerminalSession& s) { return at_an_entry(s) && press(s, "0 3000\rn"); }, 0, 0},
        WayOut{"TheFaultStop", [](TerminalSession& s) { return at_an_entry(s) && press(s, "0000000 1e12\r"); }, 3, 0},
        WayOut{"EndOfInputAtAnEntry", [](TerminalSession& s) { return at_an_entry(s) && press(s, "\x15\x04"); }, 1, 0},
        WayOut{"ControlCAtAnEntry", [](TerminalSession& s) { return at_an_entry(s) && press(s, "\x03"); }, -1, SIGINT},
        WayOut{"ControlBackslashAtAnEntry", [](TerminalSession& s) { return at_an_entry(s) && press(s, "\x1c"); }, -1,
               SIGQUIT},
        WayOut{"TermAtAKey",
               [](TerminalSession& s) {
                 if (!test_support::read_until(s, "continue...").has_value()) return false;
                 if (!test_support::wait_for_keystroke_mode(s)) return false;
                 ::kill(s.child, SIGTERM);
                 return true;
               },
               -1, SIGTERM},
        WayOut{"HangUpAtAnEntry", signal_at_entry(SIGHUP), -1, SIGHUP},
        WayOut{"AlarmAtAnEntry", signal_at_entry(SIGALRM), -1, SIGALRM}),
    [](const testing::TestParamInfo<WayOut>& way) { return way.param.name; });

}  // namespace
