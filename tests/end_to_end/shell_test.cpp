// SPDX-License-Identifier: MIT
// The programs run from a real interactive shell (bash and dash) in a tmux
// window: job control (stops, the background, a pipeline), typed and pasted
// bytes, resizing and narrow windows, and wide and combining characters.

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/screen_fixture.hpp"

namespace {

using test_support::command_output;
using test_support::Screen;

constexpr const char* weight_prompt = "      Enter the weight of the bullet in grains: ";
constexpr const char* question = "       Would you like to do another (y or n)? ";

// The row the cursor is on, and the cursor's column in it.
struct CursorRow {
  std::size_t y = 0;
  std::size_t x = 0;
  std::string text;              // trailing blanks dropped
  bool continues_above = false;  // the row above wrapped onto it
};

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

  // A command line ended with Ctrl-J, a line feed, which the shell takes
  // whether the terminal is in its line mode or not: after a kill -STOP
  // the terminal stays as the stopped program left it.
  void run_by_line_feed(const std::string& command) {
    tmux("send-keys -t calc -l '" + command + "'");
    tmux("send-keys -t calc C-j");
  }

  // The whole pane, with what has scrolled off it, wrapped rows joined.
  std::string pane() { return tmux("capture-pane -p -J -S - -t calc"); }

  // Waits until `text` shows after what was found before.
  bool wait_for(const std::string& text) {
    const auto deadline = wait_deadline();
    for (;;) {
      const std::string now = pane();
      const std::size_t found = now.find(text, seen);
      if (found != std::string::npos) {
        seen = found + text.size();
        return true;
      }
      if (std::chrono::steady_clock::now() >= deadline) {
        gave_up = true;
        ADD_FAILURE() << "never came: " << text << "\n" << now;
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

  // Waits until the last line with text on it ends with `text`.
  bool wait_for_last_line(const std::string& text) {
    const auto deadline = wait_deadline();
    for (;;) {
      std::string now = pane();
      while (!now.empty() && (now.back() == '\n' || now.back() == ' ')) now.pop_back();
      if (now.ends_with(text)) return true;
      if (std::chrono::steady_clock::now() >= deadline) {
        gave_up = true;
        ADD_FAILURE() << "the last line never ended with: " << text << "\n" << now;
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

  // Resizes the window. tmux rewraps what the window shows at once, which
  // moves the text the waits look for (they go on from the last line with
  // text), and gives the terminal its new size (and the program SIGWINCH) a
  // moment later: the resize is done when the terminal has it.
  void resize(int columns) {
    tmux("resize-window -t calc -x " + std::to_string(columns) + " -y 25");
    const int fd = ::open(session.tty.c_str(), O_RDONLY | O_NOCTTY);
    ASSERT_GE(fd, 0) << session.tty;
    const auto deadline = wait_deadline();
    winsize size{};
    while (::ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col != columns &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::close(fd);
    gave_up = gave_up || size.ws_col != columns;
    std::string now = pane();
    while (!now.empty() && (now.back() == '\n' || now.back() == ' ')) now.pop_back();
    const std::size_t line_end = now.rfind('\n');
    seen = line_end == std::string::npos ? 0 : line_end + 1;
  }

  CursorRow cursor_row() {
    CursorRow row;
    // One tmux command line, so that no output comes between the two.
    const std::string cursor_and_rows =
        tmux("display-message -p -t calc '#{cursor_x} #{cursor_y}' \\; capture-pane -p -t calc");
    std::sscanf(cursor_and_rows.c_str(), "%zu %zu", &row.x, &row.y);
    std::size_t at = cursor_and_rows.find('\n');
    for (std::size_t y = 0; at != std::string::npos && y < row.y; ++y) at = cursor_and_rows.find('\n', at + 1);
    if (at != std::string::npos) row.text = cursor_and_rows.substr(at + 1, cursor_and_rows.find('\n', at + 1) - at - 1);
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
    const auto deadline = wait_deadline();
    CursorRow row = cursor_row();
    while (!done(row) && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      row = cursor_row();
    }
    gave_up = gave_up || !done(row);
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

  // Linux shows in /proc where the program is: running ("R"), or where it
  // sleeps (/proc/PID/wchan: a timer's "hrtimer_nanosleep", or "do_select"
  // for its wait for input). Elsewhere nothing is known of it here.
  bool program_between_waits() override {
    const std::string pid = program_pid();
    if (pid.empty()) return false;
    const std::string stat = read_file("/proc/" + pid + "/stat");
    const std::size_t name_end = stat.rfind(')');
    if (name_end != std::string::npos && stat.compare(name_end, 3, ") R") == 0) return true;
    return read_file("/proc/" + pid + "/wchan").find("nanosleep") != std::string::npos;
  }

  // Waits until the program is stopped.
  bool wait_until_stopped() {
    const auto deadline = wait_deadline();
    for (;;) {
      const std::string pid = program_pid();
      if (!pid.empty() && command_output("ps -o stat= -p " + pid).find('T') != std::string::npos) return true;
      if (std::chrono::steady_clock::now() >= deadline) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    gave_up = true;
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
    // Narrower than the prompt, the window shows only the prompt's end.
    wait_for("grains:");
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
  // Below what the shell wrote meanwhile, the introduction's last line again.
  wait_for_last_line("                   Please press any key to continue...");
  one_pass_answered_n();
  expect_settings_as_before();
}

// From the background the screen is another job's: the introduction comes
// below what the shell showed, never on a cleared screen, and the program
// stops at its first key rather than draw.
TEST_P(AtShell, StartedInTheBackgroundNeverClearsTheScreen) {
  run("echo shown before $((6 * 7))");
  wait_for("shown before 42\n");
  run(std::string(GAME_WEIGHT_PATH) + " &");
  wait_for("Please press any key to continue...");
  ASSERT_TRUE(wait_until_stopped());
  const Screen screen = capture();
  const auto before = std::find(screen.begin(), screen.end(), "shown before 42");
  const auto introduction =
      std::find(screen.begin(), screen.end(), "                   Please press any key to continue...");
  EXPECT_NE(before, screen.end()) << testing::PrintToString(screen);
  EXPECT_LT(before, introduction) << testing::PrintToString(screen);
  run("fg");
  wait_for_last_line("                   Please press any key to continue...");
  one_pass_answered_n();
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

// What the entry row shows of `line` (typed after the weight prompt, the
// cursor at its end) in a window too narrow for the whole row: the end of the
// prompt, then the end of the line (all of it, or as much as the row leaves
// room for after the < that marks its hidden start), on one row that nothing wrapped onto, with the cursor after it
// and inside the window.
testing::AssertionResult shows_the_end_of(const std::string& line, std::size_t columns, const CursorRow& row) {
  std::string shown = row.text;
  // The capture drops trailing blanks: the prompt ends in one.
  if (row.x == shown.size() + 1) shown += ' ';
  const std::string prompt = weight_prompt;
  if (row.continues_above) return testing::AssertionFailure() << "the row wrapped: \"" << row.text << '"';
  bool prompt_then_line = false;
  // An end of the prompt, then an end of the line (one character of it at
  // least), with a < before it where the start of the line is hidden.
  for (std::size_t of_line = line.empty() ? 0 : 1; of_line <= std::min(line.size(), shown.size()); ++of_line) {
    const std::size_t mark = of_line < line.size() ? 1 : 0;
    if (of_line + mark > shown.size()) break;
    const std::string of_prompt = shown.substr(0, shown.size() - of_line - mark);
    const bool marked = mark == 0 || shown[shown.size() - of_line - 1] == '<';
    if (marked && line.ends_with(shown.substr(shown.size() - of_line)) && prompt.ends_with(of_prompt)) {
      prompt_then_line = true;
      break;
    }
  }
  if (!prompt_then_line) {
    return testing::AssertionFailure() << "the row is not the end of the prompt and of the line: \"" << row.text << '"';
  }
  if (row.x != shown.size() || row.x >= columns) {
    return testing::AssertionFailure() << "cursor in column " << row.x << " of \"" << row.text << '"';
  }
  return testing::AssertionSuccess();
}

// A Tab typed between two numbers separates them as a blank does, and
// shows as one.
TEST_P(AtShell, TabBetweenTwoNumbersSeparatesTheEntries) {
  at_the_first_entry();
  type("150");
  keys("Tab");
  type("3000");
  EXPECT_EQ(screen_when(9, std::string(weight_prompt) + "150 3000")[9], std::string(weight_prompt) + "150 3000");
  enter();
  wait_for("varment bullet is  303.75 pounds.");
  wait_for("large game bullet is  911.25 pounds.");
  answer_n_and_back_at_the_shell();
}

// Enter sent as CR LF or CR NUL ends the entry once: the second byte does not
// answer the question, which waits for y and the next pass.
TEST_P(AtShell, EnterAsTwoBytesEndsTheEntryOnce) {
  at_the_first_entry();
  for (const char* line_end : {"0d 0a", "0d 00"}) {
    SCOPED_TRACE(line_end);
    type("150 3000");
    keys("-H " + std::string(line_end));
    wait_for("varment bullet is  303.75 pounds.");
    // Both entries on one line: the velocity prompt has no line end of its own.
    const Screen asked = screen_when(17, "       Would you like to do another (y or n)?");
    EXPECT_EQ(asked[17], "       Would you like to do another (y or n)?") << testing::PrintToString(asked);
    press("y");
    const Screen next = screen_when(9, "      Enter the weight of the bullet in grains:");
    EXPECT_EQ(next[2], "              Varment bullets are hollow points or other");
    EXPECT_EQ(next[9], "      Enter the weight of the bullet in grains:");
    EXPECT_EQ(next[17], "");
  }
  type("150 3000");
  enter();
  answer_n_and_back_at_the_shell();
}

// A whole session pasted at the first entry runs the passes it runs through
// a pipe: 150 and 3000, y, then 55 and 3200 (49.56 and 148.68 pounds), n.
TEST_P(AtShell, PastedSessionRunsEveryPass) {
  struct Paste {
    const char* what;
    const char* text;
    const char* how;  // paste-buffer's options: -p brackets it, -r keeps LF as LF (else LF becomes CR)
  };
  constexpr const char* lf = "150\n3000\ny\n55 3200\nn\n";
  constexpr const char* cr_lf = "150\r\n3000\r\ny\r\n55 3200\r\nn\r\n";
  for (const Paste& paste : {Paste{"CR, bracketed", lf, "-p"}, Paste{"LF, bracketed", lf, "-p -r"},
                             Paste{"CR LF, bracketed", cr_lf, "-p -r"}, Paste{"LF, without brackets", lf, "-r"}}) {
    SCOPED_TRACE(paste.what);
    std::FILE* text = std::fopen(file("paste").c_str(), "w");
    ASSERT_NE(text, nullptr);
    std::fputs(paste.text, text);
    std::fclose(text);
    tmux("load-buffer -b paste " + file("paste"));
    // Whatever a paste left for the shell goes before the next command.
    tmux("send-keys -t calc C-u");
    at_the_first_entry();
    wait_for_keystroke_mode();
    tmux("paste-buffer -b paste " + std::string(paste.how) + " -t calc");
    wait_for("varment bullet is  49.56 pounds.");
    wait_for("large game bullet is  148.68 pounds.");
    wait_for("(y or n)? n");
    wait_for("Written for hand loaders");
    wait_for("$ ");
    const Screen last = capture();
    EXPECT_EQ(last[2], "              Varment bullets are hollow points or other") << "the second pass's screen";
    EXPECT_EQ(last[12], "   Optimum Game weight for a varment bullet is  49.56 pounds.");
  }
}

// Pasted, an empty line after a pass's entries is its answer, Enter, as in
// a pipe: one pass. tmux sends each LF as CR, so that CR CR is an empty line,
// the CR LF of a file from Windows included.
TEST_P(AtShell, PastedEmptyLineEndsTheRunAsInAPipe) {
  for (const char* pasted : {"150 3000\n\ny\n55 3200\nn\n", "150\r\n3000\r\ny\r\n55 3200\r\nn\r\n"}) {
    SCOPED_TRACE(testing::PrintToString(std::string(pasted)));
    std::FILE* text = std::fopen(file("paste").c_str(), "w");
    ASSERT_NE(text, nullptr);
    std::fputs(pasted, text);
    std::fclose(text);
    tmux("load-buffer -b paste " + file("paste"));
    tmux("send-keys -t calc C-u");
    at_the_first_entry();
    wait_for_keystroke_mode();
    tmux("paste-buffer -b paste -p -t calc");
    wait_for("varment bullet is  303.75 pounds.");
    wait_for("Written for hand loaders");
    wait_for("$ ");
    EXPECT_EQ(pane().find("49.56 pounds"), std::string::npos) << "a second pass";
  }
}

// Spreadsheet cells pasted (Tab between them) are as many entries.
TEST_P(AtShell, PastedCellsWithTabsBetweenThemAreEntries) {
  std::FILE* text = std::fopen(file("paste").c_str(), "w");
  ASSERT_NE(text, nullptr);
  std::fputs("1\t25\t45\n", text);
  std::fclose(text);
  tmux("load-buffer -b paste " + file("paste"));
  run(POWDER_CHARGE_PATH);
  wait_for("Please press any key to continue...");
  press("k");
  wait_for("Enter the weight of the powder in pounds: ");
  wait_for_keystroke_mode();
  tmux("paste-buffer -b paste -p -t calc");
  wait_for("The number of bullets you can load is  155.56.");
  wait_for("The powder cost per bullet is $ 0.161.");
  answer_n_and_back_at_the_shell();
}

// Made wider while an entry is typed, the window shows the whole row at
// once, in place of the narrow one; made narrower, the row shows the end of
// the prompt and the line, and edits keep to that row.
TEST_P(AtShell, ResizedWhileAnEntryIsTyped) {
  resize(40);
  at_the_first_entry();
  type("150");
  const std::string whole = std::string(weight_prompt) + "150";
  CursorRow row = cursor_row_when([](const CursorRow& now) { return now.text.ends_with("150"); });
  EXPECT_TRUE(shows_the_end_of("150", 40, row));

  resize(80);
  row = cursor_row_when([&](const CursorRow& now) { return now.text == whole; });
  EXPECT_EQ(row.text, whole);
  EXPECT_EQ(row.x, whole.size());
  Screen rows = capture();
  EXPECT_EQ(std::count_if(rows.begin(), rows.end(),
                          [](const std::string& text) { return text.find("grains") != std::string::npos; }),
            1)
      << "one row with the prompt";

  // Narrower, tmux rewraps the old row and leaves its start on the row
  // above, marked as wrapped: only the cursor's row is the program's, and
  // the edits must neither move it nor add a row above it.
  resize(30);
  const auto shown_at_30 = [](const std::string& line) {
    return [line](CursorRow now) {
      now.continues_above = false;
      return shows_the_end_of(line, 30, now);
    };
  };
  row = cursor_row_when(shown_at_30("150"));
  EXPECT_TRUE(shown_at_30("150")(row));
  const std::size_t entry_y = row.y;
  rows = capture();
  const Screen above(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(entry_y));
  type("9");
  row = cursor_row_when(shown_at_30("1509"));
  EXPECT_TRUE(shown_at_30("1509")(row));
  keys("BSpace Left");
  row = cursor_row_when([](const CursorRow& now) { return now.text.ends_with("150") && now.x + 1 == now.text.size(); });
  EXPECT_TRUE(row.text.ends_with("150")) << row.text;
  EXPECT_EQ(row.x + 1, row.text.size()) << "the cursor on the 0";
  EXPECT_EQ(row.y, entry_y) << testing::PrintToString(capture());
  rows = capture();
  EXPECT_EQ(Screen(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(entry_y)), above)
      << "the edits added no row";
  keys("End");
  velocity_3000_then_n();
}

// At 20 and 40 columns, narrower than the prompt, the entry row never wraps
// and the cursor's text is always in sight: a line longer than the window,
// then Home, then End.
TEST_P(AtShell, EntryRowInAWindowNarrowerThanThePrompt) {
  const std::string line = "0000000000000000000150";  // 150, longer than 20 columns
  for (const std::size_t columns : {20U, 40U}) {
    SCOPED_TRACE(columns);
    resize(static_cast<int>(columns));
    at_the_first_entry();
    CursorRow row = cursor_row_when([](const CursorRow& now) { return now.text.ends_with("grains:"); });
    EXPECT_TRUE(shows_the_end_of("", columns, row));
    const std::size_t entry_y = row.y;
    const Screen all = capture();
    const Screen above(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(entry_y));

    type(line);
    row = cursor_row_when([](const CursorRow& now) { return now.text.ends_with("0150"); });
    EXPECT_TRUE(shows_the_end_of(line, columns, row));
    EXPECT_EQ(row.y, entry_y);

    keys("Home");
    // The cursor on the line's first character, the end of the prompt before it.
    const auto at_the_start = [](const CursorRow& now) {
      return now.x < now.text.size() && std::string(weight_prompt).ends_with(now.text.substr(0, now.x));
    };
    row = cursor_row_when(at_the_start);
    EXPECT_TRUE(at_the_start(row)) << row.x << " in \"" << row.text << '"';
    EXPECT_EQ(row.text.substr(row.x, 1), "0") << row.text;
    EXPECT_EQ(row.y, entry_y);

    keys("End");
    row = cursor_row_when([&](const CursorRow& now) { return shows_the_end_of(line, columns, now); });
    EXPECT_TRUE(shows_the_end_of(line, columns, row));
    EXPECT_EQ(row.y, entry_y);
    const Screen now = capture();
    EXPECT_EQ(Screen(now.begin(), now.begin() + static_cast<std::ptrdiff_t>(entry_y)), above) << "no row added";
    velocity_3000_then_n();
  }
}

// Keys typed one at a time up to the last column and past it, each drawn on
// its own: the row never wraps at 80 columns either, and the cursor stays in
// the window after the line's end.
TEST_P(AtShell, EntryRowReachingTheLastColumnNeverWraps) {
  at_the_first_entry();
  const std::size_t entry_y = cursor_row().y;
  // 150 after 30 zeros: past the 32 columns the prompt leaves.
  const std::string line = std::string(30, '0') + "150";
  std::string typed;
  for (const char key : line) {
    typed += key;
    type(std::string(1, key));
    const CursorRow row = cursor_row_when([&](const CursorRow& now) { return shows_the_end_of(typed, 80, now); });
    ASSERT_TRUE(shows_the_end_of(typed, 80, row)) << typed.size() << " typed";
    ASSERT_EQ(row.y, entry_y) << typed.size() << " typed";
  }
  velocity_3000_then_n();
}

// Columns are display columns: a wide character takes two, a combining mark
// none, and a character with its mark is one editing unit.
TEST_P(AtShell, WideAndCombiningCharactersInAnEntry) {
  at_the_first_entry();
  type("漢字");
  keys("Left");
  type("x");
  keys("End");
  type("5");
  type("6");
  const std::string prompt = weight_prompt;
  CursorRow row = cursor_row_when([&](const CursorRow& now) { return now.text == prompt + "漢x字56"; });
  EXPECT_EQ(row.text, prompt + "漢x字56");
  EXPECT_EQ(row.x, prompt.size() + 7);
  keys("BSpace BSpace BSpace BSpace BSpace");

  // e with a combining acute accent, then 1; two steps left pass over both.
  type("e\u0301");
  type("1");
  keys("Left Left");
  type("x");
  row = cursor_row_when([&](const CursorRow& now) { return now.text == prompt + "xe\u03011"; });
  EXPECT_EQ(row.text, prompt + "xe\u03011");
  EXPECT_EQ(row.x, prompt.size() + 1);
  // Backspace removes the 1, then the e with its accent.
  keys("End BSpace BSpace");
  row = cursor_row_when([&](const CursorRow& now) { return now.text == prompt + "x"; });
  EXPECT_EQ(row.text, prompt + "x");
  EXPECT_EQ(row.x, prompt.size() + 1);
  keys("BSpace");
  type("150");
  velocity_3000_then_n();
}

// A family emoji (a ZWJ sequence) and a flag (two regional indicators) are
// each one editing unit of two columns, as tmux draws them: the cursor stays
// right after the text, and one Backspace takes each whole.
TEST_P(AtShell, GraphemeClustersAreOneUnitEach) {
  at_the_first_entry();
  const std::string prompt = weight_prompt;
  for (const std::string cluster : {"\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x91\xa7",
                                    "\xf0\x9f\x87\xa9\xf0\x9f\x87\xaa"}) {
    SCOPED_TRACE(cluster);
    type("1" + cluster + "2");
    CursorRow row = cursor_row_when([&](const CursorRow& now) { return now.text == prompt + "1" + cluster + "2"; });
    EXPECT_EQ(row.text, prompt + "1" + cluster + "2");
    EXPECT_EQ(row.x, prompt.size() + 4);
    keys("BSpace BSpace");
    row = cursor_row_when([&](const CursorRow& now) { return now.text == prompt + "1"; });
    EXPECT_EQ(row.text, prompt + "1");
    EXPECT_EQ(row.x, prompt.size() + 1);
    keys("BSpace");
  }
  type("150");
  velocity_3000_then_n();
}

// tmux 3.3 draws a thumb with a skin tone in four columns, where the width
// table gives two: a line of them longer than the row, then Home, End and
// two Backspaces, stays on the entry's row, its prompt shown once, the
// cursor right after the text; and a flag line ends where the cursor stands.
TEST_P(AtShell, EmojiSequencesAtTheColumnsTheTerminalDraws) {
  const std::string thumb = "\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd";
  const std::string flag = "\xf0\x9f\x87\xba\xf0\x9f\x87\xb8";
  at_the_first_entry();
  const std::size_t entry_y = cursor_row_when([](const CursorRow& now) { return now.text.ends_with("grains:"); }).y;
  std::string thumbs;
  for (int i = 0; i < 9; ++i) thumbs += thumb + " ";
  type(thumbs);
  keys("Home");
  keys("End");
  keys("BSpace BSpace");
  // The row as tmux draws it: a thumb in four columns, the rest ASCII.
  const auto drawn_columns = [&thumb](const std::string& text) {
    std::size_t columns = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
      if (text.compare(at, thumb.size(), thumb) == 0) {
        columns += 4;
        at += thumb.size() - 1;
      } else {
        ++columns;
      }
    }
    return columns;
  };
  // The cursor after the text, a < before what scrolled out of sight.
  CursorRow row = cursor_row_when([&](const CursorRow& now) {
    return now.text.find("grains: <") != std::string::npos && now.x == drawn_columns(now.text + " ");
  });
  EXPECT_EQ(row.x, drawn_columns(row.text + " ")) << row.text;  // the line ends in a blank
  EXPECT_LE(row.x, 78U);
  EXPECT_EQ(row.y, entry_y);
  EXPECT_FALSE(row.continues_above);
  const std::string whole = pane();
  EXPECT_EQ(whole.find("grains:"), whole.rfind("grains:")) << "the prompt drawn twice:\n" << whole;
  keys("C-u");
  type(flag + flag + flag + " 9");
  keys("Home");
  keys("End");
  row = cursor_row_when([&](const CursorRow& now) { return now.x == 48 + 8 && now.text.ends_with(" 9"); });
  EXPECT_EQ(row.x, 48U + 8U) << row.text;
  keys("C-u");
  type("150");
  velocity_3000_then_n();
}

// The answer to the question is the cluster typed: y with an accent is not
// y, and the accent is not left for the next entry.
TEST_P(AtShell, AnAccentedYIsNoYes) {
  at_the_first_entry();
  type("150 3000");
  enter();
  wait_for(question);
  type("y\xcc\x81");
  wait_for("Written for hand loaders");
  wait_for("$ ");
  const std::string now = pane();
  EXPECT_NE(now.find(std::string(question) + "y\xcc\x81"), std::string::npos) << now;
  EXPECT_EQ(now.find("not a number"), std::string::npos) << now;
}

// The word keys at a real terminal, by the bytes tmux sends for them.
TEST_P(AtShell, WordKeysMoveAndDeleteByWord) {
  at_the_first_entry();
  const std::string prompt = weight_prompt;
  type("150 3000");
  keys("C-Left");
  type("9");
  keys("M-b M-b");
  type("8");
  CursorRow row = cursor_row_when([&](const CursorRow& now) { return now.text == prompt + "8150 93000"; });
  EXPECT_EQ(row.text, prompt + "8150 93000");
  EXPECT_EQ(row.x, prompt.size() + 1);
  // Alt-d deletes to the end of the word the cursor is in, Alt-Backspace
  // back to the start of the one before it.
  keys("M-d C-Right M-BSpace");
  row = cursor_row_when([&](const CursorRow& now) { return now.text == prompt + "8"; });
  EXPECT_EQ(row.text, prompt + "8");
  EXPECT_EQ(row.x, prompt.size() + 2);
  keys("C-a M-d");
  type("150 3000");
  keys("C-l");
  row = cursor_row_when([&](const CursorRow& now) { return now.text == prompt + "150 3000"; });
  EXPECT_EQ(row.text, prompt + "150 3000");
  EXPECT_EQ(row.x, prompt.size() + 8);
  enter();
  wait_for("varment bullet is  303.75 pounds.");
  answer_n_and_back_at_the_shell();
}

// Ctrl-Z at an entry of game_weight | tee stops the whole job: the shell's
// prompt comes back, fg brings back the line, and tee writes on.
TEST_P(AtShell, ControlZAtAnEntryInAPipelineStopsTheJob) {
  save_settings("before");
  at_the_first_entry(std::string(GAME_WEIGHT_PATH) + " | tee " + file("log"));
  type("150");
  wait_for_last_line(std::string(weight_prompt) + "150");
  keys("C-z");
  wait_for("Stopped");
  wait_for("$ ");
  run("fg");
  wait_for_last_line(std::string(weight_prompt) + "150");
  velocity_3000_then_n();
  EXPECT_NE(read_file(file("log")).find("varment bullet is  303.75 pounds."), std::string::npos);
  expect_settings_as_before();
}

// kill -STOP, which the program cannot catch, then a narrower window, then
// fg: the row comes back at the new width, and the keys edit it.
TEST_P(AtShell, KillStopAtAnEntryThenNarrowerThenBroughtBack) {
  save_settings("before");
  at_the_first_entry();
  type("150");
  wait_for_last_line(std::string(weight_prompt) + "150");
  stop_from_outside("STOP");
  resize(40);
  run_by_line_feed("fg");
  CursorRow row = cursor_row_when([](const CursorRow& now) { return now.text.ends_with("150"); });
  EXPECT_TRUE(shows_the_end_of("150", 40, row));
  keys("Left");
  type("9");
  row = cursor_row_when([](const CursorRow& now) { return now.text.ends_with("1590"); });
  EXPECT_TRUE(row.text.ends_with("1590")) << row.text;
  EXPECT_EQ(row.x + 1, row.text.size()) << "the cursor on the 0";
  keys("BSpace End");
  velocity_3000_then_n();
  expect_settings_as_before();
}

// Ctrl-Z at an entry, then a paste at the shell's prompt: it arrives as
// typed, not wrapped in ESC [200~ and ESC [201~ (dash, which does not switch
// bracketed paste itself, would run "\e[200~echo"); then fg and the run goes on.
TEST_P(AtShell, APasteAtThePromptAfterControlZArrivesAsTyped) {
  at_the_first_entry();
  type("150");
  wait_for_last_line(std::string(weight_prompt) + "150");
  keys("C-z");
  wait_for("Stopped");
  wait_for("$ ");
  tmux("set-buffer -b pasted 'echo pasted $((6 * 7))'");
  tmux("paste-buffer -p -d -b pasted -t calc");
  // Straight to the shell, which may be in its line mode (dash).
  tmux("send-keys -t calc Enter");
  wait_for("pasted 42\n");
  run("fg");
  wait_for(std::string(weight_prompt) + "150");
  velocity_3000_then_n();
}

// A stop at an entry, caught (Ctrl-Z) or not (kill -STOP), then a window
// narrower than the row was drawn in, then fg: the row is drawn again below
// the shell's lines, which stay as they were (a redraw that went up by the
// rows of the row drawn before the stop would overwrite them).
class AtShellNarrowedWhileStopped : public AtShell {
 protected:
  void expect_the_shells_lines_stay(bool caught);
};

void AtShellNarrowedWhileStopped::expect_the_shells_lines_stay(bool caught) {
  save_settings("before");
  at_the_first_entry();
  type("150");
  wait_for_last_line(std::string(weight_prompt) + "150");
  if (caught) {
    keys("C-z");
    wait_for("Stopped");
  } else {
    stop_from_outside("STOP");
  }
  resize(40);
  run_by_line_feed("fg");
  const CursorRow row = cursor_row_when([](const CursorRow& now) { return now.text.ends_with("150"); });
  EXPECT_TRUE(shows_the_end_of("150", 40, row));
  // The window's rows above the cursor's: the stop's report, then the
  // shell's prompt (with "fg" where the shell echoed it: after kill -STOP the
  // terminal is left without echo), then the job's command line that fg
  // shows, as the shell wrote them.
  const std::string capture = tmux("capture-pane -p -t calc");
  std::vector<std::string> rows;
  std::istringstream lines(capture);
  for (std::string line; std::getline(lines, line);) rows.push_back(line);
  std::size_t fg_row = rows.size();
  for (std::size_t y = 0; y < row.y && y < rows.size(); ++y) {
    if (rows[y].starts_with("$ ")) fg_row = y;
  }
  ASSERT_LT(fg_row, row.y) << "the shell's prompt is gone:\n" << capture;
  // The job's command line starts on the prompt's row where the shell's
  // "fg" and its line end were not echoed, and may wrap at 40 columns.
  std::string from_the_prompt;
  for (std::size_t y = fg_row; y < row.y; ++y) from_the_prompt += rows[y];
  EXPECT_NE(from_the_prompt.find("game_weight"), std::string::npos) << "fg's command line is gone:\n" << capture;
  for (std::size_t y = fg_row + 1; y < row.y; ++y) {
    EXPECT_NE(rows[y].find_first_not_of(' '), std::string::npos) << "row " << y << " was erased:\n" << capture;
  }
  bool stop_reported = false;
  for (std::size_t y = 0; y < fg_row; ++y)
    stop_reported = stop_reported || rows[y].find("Stopped") != std::string::npos;
  EXPECT_TRUE(stop_reported) << capture;
  velocity_3000_then_n();
  expect_settings_as_before();
}

TEST_P(AtShellNarrowedWhileStopped, ControlZAtAnEntryThenFg) { expect_the_shells_lines_stay(true); }

TEST_P(AtShellNarrowedWhileStopped, KillStopAtAnEntryThenFg) { expect_the_shells_lines_stay(false); }

// A stop at the introduction and at the question, caught (TSTP) or not
// (STOP): fg shows the introduction's last line, or the question, again.
TEST_P(AtShell, StoppedAtTheIntroductionAndAtTheQuestionThenBroughtBack) {
  save_settings("before");
  for (const char* signal_name : {"TSTP", "STOP"}) {
    SCOPED_TRACE(signal_name);
    run(GAME_WEIGHT_PATH);
    wait_for("Please press any key to continue...");
    stop_from_outside(signal_name);
    run_by_line_feed("fg");
    wait_for_last_line("                   Please press any key to continue...");
    press("k");
    wait_for(weight_prompt);
    type("150 3000");
    enter();
    wait_for(question);
    stop_from_outside(signal_name);
    run_by_line_feed("fg");
    wait_for_last_line("       Would you like to do another (y or n)?");
    answer_n_and_back_at_the_shell();
  }
  expect_settings_as_before();
}

// kill -STOP at an entry, then SIGCONT as `bg` sends it, while bash's line
// editor reads the next command: continued in the background, the program
// stops again for the terminal and changes nothing meanwhile, so that the
// editor keeps its settings: arrows edit, not echo.
TEST_P(AtShell, KillStopThenContinuedInTheBackgroundLeavesTheShellsTerminalAlone) {
  if (GetParam().starts_with("dash")) GTEST_SKIP() << "dash has no line editor of its own";
  save_settings("before");
  at_the_first_entry();
  type("150");
  wait_for_last_line(std::string(weight_prompt) + "150");
  stop_from_outside("STOP");
  wait_for("$ ");
  wait_for_keystroke_mode();  // bash's editor reads
  const std::string pid = program_pid();
  command_output("kill -CONT " + pid);
  ASSERT_TRUE(wait_until_stopped());  // again, for the terminal
  tmux("send-keys -t calc -l 'echo ab'");
  tmux("send-keys -t calc Left");
  tmux("send-keys -t calc -l X");
  tmux("send-keys -t calc Enter");
  wait_for("aXb\n");
  EXPECT_EQ(pane().find("^["), std::string::npos) << pane();
  run_by_line_feed("fg");
  wait_for_last_line(std::string(weight_prompt) + "150");
  velocity_3000_then_n();
  expect_settings_as_before();
}

// Standard output a file, or $(...) (a pipe whose reader, the shell, shows
// nothing): the waits for a key and the entries show on the terminal too,
// and the answer's row ends there, so that the shell's next output starts a
// row.
TEST_P(AtShell, WaitsForAKeyShowWithOutputToAFileOrCaptured) {
  struct Way {
    std::string command_line;
    std::string after_the_answer;
  };
  for (const Way& way : {Way{std::string(GAME_WEIGHT_PATH) + " > " + file("out") + "; echo status=$?", "status=0"},
                         Way{std::string("x=$(") + GAME_WEIGHT_PATH + "); echo nrc=$?", "nrc=0"}}) {
    SCOPED_TRACE(way.command_line);
    run(way.command_line);
    wait_for_last_line("                   Please press any key to continue...");
    press("k");
    wait_for(weight_prompt);
    type("150 3000");
    enter();
    wait_for_last_line("       Would you like to do another (y or n)?");
    press("n");
    wait_for("(y or n)? n\n" + way.after_the_answer + "\n");
    wait_for("$ ");
  }
  EXPECT_NE(read_file(file("out")).find("varment bullet is  303.75 pounds."), std::string::npos);
}

// Through | tee, even with the keys typed ahead of each prompt, the screen
// is the screen without it: each prompt before its echo, on a row of its own.
TEST_P(AtShell, ThroughTeeTheScreenIsTheScreenWithout) {
  for (int run_number = 0; run_number < 3; ++run_number) {
    SCOPED_TRACE(run_number);
    run(std::string(GAME_WEIGHT_PATH) + " | tee " + file("log"));
    wait_for("Please press any key to continue...");
    // The whole pass typed ahead of its prompts, Enter once the program
    // waits for the entry: an Enter that came while the program passes
    // through the terminal's line mode (after the key, before the entry)
    // would be echoed by the terminal, a row too early.
    wait_for_keystroke_mode();
    tmux("send-keys -t calc -l 'k150 3000'");
    enter();
    wait_for("varment bullet is  303.75 pounds.");
    const Screen pass = screen_when(17, "       Would you like to do another (y or n)?");
    EXPECT_EQ(pass[9], std::string(weight_prompt) + "150 3000") << testing::PrintToString(pass);
    EXPECT_EQ(pass[10], "  Enter the bullet velocity in feet per second:") << testing::PrintToString(pass);
    answer_n_and_back_at_the_shell();
  }
  // Narrower than the prompt: its wrapped rows are the pass's own, and no
  // copy of its end lands at the top of the screen.
  resize(40);
  run(std::string(GAME_WEIGHT_PATH) + " | tee " + file("log"));
  wait_for("continue...");
  press("k");
  wait_for("grains:");
  type("150");
  const CursorRow row = cursor_row_when([](const CursorRow& now) { return now.text.ends_with("grains: 150"); });
  EXPECT_TRUE(row.text.ends_with("grains: 150")) << row.text;
  const Screen screen = capture();
  EXPECT_EQ(std::count_if(screen.begin(), screen.end(),
                          [](const std::string& text) { return text.find("grains") != std::string::npos; }),
            1)
      << testing::PrintToString(screen);
  EXPECT_EQ(screen[0].find("grains"), std::string::npos) << testing::PrintToString(screen);
  type(" 3000");
  enter();
  wait_for("303.75 pounds.");
  answer_n_and_back_at_the_shell();
}

// Through a reader that writes what it read 20 ms after (a slow filter),
// the screen is still the screen without the pipe: the introduction's wait
// on its row alone, each prompt before its echo, the results before the
// question, even with each pass typed ahead of its prompts.
TEST_P(AtShell, ThroughASlowReaderTheScreenIsTheScreenWithout) {
  const std::string filter = file("slow_filter");
  FILE* script = std::fopen(filter.c_str(), "w");
  ASSERT_NE(script, nullptr);
  std::fputs(
      "while chunk=$(dd bs=65536 count=1 2>/dev/null; echo .) && [ \"$chunk\" != . ]; do\n"
      "  sleep 0.02; printf %s \"${chunk%.}\"\n"
      "done\n",
      script);
  std::fclose(script);
  const auto rows_holding = [](const Screen& screen, const std::string& text) {
    return std::count_if(screen.begin(), screen.end(),
                         [&text](const std::string& row) { return row.find(text) != std::string::npos; });
  };
  run(std::string(GAME_WEIGHT_PATH) + " | sh " + filter);
  const Screen introduction = screen_when(16, "                   Please press any key to continue...");
  EXPECT_EQ(introduction[16], "                   Please press any key to continue...")
      << testing::PrintToString(introduction);
  EXPECT_EQ(rows_holding(introduction, "continue..."), 1) << testing::PrintToString(introduction);
  for (const char* key : {"k", "y"}) {
    SCOPED_TRACE(key);
    wait_for_keystroke_mode();
    tmux(std::string("send-keys -t calc -l '") + key + "150 3000'");
    tmux("send-keys -t calc Enter");
    const Screen pass = screen_when(17, "       Would you like to do another (y or n)?");
    EXPECT_EQ(pass[9], std::string(weight_prompt) + "150 3000") << testing::PrintToString(pass);
    EXPECT_EQ(pass[10], "  Enter the bullet velocity in feet per second:") << testing::PrintToString(pass);
    EXPECT_EQ(pass[12], "   Optimum Game weight for a varment bullet is  303.75 pounds.")
        << testing::PrintToString(pass);
    EXPECT_EQ(rows_holding(pass, "(y or n)?"), 1) << testing::PrintToString(pass);
    EXPECT_EQ(rows_holding(pass, "grains:"), 1) << testing::PrintToString(pass);
  }
  answer_n_and_back_at_the_shell();
}

// With standard output a file the terminal is never cleared: it shows what
// is drawn on it, the waits, the prompts and the entries, each pass below
// the last and below the shell's command line. The file holds what a pipe
// is given, byte for byte.
TEST_P(AtShell, WithOutputToAFileTheShellsLinesStay) {
  const auto two_passes = [this] {
    wait_for_last_line("                   Please press any key to continue...");
    press("k");
    for (const char* answer : {"y", "n"}) {
      wait_for_last_line("grains:");
      type("150 3000");
      enter();
      wait_for_last_line("       Would you like to do another (y or n)?");
      press(answer);
      wait_for_last_line(answer[0] == 'y' ? "grains:" : "$");
    }
  };
  run("echo mark; " + std::string(GAME_WEIGHT_PATH) + " > " + file("out") + "; echo status=$?");
  two_passes();
  wait_for("status=0\n$ ");
  const std::string lines = std::string("mark\n") + "                   Please press any key to continue...\n" +
                            weight_prompt + "150 3000\n" + question + "y\n" + weight_prompt + "150 3000\n" + question +
                            "n\nstatus=0\n";
  // The window itself, not its history, where a clear would have pushed the command line.
  std::string window;
  for (const std::string& row : capture()) window += row + "\n";
  EXPECT_TRUE(window.starts_with("$ echo mark; ")) << window;
  EXPECT_NE(window.find(lines), std::string::npos) << window;
  run(std::string(GAME_WEIGHT_PATH) + " | tee " + file("piped") + "; echo status=$?");
  two_passes();
  wait_for("status=0\n$ ");
  EXPECT_EQ(read_file(file("out")), read_file(file("piped")));
  EXPECT_NE(read_file(file("out")).find("varment bullet is  303.75 pounds."), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Shells, AtShell, testing::Values("bash --norc --noprofile -i", "dash -i"),
                         [](const testing::TestParamInfo<std::string>& shell) {
                           return shell.param.substr(0, shell.param.find(' '));
                         });
INSTANTIATE_TEST_SUITE_P(Shells, AtShellNarrowedWhileStopped, testing::Values("bash --norc --noprofile -i", "dash -i"),
                         [](const testing::TestParamInfo<std::string>& shell) {
                           return shell.param.substr(0, shell.param.find(' '));
                         });

}  // namespace
