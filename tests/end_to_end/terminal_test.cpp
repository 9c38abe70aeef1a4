// SPDX-License-Identifier: MIT
// Both programs at a real terminal (a pseudo-terminal): keystrokes, line
// editing, the cleared screen, the echo, and the terminal's settings left as
// they were on every way out.

#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "support/fault_stop.hpp"
#include "support/run_program.hpp"
#include "support/temporary_folder.hpp"
#include "support/terminal_session.hpp"

namespace {

using test_support::read_until;
using test_support::TerminalSession;

constexpr std::string_view clear = "\x1b[H\x1b[2J";
constexpr std::string_view question = "Would you like to do another (y or n)? ";
constexpr std::string_view weight_prompt = "Enter the weight of the bullet in grains: ";
constexpr std::string_view velocity_prompt = "Enter the bullet velocity in feet per second: ";
constexpr std::string_view credit_end = "Written for hand loaders\r\n";

#if defined(__SANITIZE_ADDRESS__)
constexpr bool built_with_sanitizers = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool built_with_sanitizers = true;
#else
constexpr bool built_with_sanitizers = false;
#endif
#else
constexpr bool built_with_sanitizers = false;
#endif

class AtTerminal : public testing::Test {
 protected:
  void start(const std::string& path, const test_support::TerminalOptions& options = {}) {
    session = test_support::start_on_terminal(path, options);
    before = session.settings_at_start;
  }
  void TearDown() override { test_support::close_session(session); }

  // Types a key once the program is waiting for one in keystroke mode, so
  // that the terminal cannot echo it first.
  void press(std::string_view key) {
    ASSERT_TRUE(test_support::wait_for_keystroke_mode(session));
    test_support::type_keys(session, key);
  }
  void type(std::string_view keys) { test_support::type_keys(session, keys); }

  // The bytes written before `text`, without the bracketed-paste switches
  // that every entry to and exit from keystroke mode writes.
  std::string expect_output(std::string_view text) {
    const auto before_text = read_until(session, text);
    EXPECT_TRUE(before_text.has_value()) << "never came: " << text;
    return without_paste_switches(before_text.value_or(""));
  }

  static std::string without_paste_switches(std::string text) {
    for (const std::string_view switch_text : {"\x1b[?2004h", "\x1b[?2004l"}) {
      for (std::size_t at = text.find(switch_text); at != std::string::npos; at = text.find(switch_text, at)) {
        text.erase(at, switch_text.size());
      }
    }
    return text;
  }

  void expect_clean_exit() {
    const int status = test_support::wait_for_exit(session);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_TRUE(test_support::same_settings(before, test_support::terminal_settings(session)));
  }

  TerminalSession session;
  termios before{};
};

TEST_F(AtTerminal, WholeConversation) {
  start(GAME_WEIGHT_PATH);
  EXPECT_EQ(expect_output(clear), "");
  expect_output("Please press any key to continue...\r\n");
  press("q");
  // The key is not shown; the screen is cleared before the first pass.
  EXPECT_EQ(expect_output(clear), "");
  expect_output("designed to give the maximum penetration needed for large game.\r\n");
  expect_output(weight_prompt);
  // Edited with backspace and kill-line; the line is echoed by the program,
  // the keys typed together drawn once as the row ends up.
  press(
      "1599\x7f\x7f"
      "0\r");
  const std::string weight_line = expect_output(velocity_prompt);
  EXPECT_NE(weight_line.find("grains: 150\x1b[K"), std::string::npos) << weight_line;
  EXPECT_EQ(weight_line.substr(weight_line.size() - 4), "\r\n  ");
  press(
      "999\x15"
      "3000\r");
  expect_output("   Optimum Game weight for a varment bullet is  303.75 pounds.\r\n");
  expect_output("Optimum Game weight for a large game bullet is  911.25 pounds.\r\n");
  expect_output(" The Kinetic energy for either bullet is 2999.13 footpounds.\r\n");
  expect_output(question);
  press("y");
  // The echo, the line end, the cleared screen and the explanation again.
  EXPECT_EQ(expect_output(clear), "y\r\n");
  expect_output("              Varment bullets are hollow points or other\r\n");
  expect_output(weight_prompt);
  press("55 3200\r");
  expect_output("   Optimum Game weight for a varment bullet is  49.56 pounds.\r\n");
  expect_output(question);
  press("Y");
  EXPECT_EQ(expect_output(clear), "Y\r\n");
  expect_output(weight_prompt);
  press("180\r");
  expect_output(velocity_prompt);
  press("2700\r");
  expect_output("   Optimum Game weight for a varment bullet is  318.86 pounds.\r\n");
  expect_output(question);
  press("n");
  EXPECT_EQ(expect_output(credit_end),
            "n\r\n\r\n                     Reloading Calculators, by the Reloader's Bench team\r\n"
            "                            ");
  expect_clean_exit();
}

TEST_F(AtTerminal, KeysWithoutACharacterEndTheRunAndShowNothing) {
  struct Case {
    std::string key;
    std::string echo;
  };
  for (const Case& c : {Case{"\x03", ""}, Case{"\x1a", ""}, Case{"\x1c", ""}, Case{"\x1b[A", ""}, Case{"\x1b[15~", ""},
                        Case{"\x1bOP", ""}, Case{"\x1b", ""}, Case{"\r", "\r"}, Case{"\xc3\xa9", "\xc3\xa9"}}) {
    SCOPED_TRACE(testing::PrintToString(c.key));
    start(GAME_WEIGHT_PATH);
    expect_output("continue...\r\n");
    press("\x03");  // Ctrl-C at the introduction is a key like any other
    expect_output(weight_prompt);
    press("150 3000\r");
    expect_output(question);
    press(c.key);
    EXPECT_EQ(expect_output("\r\n\r\n                     Reloading"), c.echo);
    expect_clean_exit();
    test_support::close_session(session);
  }
}

TEST_F(AtTerminal, TextLeftOnTheEntryLineWaitsForTheNextPass) {
  start(GAME_WEIGHT_PATH);
  expect_output("continue...\r\n");
  press(" ");
  expect_output(weight_prompt);
  press("150 3000 55 3200\r");
  expect_output("   Optimum Game weight for a varment bullet is  303.75 pounds.\r\n");
  expect_output(question);
  // The question waits for a keystroke; the rest of the line does not answer it.
  press("y");
  EXPECT_EQ(expect_output(clear), "y\r\n");
  // The next pass takes it without a wait.
  expect_output("   Optimum Game weight for a varment bullet is  49.56 pounds.\r\n");
  expect_output(question);
  press("n");
  expect_output(credit_end);
  expect_clean_exit();
}

TEST_F(AtTerminal, NotANumberIsAskedAgain) {
  start(GAME_WEIGHT_PATH);
  expect_output("continue...\r\n");
  press("x");
  expect_output(weight_prompt);
  press("abc\r");
  // Standard error shares the terminal here; the prompt follows on a new line.
  EXPECT_EQ(expect_output(weight_prompt),
            "abc\r\ngame_weight: not a number: \"abc\" (type digits, like 42.5)\r\n"
            "      ");
  press("150\r");
  expect_output(velocity_prompt);
}

// Every signal whose default action ends the process, sent while keystroke
// mode is on, at a key and at an entry: the terminal is restored first, with
// bracketed paste off, and the signal ends the process as it would have.
// Those of a fault (SEGV, ABRT...) and the real-time ones are restored in
// their handler; the others are held and restored before they are raised.
TEST_F(AtTerminal, EndingSignalInKeystrokeModeRestoresTheTerminal) {
  std::vector<int> ending{SIGTERM,   SIGHUP,  SIGQUIT,   SIGINT,   SIGUSR1,      SIGUSR2, SIGALRM, SIGPIPE,
                          SIGVTALRM, SIGPROF, SIGXCPU,   SIGXFSZ,  SIGIO,        SIGABRT, SIGILL,  SIGTRAP,
                          SIGSYS,    SIGPWR,  SIGSTKFLT, SIGRTMIN, SIGRTMIN + 5, SIGRTMAX};
  // A program run by qemu-user: qemu keeps real-time signals for itself (one
  // sent to the process never reaches the program), and a fault's signal
  // sent from outside is qemu's to emulate, which it does not always pass on
  // (a SIGFPE came back as qemu's own SIGSEGV); both are tested natively.
  // After a fault's signal qemu writes a line of its own.
  const bool under_qemu = std::string_view(GAME_WEIGHT_PATH).starts_with("qemu-");
  const auto left_to_qemu = [](int signal_number) {
    return signal_number >= SIGRTMIN || signal_number == SIGILL || signal_number == SIGTRAP;
  };
  if (under_qemu) std::erase_if(ending, left_to_qemu);
  // A build with the sanitizers has their runtime take the faults' signals
  // for its own report (the program then keeps its default actions).
  if (!built_with_sanitizers && !under_qemu) ending.insert(ending.end(), {SIGSEGV, SIGBUS, SIGFPE});
  for (const bool at_entry : {false, true}) {
    for (const int signal_number : ending) {
      SCOPED_TRACE(std::string(at_entry ? "at an entry, " : "at a key, ") + std::to_string(signal_number));
      start(GAME_WEIGHT_PATH);
      expect_output("continue...\r\n");
      if (at_entry) {
        press("k");
        expect_output(weight_prompt);
        press("15");
        expect_output("15");
      }
      ASSERT_TRUE(test_support::wait_for_keystroke_mode(session));
      ::kill(session.child, signal_number);
      const int status = test_support::wait_for_exit(session);
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number) << "status " << status;
      EXPECT_TRUE(test_support::same_settings(before, test_support::terminal_settings(session)));
      const std::size_t last_switch = session.screen_bytes.rfind("\x1b[?2004");
      ASSERT_NE(last_switch, std::string::npos);
      std::string after_switch = session.screen_bytes.substr(last_switch);
      const std::size_t qemu_line = after_switch.find("qemu: uncaught target signal");
      if (under_qemu && qemu_line != std::string::npos) after_switch.erase(qemu_line);
      EXPECT_EQ(after_switch, "\x1b[?2004l") << "bracketed paste left on";
      test_support::close_session(session);
    }
  }
}

// Ctrl-C and Ctrl-\ at an entry end the run as their signals do. (Ctrl-Z
// and the other stops need a shell's job control: screen_test.cpp.)
TEST_F(AtTerminal, SignalKeysAtAnEntry) {
  for (const auto& [key, signal_number] : {std::pair{"\x03", SIGINT}, std::pair{"\x1c", SIGQUIT}}) {
    SCOPED_TRACE(signal_number);
    start(GAME_WEIGHT_PATH);
    expect_output("continue...\r\n");
    press("k");
    expect_output(weight_prompt);
    press(std::string("15") + key);
    const int status = test_support::wait_for_exit(session);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number) << "status " << status;
    EXPECT_TRUE(test_support::same_settings(before, test_support::terminal_settings(session)));
    test_support::close_session(session);
  }
}

// Type-ahead is kept, in order, whatever it arrives with.
TEST_F(AtTerminal, WholeSessionTypedInOneBurst) {
  start(GAME_WEIGHT_PATH);
  type("x150 3000\ry55 3200\rn");
  expect_output("   Optimum Game weight for a varment bullet is  303.75 pounds.\r\n");
  expect_output("   Optimum Game weight for a varment bullet is  49.56 pounds.\r\n");
  expect_output(credit_end);
  expect_clean_exit();
}

TEST_F(AtTerminal, EnterTypedAfterABurstEndsTheEntryLine) {
  start(GAME_WEIGHT_PATH);
  expect_output("continue...\r\n");
  ASSERT_TRUE(test_support::wait_for_keystroke_mode(session));
  type("x150 3000");
  expect_output("150 3000");
  type("\r");
  expect_output("   Optimum Game weight for a varment bullet is  303.75 pounds.\r\n");
  expect_output(question);
  press("n");
  expect_output(credit_end);
  expect_clean_exit();
}

TEST_F(AtTerminal, ABytePastAKeyBeginsTheEntryAndShowsAlone) {
  for (const std::string key : {"\xff", "\xc3", "\x1b[A", "\x1b[15~", "\x1bOP"}) {
    SCOPED_TRACE(testing::PrintToString(key));
    start(GAME_WEIGHT_PATH);
    expect_output("continue...\r\n");
    press(key + "1");
    expect_output(weight_prompt);
    // The 1 shows right after the prompt and begins the entry; nothing of the key does.
    EXPECT_EQ(expect_output("1"), "");
    press("50 3000\r");
    expect_output("   Optimum Game weight for a varment bullet is  303.75 pounds.\r\n");
    test_support::close_session(session);
  }
}

TEST_F(AtTerminal, KeysWithoutACharacterInAnEntry) {
  start(GAME_WEIGHT_PATH);
  expect_output("continue...\r\n");
  press("k");
  expect_output(weight_prompt);
  // Left twice, then the 1 in front; a function key and Page Up do nothing.
  press("50\x1b[D\x1b[D1\x1b[15~\x1b[5~\x1b[F 3000\r");
  expect_output("   Optimum Game weight for a varment bullet is  303.75 pounds.\r\n");
}

// U+263A U+FE0F, an emoji presentation sequence, is two columns wide as
// terminals draw it: a row drawn again puts the cursor after both.
TEST_F(AtTerminal, AnEmojiPresentationSequenceTakesTwoColumns) {
  start(GAME_WEIGHT_PATH);
  expect_output("continue...\r\n");
  press("k");
  expect_output(weight_prompt);
  const std::string emoji = "\xe2\x98\xba\xef\xb8\x8f";
  // 48 columns of the prompt, the 1, then the emoji: Left stands before the 2, End after it.
  press("1" + emoji + "2\x1b[D");
  expect_output(std::string(weight_prompt) + "1" + emoji + "2\x1b[K\r\x1b[51C");
  press("\x1b[F");
  expect_output("2\x1b[K\r\x1b[52C");
  // Backspace takes the 2, then the emoji whole, then the 1.
  press("\x7f\x7f");
  expect_output(std::string(weight_prompt) + "1\x1b[K\r\x1b[49C");
  press(
      "\x7f"
      "150 3000\r");
  expect_output("   Optimum Game weight for a varment bullet is  303.75 pounds.\r\n");
}

TEST_F(AtTerminal, UpRecallsTheLineTypedAtThePromptBefore) {
  start(GAME_WEIGHT_PATH);
  expect_output("continue...\r\n");
  press("k");
  expect_output(weight_prompt);
  press("180 2700\r");
  expect_output("   Optimum Game weight for a varment bullet is  318.86 pounds.\r\n");
  expect_output(question);
  press("y");
  expect_output(weight_prompt);
  press("\x1b[A\r");
  expect_output("   Optimum Game weight for a varment bullet is  318.86 pounds.\r\n");
}

TEST_F(AtTerminal, OpensNoStandardDescriptor) {
  // Standard input the terminal read-only, standard output closed: the
  // terminal opened again for the screen must not become standard output.
  test_support::TerminalOptions options;
  options.input_read_only = true;
  options.output_closed = true;
  start(GAME_WEIGHT_PATH, options);
  expect_output("game_weight: cannot write standard output: Bad file descriptor\r\n");
  const int status = test_support::wait_for_exit(session);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "status " << status;
}

TEST_F(AtTerminal, FaultStopLeavesTheTerminalAsItWas) {
  start(GAME_WEIGHT_PATH);
  expect_output("continue...\r\n");
  press("k");
  expect_output(weight_prompt);
  press("100000000 1000000000000\r");
  expect_output(test_support::fault_stop_message("Overflow", "\r\n"));
  const int status = test_support::wait_for_exit(session);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << "status " << status;
  EXPECT_TRUE(test_support::same_settings(before, test_support::terminal_settings(session)));
}

TEST_F(AtTerminal, EndOfInputAtAnEntry) {
  start(GAME_WEIGHT_PATH);
  expect_output("continue...\r\n");
  press("k");
  expect_output(weight_prompt);
  press("\x04");  // Ctrl-D on an empty line
  expect_output("\r\ngame_weight: input ended before the entries were complete\r\n");
  const int status = test_support::wait_for_exit(session);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "status " << status;
}

TEST_F(AtTerminal, DumbTerminalIsClearedWithLineEnds) {
  test_support::TerminalOptions dumb;
  dumb.term = "dumb";
  session = test_support::start_on_terminal(GAME_WEIGHT_PATH, dumb);
  // 25 line ends scroll the old screen away, then the introduction's own two.
  std::string line_ends;
  for (int i = 0; i < 25 + 2; ++i) line_ends += "\r\n";
  EXPECT_EQ(expect_output("              This program"), line_ends);
  press("k");
  EXPECT_EQ(expect_output(weight_prompt).find('\x1b'), std::string::npos);
}

TEST_F(AtTerminal, PowderChargeFirstPassSharesTheIntroductionScreen) {
  start(POWDER_CHARGE_PATH);
  EXPECT_EQ(expect_output(clear), "");
  expect_output("Please press any key to continue...\r\n");
  press("z");
  // No clearing between the introduction and the first prompt.
  EXPECT_EQ(expect_output("        Enter the weight of the powder in pounds: "), "\r\n\r\n");
  press("1\r");
  expect_output("Enter the the cost of the powder: ");
  press("25\r");
  expect_output("Enter the the weight of the charge in grains: ");
  press("45\r");
  expect_output("The number of bullets you can load is  155.56.\r\n");
  expect_output("The powder cost per bullet is $ 0.161.\r\n");
  expect_output(question);
  press("y");
  EXPECT_EQ(expect_output(clear), "y\r\n");
  EXPECT_EQ(expect_output("        Enter the weight of the powder in pounds: "), "\r\n\r\n");
  press("1 25 0\r");
  expect_output(test_support::fault_stop_message("Divide by 0", "\r\n"));
  const int status = test_support::wait_for_exit(session);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << "status " << status;
}

constexpr std::string_view first_pass_result = "   Optimum Game weight for a varment bullet is  303.75 pounds.\r\n";
constexpr std::string_view second_pass_result = "   Optimum Game weight for a varment bullet is  49.56 pounds.\r\n";

// Each way a line can end, typed at an entry: one line end each, so that
// the question waits for its own key.
TEST_F(AtTerminal, EachLineEndEndsOneLine) {
  for (const std::string& line_end :
       {std::string("\r"), std::string("\n"), std::string("\r\n"), std::string("\r\0", 2)}) {
    SCOPED_TRACE(testing::PrintToString(line_end));
    start(GAME_WEIGHT_PATH);
    expect_output("continue...\r\n");
    press("k");
    expect_output(weight_prompt);
    press("150" + line_end + "3000" + line_end);
    expect_output(first_pass_result);
    expect_output(question);
    press("y");
    expect_output(weight_prompt);
    press("55 3200" + line_end);
    expect_output(second_pass_result);
    expect_output(question);
    press("n");
    expect_output(credit_end);
    expect_clean_exit();
    test_support::close_session(session);
  }
}

// A pasted session gives the passes it gives through a pipe, whatever its
// line ends: the answer taken from the rest of the entry's line with the
// rest of that line dropped, Tab between entries, an answer from its own line.
TEST_F(AtTerminal, BracketedPasteGivesThePassesOfAPipe) {
  const auto session_text = [](const std::string& line_end) {
    return "150 3000 yes" + line_end + "55\t3200" + line_end + "no" + line_end;
  };
  const test_support::ProgramRun piped = test_support::run_program(GAME_WEIGHT_PATH, "k\n" + session_text("\n"));
  ASSERT_NE(piped.out.find("49.56 pounds"), std::string::npos);
  for (const std::string line_end : {"\n", "\r\n", "\r\r"}) {
    SCOPED_TRACE(testing::PrintToString(line_end));
    start(GAME_WEIGHT_PATH);
    expect_output("continue...\r\n");
    press("k");
    expect_output(weight_prompt);
    press("\x1b[200~" + session_text(line_end) + "\x1b[201~");
    expect_output(first_pass_result);
    expect_output(second_pass_result);
    expect_output(credit_end);
    expect_clean_exit();
    test_support::close_session(session);
  }
}

// A pasted empty line after a pass's entries is the answer, Enter, as it is
// through a pipe: one pass, whatever the line ends (tmux sends CR for each).
TEST_F(AtTerminal, APastedEmptyLineAnswersAsInAPipe) {
  const auto session_text = [](const std::string& line_end) {
    return "150 3000" + line_end + line_end + "y" + line_end + "55 3200" + line_end + "n" + line_end;
  };
  const test_support::ProgramRun piped = test_support::run_program(GAME_WEIGHT_PATH, "k\n" + session_text("\n"));
  ASSERT_NE(piped.out.find("303.75 pounds"), std::string::npos);
  ASSERT_EQ(piped.out.find("49.56 pounds"), std::string::npos);
  for (const std::string line_end : {"\r", "\n", "\r\n"}) {
    SCOPED_TRACE(testing::PrintToString(line_end));
    start(GAME_WEIGHT_PATH);
    expect_output("continue...\r\n");
    press("k");
    expect_output(weight_prompt);
    press("\x1b[200~" + session_text(line_end) + "\x1b[201~");
    expect_output(first_pass_result);
    EXPECT_EQ(expect_output(credit_end).find(second_pass_result), std::string::npos);
    expect_clean_exit();
    test_support::close_session(session);
  }
}

TEST_F(AtTerminal, TypeAheadInOneBurstAtADumbTerminal) {
  test_support::TerminalOptions dumb;
  dumb.term = "dumb";
  start(GAME_WEIGHT_PATH, dumb);
  type("x150 3000\ry55 3200\rn");
  expect_output(first_pass_result);
  expect_output(second_pass_result);
  expect_output(credit_end);
  expect_clean_exit();
}

TEST_F(AtTerminal, EmptyEnterStaysOnTheRow) {
  start(GAME_WEIGHT_PATH);
  expect_output("continue...\r\n");
  press("k");
  expect_output(weight_prompt);
  press("\r");
  press("  \r");
  press("150");
  EXPECT_EQ(expect_output("150").find('\n'), std::string::npos);
  press("\r");
  expect_output(velocity_prompt);
}

// Up recalls the lines of its own prompt only.
TEST_F(AtTerminal, EachPromptHasItsOwnHistory) {
  start(GAME_WEIGHT_PATH);
  expect_output("continue...\r\n");
  press("k");
  expect_output(weight_prompt);
  press("180\r");
  expect_output(velocity_prompt);
  press("2700\r");
  expect_output("   Optimum Game weight for a varment bullet is  318.86 pounds.\r\n");
  expect_output(question);
  press("y");
  expect_output(weight_prompt);
  press("\x1b[A\r");
  expect_output(velocity_prompt);
  press("\x1b[A\r");
  expect_output("   Optimum Game weight for a varment bullet is  318.86 pounds.\r\n");
}

// A resize while an entry is typed draws the row again at once, at the new width.
TEST_F(AtTerminal, ResizeRedrawsTheEntryRow) {
  start(GAME_WEIGHT_PATH);
  expect_output("continue...\r\n");
  press("k");
  expect_output(weight_prompt);
  press("150");
  expect_output("150");
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 40;
  ASSERT_EQ(::ioctl(session.master, TIOCSWINSZ, &size), 0);
  // At 40 columns the 48 of the prompt do not fit: its end shows, then the line.
  const std::string redrawn = expect_output("150\x1b[J");
  EXPECT_EQ(redrawn.find(weight_prompt), std::string::npos);
  press(" 3000\r");
  expect_output(first_pass_result);
}

// After SIGSTOP, which nothing can catch, and SIGCONT: keystroke mode again,
// even where the terminal was set back to line mode meanwhile (as a shell
// does), and the row drawn again: the entry line, the question, the
// introduction's last line.
TEST_F(AtTerminal, StopAndContinueRedrawsTheRow) {
  const auto stop_and_continue = [this] {
    ASSERT_TRUE(test_support::wait_for_keystroke_mode(session));
    ::kill(session.child, SIGSTOP);
    ASSERT_TRUE(test_support::wait_for_stop(session));
    ::tcsetattr(session.slave, TCSANOW, &before);
    ::kill(session.child, SIGCONT);
  };
  start(GAME_WEIGHT_PATH);
  expect_output("continue...\r\n");
  stop_and_continue();
  expect_output("                   Please press any key to continue...\r\n");
  press("k");
  expect_output(weight_prompt);
  press("150");
  expect_output("150");
  stop_and_continue();
  expect_output(std::string(weight_prompt) + "150");
  press(" 3000\r");
  expect_output(first_pass_result);
  expect_output(question);
  stop_and_continue();
  expect_output("\r" + std::string("       ") + std::string(question) + "\x1b[K");
  press("n");
  expect_output(credit_end);
  expect_clean_exit();
}

// Ctrl-J or Ctrl-@ typed at the question well after the entry's CR is a
// key of its own, not the second half of a CR LF: here Enter, which is not
// y, so the run ends.
TEST_F(AtTerminal, LineFeedLongAfterACarriageReturnIsAKey) {
  for (const std::string& late : {std::string("\n"), std::string(1, '\0')}) {
    SCOPED_TRACE(static_cast<int>(late[0]));
    start(GAME_WEIGHT_PATH);
    expect_output("continue...\r\n");
    press("k");
    expect_output(weight_prompt);
    press("150 3000\r");
    expect_output(question);
    // Longer than the moment a key's bytes may lag behind each other.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    press(late);
    expect_output(credit_end);
    expect_clean_exit();
    test_support::close_session(session);
  }
}

// A paste whose end marker never comes: after two seconds without a byte
// the keys edit again (Backspace deletes) rather than being dropped as text.
TEST_F(AtTerminal, PasteWithoutItsEndEndsAfterASilence) {
  start(GAME_WEIGHT_PATH);
  expect_output("continue...\r\n");
  press("k");
  expect_output(weight_prompt);
  press("\x1b[200~1500");
  expect_output("1500");
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  press("\x7f 3000\r");
  expect_output(first_pass_result);
}

// A folder of its own for a test's wrapper scripts, removed at the end. The
// command runs unquoted, as it may name an emulator before the program.
class WithScript : public AtTerminal {
 protected:
  std::string script(const std::string& body) {
    const std::string path = scripts.write("run.sh", "#!/bin/sh\n" + body);
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path;
  }
  // Removed after TearDown has ended the program.
  const test_support::TemporaryFolder scripts{"terminal_test"};
  const std::string folder = scripts.string();
};

// Standard output a pipe to the terminal: each prompt comes through before
// the program waits for its entry.
TEST_F(WithScript, PromptThroughAPipeShowsBeforeTheWait) {
  start(script(std::string(GAME_WEIGHT_PATH) + " | cat\n"));
  expect_output("continue...\r\n");
  press("k");
  expect_output(weight_prompt);
  press("150 3000\r");
  expect_output(first_pass_result);
}

// Started in the background with SIGTTIN ignored, the program cannot read
// the terminal: it ends, and does not spin meanwhile.
TEST_F(WithScript, BackgroundWithTtinIgnoredDoesNotSpin) {
  start(script("set -m\ntrap '' TTIN\n" + std::string(GAME_WEIGHT_PATH) + " >/dev/null 2>&1 &\necho $! >\"" + folder +
               "/pid\"\nwait\n"));
  std::this_thread::sleep_for(std::chrono::seconds(1));
  std::ifstream pid_file(folder + "/pid");
  long pid = 0;
  ASSERT_TRUE(pid_file >> pid);
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string field;
  long ticks = 0;
  for (int i = 1; stat >> field && i <= 15; ++i) {
    if (i == 14 || i == 15) ticks += std::stol(field);
  }
  if (stat.is_open()) ::kill(static_cast<pid_t>(pid), SIGKILL);
  // A loop waiting on the terminal would take the whole second.
  EXPECT_LT(ticks, ::sysconf(_SC_CLK_TCK) / 2) << "CPU ticks in a second: " << ticks;
}

// Ctrl-Z at an entry in a pipeline stops the whole job, so that the shell
// goes on (here to its next command, then `fg`); back in the foreground the
// entry row is drawn again and the entry goes on.
TEST_F(WithScript, ControlZStopsTheWholePipelineAndFgRedrawsTheRow) {
  start(script(std::string("set -m\n") + GAME_WEIGHT_PATH + " | cat\necho back at the shell\nfg\n"));
  expect_output("continue...\r\n");
  press("k");
  expect_output(weight_prompt);
  press("150");
  expect_output("150");
  type("\x1a");
  expect_output("back at the shell\r\n");
  expect_output(std::string(weight_prompt) + "150");
  press(" 3000\r");
  expect_output(first_pass_result);
}

// The user's stty kept: with intr ^X and susp undef, Ctrl-C and Ctrl-Z are
// ignored at an entry and Ctrl-X interrupts; with -isig none of them does.
TEST_F(WithScript, SignalKeysAreTheTerminalsOwn) {
  start(script("stty intr ^X susp undef\nexec " + std::string(GAME_WEIGHT_PATH) + "\n"));
  expect_output("continue...\r\n");
  press("k");
  expect_output(weight_prompt);
  press(
      "15\x03\x1a"
      "0");
  expect_output("150");
  press("\x18");
  const int status = test_support::wait_for_exit(session);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << "status " << status;
  test_support::close_session(session);

  start(script("stty -isig\nexec " + std::string(GAME_WEIGHT_PATH) + "\n"));
  expect_output("continue...\r\n");
  press("k");
  expect_output(weight_prompt);
  press(
      "15\x03\x1c\x1a"
      "0 3000\r");
  expect_output(first_pass_result);
}

// Standard output a file: the entry row is drawn on the terminal as editing
// begins, before any key.
TEST_F(WithScript, PromptShowsAtOnceWithOutputToAFile) {
  start(script(std::string(GAME_WEIGHT_PATH) + " >\"" + folder + "/out\"\n"));
  ASSERT_TRUE(test_support::wait_for_keystroke_mode(session));
  type("k");
  expect_output(weight_prompt);
  press("150\r");
  expect_output(velocity_prompt);
}

}  // namespace
