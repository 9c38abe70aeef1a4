// SPDX-License-Identifier: MIT
// A calculator running on a pseudo-terminal: keys typed into it, the bytes
// it writes to the terminal, the terminal's settings and how it ended.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace test_support {

// Long enough never to be reached by a working program; only a hang meets it.
inline constexpr std::chrono::seconds hang_guard{20};

struct TerminalSession {
  pid_t child = -1;
  int master = -1;              // what the user's side reads and types
  int slave = -1;               // kept open to read the terminal's settings
  termios settings_at_start{};  // read before the program started
  std::string screen_bytes;
  std::size_t seen = 0;  // how much of screen_bytes the wait functions have passed
};

struct TerminalOptions {
  std::string term = "xterm";
  bool input_read_only = false;      // standard input the terminal opened for reading only
  bool output_closed = false;        // standard output closed
  long address_space_limit_kib = 0;  // above 0: the program's address space capped (ulimit -v)
  unsigned short rows = 25;          // the window's rows
  unsigned short columns = 80;       // the window's columns
};

// Starts `path` on a new pseudo-terminal of `options.columns` columns and
// `options.rows` rows as its controlling terminal.
TerminalSession start_on_terminal(const std::string& path, const TerminalOptions& options = {});

void type_keys(TerminalSession& session, std::string_view keys);

// Reads what the program writes until `text` appears after what was seen
// before, and returns the bytes written in between; the text itself is then
// seen too. Nothing on a hang or when the program ends first.
std::optional<std::string> read_until(TerminalSession& session, std::string_view text);

// Waits until the program has the terminal in keystroke mode (line mode off).
bool wait_for_keystroke_mode(TerminalSession& session);

termios terminal_settings(const TerminalSession& session);

bool same_settings(const termios& a, const termios& b);

// Waits for the program to end, reading what it writes meanwhile; returns
// the wait status.
int wait_for_exit(TerminalSession& session);

// Waits for the program to stop (a stop signal); false on a hang or an end.
bool wait_for_stop(TerminalSession& session);

void close_session(TerminalSession& session);

}  // namespace test_support
