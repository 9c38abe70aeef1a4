// SPDX-License-Identifier: MIT
// The cost of a long paste into one entry at a terminal: a pseudo-terminal
// driver starts game_weight at its first entry, then bash's own line editor
// (`read -e`), pastes the same bracketed text of N characters into each,
// and times from the paste until the echo has stopped (nothing more for
// a quiet spell, which is not counted), with the bytes written to the
// terminal meanwhile. Not a test: run `paste_benchmark [characters]`.

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using clock_type = std::chrono::steady_clock;

// How long the terminal must stay quiet for the echo to count as complete.
constexpr int quiet_ms = 300;

struct Child {
  pid_t pid = -1;
  int master = -1;
};

Child start(const char* const* argv) {
  Child child;
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int slave = -1;
  if (::openpty(&child.master, &slave, nullptr, nullptr, &size) != 0) std::exit(2);
  child.pid = ::fork();
  if (child.pid == 0) {
    ::setsid();
    ::ioctl(slave, TIOCSCTTY, 0);
    for (int fd = 0; fd < 3; ++fd) ::dup2(slave, fd);
    ::close(slave);
    ::close(child.master);
    ::setenv("TERM", "xterm", 1);
    ::execvp(argv[0], const_cast<char* const*>(argv));
    ::_exit(127);
  }
  ::close(slave);
  return child;
}

// Reads until `text` has been seen; false on a hang or an end.
bool read_until(const Child& child, std::string_view text) {
  std::string seen;
  while (seen.find(text) == std::string::npos) {
    pollfd ready{child.master, POLLIN, 0};
    if (::poll(&ready, 1, 10000) <= 0) return false;
    char chunk[4096];
    const ssize_t got = ::read(child.master, chunk, sizeof chunk);
    if (got <= 0) return false;
    seen.append(chunk, static_cast<std::size_t>(got));
  }
  return true;
}

struct Cost {
  double seconds = 0;
  std::size_t bytes = 0;
};

// Writes the paste, then reads until the terminal is quiet.
Cost paste(const Child& child, const std::string& text) {
  Cost cost;
  const auto start = clock_type::now();
  auto last = start;
  std::size_t written = 0;
  for (;;) {
    pollfd fds[2] = {{child.master, POLLIN, 0}, {child.master, POLLOUT, 0}};
    const nfds_t count = written < text.size() ? 2 : 1;
    if (::poll(fds, count, quiet_ms) <= 0) break;
    if (fds[0].revents & POLLIN) {
      char chunk[65536];
      const ssize_t got = ::read(child.master, chunk, sizeof chunk);
      if (got <= 0) break;
      cost.bytes += static_cast<std::size_t>(got);
      last = clock_type::now();
    }
    if (count == 2 && (fds[1].revents & POLLOUT)) {
      const ssize_t put = ::write(child.master, text.data() + written, text.size() - written);
      if (put > 0) written += static_cast<std::size_t>(put);
    }
  }
  cost.seconds = std::chrono::duration<double>(last - start).count();
  return cost;
}

void stop(const Child& child) {
  ::kill(child.pid, SIGKILL);
  ::waitpid(child.pid, nullptr, 0);
  ::close(child.master);
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t characters = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 50000;
  std::string digits;
  for (std::size_t i = 0; i < characters; ++i) digits += static_cast<char>('0' + i % 10);
  const std::string pasted = "\x1b[200~" + digits + "\x1b[201~";

  const char* const game_weight[] = {GAME_WEIGHT_PATH, nullptr};
  Child program = start(game_weight);
  if (!read_until(program, "continue...")) return 2;
  if (::write(program.master, "k", 1) != 1) return 2;
  if (!read_until(program, "grains: ")) return 2;
  const Cost ours = paste(program, pasted);
  stop(program);

  const char* const bash[] = {"bash", "--norc", "--noprofile", "-c", "read -e -p 'grains: ' line", nullptr};
  Child shell = start(bash);
  if (!read_until(shell, "grains: ")) return 2;
  const Cost theirs = paste(shell, pasted);
  stop(shell);

  std::printf("paste of %zu characters into one entry\n", characters);
  std::printf("  game_weight   %7.3f s  %9zu bytes written  %.2f bytes a character\n", ours.seconds, ours.bytes,
              static_cast<double>(ours.bytes) / static_cast<double>(characters));
  std::printf("  bash read -e  %7.3f s  %9zu bytes written  %.2f bytes a character\n", theirs.seconds, theirs.bytes,
              static_cast<double>(theirs.bytes) / static_cast<double>(characters));
  return 0;
}
