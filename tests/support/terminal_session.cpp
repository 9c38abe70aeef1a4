// SPDX-License-Identifier: MIT
#include "support/terminal_session.hpp"
#include "support/exec_command.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <stdexcept>

namespace test_support {
namespace {

using clock = std::chrono::steady_clock;

// Runs a program on a pseudo-terminal and lets a caller type to it, collect its output and wait
// for it to change state. start_on_terminal forks the child and fills a TerminalSession, which the
// other functions share until close_session resets it. Output enters through read_some, which
// appends to screen_bytes; read_until then moves `seen` through that buffer. The waiting loops
// keep reading because a program blocked on a full terminal would never reach the awaited state,
// and hang_guard bounds them.
enum class Read { some, none, closed };

// Reads whatever the program writes within `wait`.
Read read_some(TerminalSession& session, std::chrono::milliseconds wait) {
  // A timeout and a failed poll both give `none`, so callers simply go round again until their own
  // deadline.
  pollfd watched{session.master, POLLIN, 0};
  if (::poll(&watched, 1, static_cast<int>(wait.count())) <= 0) return Read::none;
  std::array<char, 4096> chunk{};
  const ssize_t got = ::read(session.master, chunk.data(), chunk.size());
  if (got <= 0) return Read::closed;
  session.screen_bytes.append(chunk.data(), static_cast<std::size_t>(got));
  return Read::some;
}

}  // namespace

TerminalSession start_on_terminal(const std::string& path, const TerminalOptions& options) {
  TerminalSession session;
  winsize size{};
  size.ws_row = options.rows;
  size.ws_col = options.columns;
  if (::openpty(&session.master, &session.slave, nullptr, nullptr, &size) != 0) {
    throw std::runtime_error("openpty failed");
  }
  // The child closes both descriptors after the dup2 calls; one numbered 0 to 2 would take a
  // standard stream with it.
  session.master = clear_of_standard_streams(session.master);
  session.slave = clear_of_standard_streams(session.slave);
  ::tcgetattr(session.slave, &session.settings_at_start);
  session.child = ::fork();
  if (session.child < 0) throw std::runtime_error("fork failed");
  if (session.child == 0) {
    ::setsid();
    ::ioctl(session.slave, TIOCSCTTY, 0);
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) ::dup2(session.slave, fd);
    if (options.input_read_only) {
      // Opening the terminal by name gives a new file description with its own access mode; a dup2
      // of the slave would stay readable and writable.
      const int read_only = ::open(::ttyname(session.slave), O_RDONLY);
      ::dup2(read_only, STDIN_FILENO);
      ::close(read_only);
    }
    // Must follow the dup2 loop, which would open it again.
    if (options.output_closed) ::close(STDOUT_FILENO);
    ::close(session.master);
    ::close(session.slave);
    ::setenv("TERM", options.term.c_str(), 1);
    // As a terminal's shell would start it: every signal at its default
    // action and none blocked, whatever this process inherited (a job run
    // in the background, for one, ignores SIGINT and SIGQUIT).
    for (int signal_number = 1; signal_number < NSIG; ++signal_number) ::signal(signal_number, SIG_DFL);
    // The blocked set survives exec, so the program starts with this empty one.
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    // A signal that dumps core leaves no core file behind.
    const rlimit no_core{0, 0};
    ::setrlimit(RLIMIT_CORE, &no_core);
    exec_command(path, options.address_space_limit_kib);
  }
  return session;
}

void type_keys(TerminalSession& session, std::string_view keys) {
  // A write may take only part: if 4 of 10 bytes go in, the other 6 go round again.
  while (!keys.empty()) {
    const ssize_t written = ::write(session.master, keys.data(), keys.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) throw std::runtime_error("typing failed");
    keys.remove_prefix(static_cast<std::size_t>(written));
  }
}

std::optional<std::string> read_until(TerminalSession& session, std::string_view text) {
  const auto deadline = clock::now() + hang_guard;
  for (;;) {
    // Searching again from `seen` finds a text split across two reads. With "ab> 12" unseen from 0
    // and "> " wanted, it returns "ab" and `seen` becomes 4.
    const std::size_t found = session.screen_bytes.find(text, session.seen);
    if (found != std::string::npos) {
      std::string before = session.screen_bytes.substr(session.seen, found - session.seen);
      session.seen = found + text.size();
      return before;
    }
    // Giving up leaves `seen` in place, so the unmatched bytes remain for a later call.
    if (clock::now() > deadline || read_some(session, std::chrono::milliseconds(100)) == Read::closed) {
      return std::nullopt;
    }
  }
}

termios terminal_settings(const TerminalSession& session) {
  // Settings belong to the terminal, not to a descriptor, so the parent's slave shows what the
  // program has set.
  termios settings{};
  ::tcgetattr(session.slave, &settings);
  return settings;
}

bool wait_for_keystroke_mode(TerminalSession& session) {
  const auto deadline = clock::now() + hang_guard;
  while ((terminal_settings(session).c_lflag & ICANON) != 0) {
    if (clock::now() > deadline) return false;
    // Doubles as the pause between checks; the bytes stay unseen for read_until.
    read_some(session, std::chrono::milliseconds(5));
  }
  return true;
}

bool same_settings(const termios& a, const termios& b) {
  // Compared field by field, leaving out the separate speed fields and any padding.
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
         std::equal(std::begin(a.c_cc), std::end(a.c_cc), std::begin(b.c_cc));
}

int wait_for_exit(TerminalSession& session) {
  const auto deadline = clock::now() + hang_guard;
  int status = 0;
  for (;;) {
    const pid_t done = ::waitpid(session.child, &status, WNOHANG);
    if (done == session.child) break;
    // A hung program is killed, so the returned status then normally shows SIGKILL.
    if (clock::now() > deadline) {
      ::kill(session.child, SIGKILL);
      ::waitpid(session.child, &status, 0);
      break;
    }
    read_some(session, std::chrono::milliseconds(10));
  }
  // Once reaped, the pid may be reused; -1 keeps close_session from killing a stranger.
  session.child = -1;
  // Whatever the program wrote last may still wait in the terminal.
  while (read_some(session, std::chrono::milliseconds(0)) == Read::some) {
  }
  return status;
}

bool wait_for_stop(TerminalSession& session) {
  const auto deadline = clock::now() + hang_guard;
  for (;;) {
    int status = 0;
    // WUNTRACED reports a stop without reaping, so a stopped child can still be waited for or
    // killed.
    const pid_t done = ::waitpid(session.child, &status, WNOHANG | WUNTRACED);
    if (done == session.child) return WIFSTOPPED(status);
    if (clock::now() > deadline) return false;
    read_some(session, std::chrono::milliseconds(10));
  }
}

void close_session(TerminalSession& session) {
  if (session.child > 0) {
    ::kill(session.child, SIGKILL);
    ::waitpid(session.child, nullptr, 0);
  }
  if (session.master >= 0) ::close(session.master);
  if (session.slave >= 0) ::close(session.slave);
  // Back to -1 throughout, so a second call does nothing.
  session = TerminalSession{};
}

}  // namespace test_support
