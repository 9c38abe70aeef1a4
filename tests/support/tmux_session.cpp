// SPDX-License-Identifier: MIT
#include "support/tmux_session.hpp"
#include "support/exec_command.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace test_support {
namespace {

// Run by the watchdog with the socket and the folder as $1 and $2, its
// standard input the read end of `alive`, descriptor 3 the write end of
// `done`. cat returns when every write end of `alive` has closed. The
// server's kill-server hangs up the window's terminal; whatever still runs
// in the window's session (a job the shell left stopped or in the
// background) is then killed by that session's id, which is the pid of the
// window's shell.
constexpr const char* watchdog_script = R"(cat
server=$(tmux -S "$1" display-message -p '#{pid}')
shells=$(tmux -S "$1" list-panes -a -F '#{pane_pid}')
tmux -S "$1" kill-server
for shell in $shells; do pkill -KILL -s "$shell"; done
if [ -n "$server" ]; then
  tries=0
  while kill -0 "$server" && [ "$tries" -lt 200 ]; do sleep 0.05; tries=$((tries + 1)); done
  kill -KILL "$server"
fi
rm -rf -- "$2")";

// Puts `fd` at `target` without close-on-exec, for the exec that follows.
void place(int fd, int target) {
  if (fd == target) {
    ::fcntl(fd, F_SETFD, 0);
  } else {
    ::dup2(fd, target);
  }
}

// Starts the watchdog twice forked, in a session of its own: no longer this
// process's child, it outlives this process, and a runner that kills this
// process with its children (ctest at a timeout) leaves it to clean up.
void start_watchdog(TmuxSession& session) {
  std::array<int, 2> alive{};
  std::array<int, 2> done{};
  if (::pipe2(alive.data(), O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  if (::pipe2(done.data(), O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  for (int& fd : alive) fd = clear_of_standard_streams(fd);
  for (int& fd : done) fd = clear_of_standard_streams(fd);
  const pid_t first = ::fork();
  if (first < 0) throw std::runtime_error("fork failed");
  if (first == 0) {
    ::setsid();
    if (::fork() != 0) ::_exit(0);
    place(alive[0], STDIN_FILENO);
    place(done[1], 3);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    ::close_range(4, ~0U, 0);
    ::execl("/bin/sh", "sh", "-c", watchdog_script, "tmux_watchdog", session.socket.c_str(), session.folder.c_str(),
            nullptr);
    ::_exit(127);
  }
  ::waitpid(first, nullptr, 0);
  ::close(alive[0]);
  ::close(done[1]);
  session.alive = alive[1];
  session.done = done[0];
}

std::string without_line_end(std::string text) {
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

}  // namespace

std::string command_output(const std::string& command) {
  std::string output;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  std::array<char, 4096> chunk{};
  std::size_t got = 0;
  while ((got = std::fread(chunk.data(), 1, chunk.size(), pipe)) > 0) output.append(chunk.data(), got);
  ::pclose(pipe);
  return output;
}

TmuxSession start_tmux(const std::string& command, int columns, int rows) {
  TmuxSession session;
  const char* temporary = std::getenv("TMPDIR");
  std::string pattern =
      std::string(temporary != nullptr && *temporary != '\0' ? temporary : "/tmp") + "/tmux_test.XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed: " + pattern);
  session.folder = pattern;
  session.socket = session.folder + "/socket";
  start_watchdog(session);
  tmux(session, "-f /dev/null new-session -d -x " + std::to_string(columns) + " -y " + std::to_string(rows) +
                    " -s calc '" + command + "'");
  session.tty = without_line_end(tmux(session, "display-message -p -t calc '#{pane_tty}'"));
  if (session.tty.rfind("/dev/", 0) != 0) {
    const std::string failure = session.tty;
    end_tmux(session);
    throw std::runtime_error("tmux did not start: " + failure);
  }
  return session;
}

bool end_tmux(TmuxSession& session) {
  if (session.alive < 0) return true;
  ::close(session.alive);
  session.alive = -1;
  // The watchdog waits up to 10 s for the server; this waits longer.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  bool finished = false;
  while (!finished && std::chrono::steady_clock::now() < deadline) {
    pollfd watched{session.done, POLLIN, 0};
    if (::poll(&watched, 1, 100) <= 0) continue;
    std::array<char, 64> chunk{};
    finished = ::read(session.done, chunk.data(), chunk.size()) <= 0;
  }
  ::close(session.done);
  session.done = -1;
  return finished;
}

std::string tmux(const TmuxSession& session, const std::string& arguments) {
  return command_output("tmux -S " + session.socket + " " + arguments + " 2>&1");
}

std::vector<std::string> capture_rows(const TmuxSession& session, std::size_t rows) {
  std::vector<std::string> lines;
  const std::string text = tmux(session, "capture-pane -p -t calc");
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end - at));
    at = end == std::string::npos ? text.size() : end + 1;
  }
  lines.resize(rows);
  return lines;
}

}  // namespace test_support
