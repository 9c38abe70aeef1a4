// SPDX-License-Identifier: MIT
// What the POSIX terminal door keeps while keystroke mode is on.
#pragma once

#include <signal.h>
#include <termios.h>

#include <array>
#include <cstddef>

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

// The other signals whose default action ends the process, a fault's
// among them: their handler restores the terminal at once, in the handler,
// and raises the signal again with its default action, so that a core dump
// and the exit status stay what they were. The real-time signals
// (SIGRTMIN to SIGRTMAX, known only at run time) are added to these.
inline constexpr std::array fatal_signals{
    SIGABRT,   SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP, SIGSYS,
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGEMT
    SIGEMT,
#endif
#ifdef SIGLOST
    SIGLOST,
#endif
};

// Room for the fatal signals and the real-time ones.
inline constexpr std::size_t most_fatal_signals = fatal_signals.size() + 64;

struct TerminalState {
  bool keystroke_mode = false;
  termios saved_settings{};
  std::array<struct sigaction, held_signals.size()> saved_actions{};
  std::array<bool, held_signals.size()> held{};  // a handler of ours is installed
  std::array<struct sigaction, watched_signals.size()> saved_watch_actions{};
  std::array<bool, watched_signals.size()> watched{};
  std::array<int, most_fatal_signals> fatal_numbers{};  // fatal_signals, then the real-time signals
  std::size_t fatal_count = 0;
  std::array<struct sigaction, most_fatal_signals> saved_fatal_actions{};
  std::array<bool, most_fatal_signals> fatal_caught{};
  sigset_t saved_mask{};
  // A self-pipe: the signal handler writes each held signal's number, and
  // the wait for bytes watches the read end too.
  int signal_read_fd = -1;
  int signal_write_fd = -1;
};

}  // namespace console
