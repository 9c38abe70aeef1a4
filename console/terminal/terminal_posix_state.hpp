// SPDX-License-Identifier: MIT
// What the POSIX terminal door keeps while keystroke mode is on.
#pragma once

#include <signal.h>
#include <termios.h>

#include <array>

namespace console {

// The signals held while keystroke mode is on: those whose default action
// ends the process, then those that stop it.
inline constexpr std::array held_signals{SIGHUP,  SIGINT,  SIGQUIT,   SIGTERM, SIGUSR1, SIGUSR2,
                                         SIGALRM, SIGPIPE, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ,
#ifdef SIGIO
                                         SIGIO,
#endif
                                         SIGTSTP, SIGTTIN, SIGTTOU};

// The signals watched while keystroke mode is on, which end nothing: the
// window's new size, and the continuation after any stop.
inline constexpr std::array watched_signals{SIGWINCH, SIGCONT};

struct TerminalState {
  bool keystroke_mode = false;
  termios saved_settings{};
  std::array<struct sigaction, held_signals.size()> saved_actions{};
  std::array<bool, held_signals.size()> held{};  // a handler of ours is installed
  std::array<struct sigaction, watched_signals.size()> saved_watch_actions{};
  std::array<bool, watched_signals.size()> watched{};
  sigset_t saved_mask{};
  // A self-pipe: the signal handler writes each held signal's number, and
  // the wait for bytes watches the read end too.
  int signal_read_fd = -1;
  int signal_write_fd = -1;
};

}  // namespace console
