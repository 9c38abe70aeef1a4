// SPDX-License-Identifier: MIT
// A tmux server of a test's own, rendering one window: its socket lives in
// a temporary folder of its own, and the server, the shell and the program in
// its window end with the session, even when the test process is killed.
#pragma once

#include <string>
#include <vector>

namespace test_support {

struct TmuxSession {
  std::string folder;  // made for this session, removed at its end
  std::string socket;  // the server's socket, in `folder`
  std::string tty;     // the window's terminal
  // The watchdog, a process of its own (not a child of this one), waits for
  // `alive` to close (end_tmux, or this process's death), then ends the
  // server and what runs in its window and removes the folder; `done`
  // reaches its end once the watchdog has.
  int alive = -1;
  int done = -1;
};

// Starts a server with one window, named "calc", of `columns` x `rows`
// running `command` (a shell command line). The folder, its watchdog and the
// server come up in that order, so that nothing started is ever left without
// the watchdog. Throws where any of them cannot start.
TmuxSession start_tmux(const std::string& command, int columns, int rows);

// Ends the server and everything in its window and removes the folder;
// returns once that is done (false where the watchdog did not finish in
// time). Calling it again does nothing.
bool end_tmux(TmuxSession& session);

// Runs a tmux command on the session's server; returns what it wrote to
// standard output and standard error.
std::string tmux(const TmuxSession& session, const std::string& arguments);

// The window's rows as text, trailing blanks dropped, `rows` of them.
std::vector<std::string> capture_rows(const TmuxSession& session, std::size_t rows);

// Runs a shell command and returns its standard output.
std::string command_output(const std::string& command);

}  // namespace test_support
