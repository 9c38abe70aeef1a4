// SPDX-License-Identifier: MIT
// The terminal door on POSIX: termios for keystroke mode, select() for the
// waits (poll() is unreliable on terminals on macOS), and a self-pipe for the
// held signals. Only POSIX interfaces, so that it builds on the BSDs and
// macOS as it is.
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/select.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "console/terminal/terminal.hpp"
#include "console/terminal/terminal_posix_state.hpp"
#include "console/terminal/terminal_sequences.hpp"

namespace console {
namespace {

// The write end of the self-pipe, for the signal handler: a handler can
// reach nothing but what is stored for the whole process. It is set while
// keystroke mode is on and only read by the handler.
volatile sig_atomic_t signal_pipe_for_handler = -1;

extern "C" void note_signal(int signal_number) {
  const int saved_errno = errno;
  const auto byte = static_cast<unsigned char>(signal_number);
  [[maybe_unused]] const ssize_t written = ::write(signal_pipe_for_handler, &byte, 1);
  errno = saved_errno;
}

// Whether the program's process group has the terminal, or the terminal
// has no job control (it is not the controlling one): only then are its
// settings or its screen touched. Async-signal-safe.
bool in_foreground(int fd) {
  const pid_t foreground = ::tcgetpgrp(fd);
  return foreground < 0 || foreground == ::getpgrp();
}

// What the handler of a fatal signal needs to put the terminal back, for
// the same reason as the pipe above; armed while keystroke mode is on.
struct RestoreInHandler {
  volatile sig_atomic_t armed = 0;
  int input_fd = -1;
  int screen_fd = -1;
  bool bracketed_paste = false;
  termios settings{};
};
RestoreInHandler restore_in_handler;

// A fatal signal: the terminal as it was (tcgetpgrp, write and tcsetattr
// are async-signal-safe), then the signal again, its default action back
// in place (SA_RESETHAND) and not blocked (SA_NODEFER), so that it ends the
// process as it would have.
extern "C" void restore_and_raise_again(int signal_number) {
  const RestoreInHandler& restore = restore_in_handler;
  if (restore.armed != 0 && in_foreground(restore.input_fd)) {
    if (restore.bracketed_paste && restore.screen_fd >= 0) {
      [[maybe_unused]] const ssize_t written = ::write(restore.screen_fd, paste_mode_off.data(), paste_mode_off.size());
    }
    ::tcsetattr(restore.input_fd, TCSANOW, &restore.settings);
  }
  ::raise(signal_number);
}

// A descriptor the program opens is never 0, 1 or 2, which would be taken
// for a standard stream that was closed when the program started.
int above_standard_streams(int fd) {
  if (fd < 0 || fd > STDERR_FILENO) return fd;
  const int moved = ::fcntl(fd, F_DUPFD, STDERR_FILENO + 1);
  ::close(fd);
  return moved;
}

void close_on_exec(int fd) { ::fcntl(fd, F_SETFD, ::fcntl(fd, F_GETFD) | FD_CLOEXEC); }

void set_nonblocking(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK); }

// The fd the screen is written to: standard input where it is open for
// writing, else the same terminal opened again; -1 where neither.
int open_screen(int input_fd) {
  const int access = ::fcntl(input_fd, F_GETFL) & O_ACCMODE;
  if (access == O_RDWR || access == O_WRONLY) return input_fd;
  const char* name = ::ttyname(input_fd);
  if (name == nullptr) return -1;
  const int fd = above_standard_streams(::open(name, O_WRONLY | O_NOCTTY));
  if (fd >= 0) close_on_exec(fd);
  return fd;
}

bool is_ignored(int signal_number) {
  struct sigaction action {};
  ::sigaction(signal_number, nullptr, &action);
  return action.sa_handler == SIG_IGN;
}

// Waits, stopped, while another process group has the terminal: a
// background job that changed the settings would change them under the
// shell or the job in the foreground. SIGTTIN stops it as a read would.
bool wait_for_foreground(int fd, bool& stopped) {
  stopped = false;
  for (;;) {
    if (in_foreground(fd)) return true;
    if (is_ignored(SIGTTIN)) return false;
    ::kill(0, SIGTTIN);
    stopped = true;
  }
}

char special_key(const termios& settings, int index) {
#ifdef _POSIX_VDISABLE
  if (settings.c_cc[index] == static_cast<cc_t>(_POSIX_VDISABLE)) return 0;
#endif
  return static_cast<char>(settings.c_cc[index]);
}

SpecialKeys special_keys_of(const termios& settings) {
  SpecialKeys keys;
  keys.erase = special_key(settings, VERASE);
  keys.kill = special_key(settings, VKILL);
#ifdef VWERASE
  keys.word_erase = special_key(settings, VWERASE);
#endif
  // The signal keys are the terminal's only while ISIG has them raise
  // their signals, as the kernel's line discipline would.
  if ((settings.c_lflag & ISIG) != 0) {
    keys.interrupt = special_key(settings, VINTR);
    keys.quit = special_key(settings, VQUIT);
    keys.suspend = special_key(settings, VSUSP);
  }
  keys.end_of_file = special_key(settings, VEOF);
  return keys;
}

// Every signal whose handler changes while keystroke mode is entered or left.
sigset_t held_set(const TerminalState& state) {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal_number : held_signals) sigaddset(&set, signal_number);
  for (const int signal_number : watched_signals) sigaddset(&set, signal_number);
  for (std::size_t i = 0; i < state.fatal_count; ++i) sigaddset(&set, state.fatal_numbers[i]);
  return set;
}

bool is_watched(int signal_number) {
  for (const int watched : watched_signals) {
    if (watched == signal_number) return true;
  }
  return false;
}

// Our handler in place of the default action, where the program was not
// started with the signal ignored, blocked or handled; the old action kept.
bool catch_signal(int signal_number, struct sigaction& saved, const TerminalState& state) {
  ::sigaction(signal_number, nullptr, &saved);
  if (state.signal_write_fd < 0 || saved.sa_handler != SIG_DFL || sigismember(&state.saved_mask, signal_number) != 0)
    return false;
  struct sigaction action {};
  action.sa_handler = note_signal;
  sigemptyset(&action.sa_mask);
  ::sigaction(signal_number, &action, nullptr);
  return true;
}

// The fatal signals of this system: the fixed ones, then the real-time ones.
void list_fatal_signals(TerminalState& state) {
  state.fatal_count = 0;
  for (const int signal_number : fatal_signals) state.fatal_numbers[state.fatal_count++] = signal_number;
#if defined(SIGRTMIN) && defined(SIGRTMAX)
  for (int signal_number = SIGRTMIN; signal_number <= SIGRTMAX && state.fatal_count < most_fatal_signals;
       ++signal_number) {
    state.fatal_numbers[state.fatal_count++] = signal_number;
  }
#endif
}

// As catch_signal, with the handler that restores the terminal itself.
bool catch_fatal_signal(int signal_number, struct sigaction& saved, const TerminalState& state) {
  if (::sigaction(signal_number, nullptr, &saved) != 0) return false;
  if (saved.sa_handler != SIG_DFL || sigismember(&state.saved_mask, signal_number) != 0) return false;
  struct sigaction action {};
  action.sa_handler = restore_and_raise_again;
  action.sa_flags = static_cast<int>(static_cast<unsigned>(SA_RESETHAND) | static_cast<unsigned>(SA_NODEFER));
  sigemptyset(&action.sa_mask);
  return ::sigaction(signal_number, &action, nullptr) == 0;
}

bool set_settings(int fd, const termios& settings) {
  while (::tcsetattr(fd, TCSANOW, &settings) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

// The signal numbers the handler wrote since the pipe was last read.
std::size_t take_noted_signals(const TerminalState& state, unsigned char* numbers, std::size_t room) {
  const ssize_t got = ::read(state.signal_read_fd, numbers, room);
  return got > 0 ? static_cast<std::size_t>(got) : 0;
}

}  // namespace

bool open_terminal(Terminal& terminal, int input_fd) {
  if (::isatty(input_fd) == 0) return false;
  terminal.input_fd = input_fd;
  terminal.screen_fd = open_screen(input_fd);
  const char* term = std::getenv("TERM");
  terminal.dumb = term != nullptr && std::strcmp(term, "dumb") == 0;
  terminal.bracketed_paste = term != nullptr && term[0] != '\0' && !terminal.dumb;
  terminal.own_line_mode = terminal.dumb;
  int ends[2] = {-1, -1};
  if (::pipe(ends) == 0) {
    terminal.state->signal_read_fd = above_standard_streams(ends[0]);
    terminal.state->signal_write_fd = above_standard_streams(ends[1]);
    for (const int fd : {terminal.state->signal_read_fd, terminal.state->signal_write_fd}) {
      close_on_exec(fd);
      set_nonblocking(fd);
    }
  }
  list_fatal_signals(*terminal.state);
  return true;
}

bool enter_keystroke_mode(Terminal& terminal) {
  TerminalState& state = *terminal.state;
  if (state.keystroke_mode) return true;
  if (!wait_for_foreground(terminal.input_fd, terminal.stopped_for_foreground)) return false;
  if (::tcgetattr(terminal.input_fd, &state.saved_settings) != 0) return false;
  terminal.keys = special_keys_of(state.saved_settings);

  termios keystroke = state.saved_settings;
  keystroke.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
  keystroke.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP);
  keystroke.c_cc[VMIN] = 1;
  keystroke.c_cc[VTIME] = 0;

  // The held signals wait while the settings change and the handlers go in;
  // SIGTTOU is left out, since blocking it would let a background process
  // change the settings after all.
  sigset_t during_switch = held_set(state);
  sigdelset(&during_switch, SIGTTOU);
  ::sigprocmask(SIG_BLOCK, &during_switch, &state.saved_mask);
  if (!set_settings(terminal.input_fd, keystroke)) {
    ::sigprocmask(SIG_SETMASK, &state.saved_mask, nullptr);
    return false;
  }
  state.keystroke_mode = true;
  signal_pipe_for_handler = state.signal_write_fd;
  restore_in_handler.input_fd = terminal.input_fd;
  restore_in_handler.screen_fd = terminal.screen_fd;
  restore_in_handler.bracketed_paste = terminal.bracketed_paste;
  restore_in_handler.settings = state.saved_settings;
  restore_in_handler.armed = 1;
  for (std::size_t i = 0; i < state.fatal_count; ++i) {
    state.fatal_caught[i] = catch_fatal_signal(state.fatal_numbers[i], state.saved_fatal_actions[i], state);
  }
  // A signal the program was started with ignored stays ignored, and one
  // it was started with blocked stays blocked, as does one with a handler.
  for (std::size_t i = 0; i < held_signals.size(); ++i) {
    state.held[i] = catch_signal(held_signals[i], state.saved_actions[i], state);
  }
  for (std::size_t i = 0; i < watched_signals.size(); ++i) {
    state.watched[i] = catch_signal(watched_signals[i], state.saved_watch_actions[i], state);
  }
  ::sigprocmask(SIG_SETMASK, &state.saved_mask, nullptr);
  if (terminal.bracketed_paste) write_screen(terminal, paste_mode_on);
  return true;
}

namespace {

// The settings and signal actions as they were, then the held signals in
// `noted` and those noted since take their usual course.
void restore_then_raise(Terminal& terminal, const unsigned char* noted, std::size_t noted_count) {
  TerminalState& state = *terminal.state;
  if (!state.keystroke_mode) return;
  const sigset_t held = held_set(state);
  sigset_t mask;
  ::sigprocmask(SIG_BLOCK, &held, &mask);
  restore_in_handler.armed = 0;
  for (std::size_t i = 0; i < state.fatal_count; ++i) {
    if (state.fatal_caught[i]) ::sigaction(state.fatal_numbers[i], &state.saved_fatal_actions[i], nullptr);
  }
  // From the background (continued by `bg` after a stop nothing could
  // catch) the terminal is the shell's or another job's: left alone.
  if (in_foreground(terminal.input_fd)) {
    if (terminal.bracketed_paste) write_screen(terminal, paste_mode_off);
    set_settings(terminal.input_fd, state.saved_settings);
  }
  for (std::size_t i = 0; i < held_signals.size(); ++i) {
    if (state.held[i]) ::sigaction(held_signals[i], &state.saved_actions[i], nullptr);
  }
  for (std::size_t i = 0; i < watched_signals.size(); ++i) {
    if (state.watched[i]) ::sigaction(watched_signals[i], &state.saved_watch_actions[i], nullptr);
  }
  state.keystroke_mode = false;
  unsigned char later[64];
  const std::size_t later_count = take_noted_signals(state, later, sizeof later);
  ::sigprocmask(SIG_SETMASK, &state.saved_mask, nullptr);
  for (std::size_t i = 0; i < noted_count; ++i) {
    if (!is_watched(noted[i])) ::raise(noted[i]);
  }
  for (std::size_t i = 0; i < later_count; ++i) {
    if (!is_watched(later[i])) ::raise(later[i]);
  }
}

}  // namespace

void leave_keystroke_mode(Terminal& terminal) { restore_then_raise(terminal, nullptr, 0); }

TerminalBytes read_terminal(Terminal& terminal, char* into, std::size_t room, int timeout_ms) {
  const TerminalState& state = *terminal.state;
  for (;;) {
    fd_set ready;
    FD_ZERO(&ready);
    FD_SET(terminal.input_fd, &ready);
    if (state.signal_read_fd >= 0) FD_SET(state.signal_read_fd, &ready);
    const int highest = terminal.input_fd > state.signal_read_fd ? terminal.input_fd : state.signal_read_fd;
    timeval limit{timeout_ms / 1000, (timeout_ms % 1000) * 1000};
    const int count = ::select(highest + 1, &ready, nullptr, nullptr, timeout_ms < 0 ? nullptr : &limit);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return {TerminalReadStatus::closed, 0};
    if (count == 0) return {TerminalReadStatus::timed_out, 0};
    if (state.signal_read_fd >= 0 && FD_ISSET(state.signal_read_fd, &ready)) {
      unsigned char noted[64];
      const std::size_t noted_count = take_noted_signals(state, noted, sizeof noted);
      bool stopped_or_ending = false;
      for (std::size_t i = 0; i < noted_count; ++i) stopped_or_ending = stopped_or_ending || noted[i] != SIGWINCH;
      if (noted_count == 0) continue;
      if (!stopped_or_ending) return {TerminalReadStatus::resized, 0};
      // Restoring the terminal lets a held signal take its course; where
      // the process goes on (a stop, then SIGCONT), or after a stop nothing
      // could catch, keystroke mode comes back: the settings may have been
      // changed meanwhile by the shell.
      restore_then_raise(terminal, noted, noted_count);
      if (!enter_keystroke_mode(terminal)) return {TerminalReadStatus::closed, 0};
      return {TerminalReadStatus::resumed, 0};
    }
    const ssize_t got = ::read(terminal.input_fd, into, room);
    if (got > 0) return {TerminalReadStatus::bytes, static_cast<std::size_t>(got)};
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    return {TerminalReadStatus::closed, 0};
  }
}

bool take_typed_signal(Terminal& terminal, TypedSignal signal) {
  const int signal_number = signal == TypedSignal::interrupt ? SIGINT : signal == TypedSignal::quit ? SIGQUIT : SIGTSTP;
  leave_keystroke_mode(terminal);
  // Ignored here (as the program was started): ignored, and the group left alone.
  if (!is_ignored(signal_number)) ::kill(0, signal_number);
  return enter_keystroke_mode(terminal);
}

void write_screen(const Terminal& terminal, std::string_view text) {
  // Nothing is drawn from the background: the screen is another job's.
  if (terminal.screen_fd < 0 || !in_foreground(terminal.input_fd)) return;
  while (!text.empty()) {
    const ssize_t written = ::write(terminal.screen_fd, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    // A terminal that has gone away takes nothing more; SIGHUP says the rest.
    if (written <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
}

void clear_terminal(const Terminal& terminal) {
  write_screen(terminal, terminal.dumb ? std::string_view("\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n")
                                       : home_and_erase_display);
}

long read_terminal_line(Terminal& terminal, char* into, std::size_t room) {
  for (;;) {
    const ssize_t got = ::read(terminal.input_fd, into, room);
    if (got < 0 && errno == EINTR) continue;
    return static_cast<long>(got);
  }
}

int screen_width(const Terminal& terminal) {
  winsize size{};
  const int fd = terminal.screen_fd >= 0 ? terminal.screen_fd : terminal.input_fd;
  if (::ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return 80;
}

int window_rows(int fd) {
  winsize size{};
  if (::isatty(fd) == 0 || ::ioctl(fd, TIOCGWINSZ, &size) != 0) return 0;
  return size.ws_row;
}

int window_columns(int fd) {
  winsize size{};
  if (::isatty(fd) == 0 || ::ioctl(fd, TIOCGWINSZ, &size) != 0) return 0;
  return size.ws_col;
}

void TerminalStateRelease::operator()(TerminalState* state) const { delete state; }

TerminalStateHeld new_terminal_state() { return TerminalStateHeld(new TerminalState{}); }

bool output_is_a_pipe(int output_fd) {
  struct stat status {};
  if (::fstat(output_fd, &status) != 0) return false;
#ifdef S_ISSOCK
  if (S_ISSOCK(status.st_mode)) return true;
#endif
  return S_ISFIFO(status.st_mode);
}

namespace {

// How long a pipe's reader may take to empty the pipe and draw what it read
// before the screen is written all the same; the moment left for it to draw
// where the program cannot tell, and between two looks where it can.
constexpr auto reader_limit = std::chrono::milliseconds(1000);
constexpr timespec reader_write_moment{0, 5'000'000};
constexpr timespec between_looks{0, 2'000'000};

}  // namespace

bool wait_for_pipe_reader(Terminal& terminal, int output_fd, bool wrote, bool keystroke_mode_allowed,
                          ReaderHasDrawn reader_has_drawn, void* context) {
  const bool entered = keystroke_mode_allowed && !terminal.state->keystroke_mode &&
                       ::tcgetpgrp(terminal.input_fd) == ::getpgrp() && enter_keystroke_mode(terminal);
  const auto deadline = std::chrono::steady_clock::now() + reader_limit;
  constexpr timespec a_millisecond{0, 1'000'000};
  bool waited = false;
  for (int unread = 0; ::ioctl(output_fd, FIONREAD, &unread) == 0 && unread > 0;) {
    if (std::chrono::steady_clock::now() >= deadline) break;
    ::nanosleep(&a_millisecond, nullptr);
    waited = true;
  }
  bool drawn = true;
  if (wrote && reader_has_drawn != nullptr && terminal.state->keystroke_mode) {
    while (!(drawn = reader_has_drawn(context)) && std::chrono::steady_clock::now() < deadline) {
      ::nanosleep(&between_looks, nullptr);
    }
  } else if (wrote || waited) {
    ::nanosleep(&reader_write_moment, nullptr);
  }
  if (entered) leave_keystroke_mode(terminal);
  return drawn;
}

}  // namespace console
