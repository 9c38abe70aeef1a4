// SPDX-License-Identifier: MIT
// A tmux session of a test leaves nothing behind: once it ends, or once the
// test process holding it is killed outright, no server, shell or program
// of its own runs and its folder with the socket is gone.

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/tmux_session.hpp"

namespace {

using test_support::TmuxSession;

// The window's command: a job that ignores the hang-up, as a shell's
// background job may, and the window's own process. Only a kill by the
// window's session reaches the job.
constexpr const char* window_command = "trap \"\" HUP; sleep 600 & exec sleep 600";

// What a session runs: the server and every process in the window's session.
struct SessionProcesses {
  std::string folder;
  std::vector<pid_t> pids;
};

// Running and not yet ended (a zombie has ended).
bool running(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  const std::size_t after_name = line.rfind(')');
  return after_name != std::string::npos && line.size() > after_name + 2 && line[after_name + 2] != 'Z';
}

bool exists(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0;
}

std::vector<pid_t> pids_in(const std::string& text) {
  std::vector<pid_t> pids;
  std::istringstream words(text);
  for (pid_t pid = 0; words >> pid;) pids.push_back(pid);
  return pids;
}

// The server and the window's processes, once both of the window's
// processes have started.
SessionProcesses processes_of(const TmuxSession& session) {
  SessionProcesses found{session.folder, {}};
  const std::string server = test_support::tmux(session, "display-message -p '#{pid}'");
  const std::string window = test_support::tmux(session, "display-message -p -t calc '#{pane_pid}'");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  std::vector<pid_t> in_window;
  while (in_window.size() < 2 && std::chrono::steady_clock::now() < deadline) {
    in_window = pids_in(test_support::command_output("ps -o pid= -s " + window));
    if (in_window.size() < 2) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  found.pids = pids_in(server);
  found.pids.insert(found.pids.end(), in_window.begin(), in_window.end());
  return found;
}

// Waits until the folder is gone and none of the processes runs.
bool all_gone(const SessionProcesses& processes) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (;;) {
    bool gone = !exists(processes.folder);
    for (const pid_t pid : processes.pids) gone = gone && !running(pid);
    if (gone) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// Ends the session however the test leaves its scope.
struct EndedOnExit {
  TmuxSession& session;
  ~EndedOnExit() { test_support::end_tmux(session); }
};

TEST(TmuxSession, EndingItEndsTheServerAndTheWindowsProcessesAndRemovesTheFolder) {
  TmuxSession session = test_support::start_tmux(window_command, 80, 25);
  const EndedOnExit ended{session};
  const SessionProcesses processes = processes_of(session);
  ASSERT_EQ(processes.pids.size(), 3U) << "a server and two processes in the window";
  EXPECT_TRUE(exists(session.socket));
  for (const pid_t pid : processes.pids) EXPECT_TRUE(running(pid)) << pid;
  EXPECT_TRUE(test_support::end_tmux(session));
  // end_tmux returns once the watchdog has finished: nothing is left to wait for.
  EXPECT_FALSE(exists(processes.folder));
  for (const pid_t pid : processes.pids) EXPECT_FALSE(running(pid)) << pid;
}

// As ctest's timeout does: the process holding the session is killed with
// SIGKILL, and no TearDown runs.
TEST(TmuxSession, KillingTheTestProcessEndsTheServerAndTheWindowsProcessesAndRemovesTheFolder) {
  std::array<int, 2> report{};
  ASSERT_EQ(::pipe(report.data()), 0);
  const pid_t holder = ::fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    ::close(report[0]);
    SessionProcesses processes;
    try {
      processes = processes_of(test_support::start_tmux(window_command, 80, 25));
    } catch (...) {
      ::_exit(1);
    }
    std::string text = processes.folder;
    for (const pid_t pid : processes.pids) text += " " + std::to_string(pid);
    text += "\n";
    if (::write(report[1], text.data(), text.size()) != static_cast<ssize_t>(text.size())) ::_exit(1);
    for (;;) ::pause();
  }
  ::close(report[1]);
  std::string text;
  std::array<char, 512> chunk{};
  ssize_t got = 0;
  while (text.find('\n') == std::string::npos && (got = ::read(report[0], chunk.data(), chunk.size())) > 0) {
    text.append(chunk.data(), static_cast<std::size_t>(got));
  }
  ::close(report[0]);
  std::istringstream words(text);
  SessionProcesses processes;
  words >> processes.folder;
  for (pid_t pid = 0; words >> pid;) processes.pids.push_back(pid);
  ASSERT_EQ(processes.pids.size(), 3U) << text;
  for (const pid_t pid : processes.pids) EXPECT_TRUE(running(pid)) << pid;
  EXPECT_TRUE(exists(processes.folder));

  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
  EXPECT_TRUE(all_gone(processes)) << "left behind: " << processes.folder;
}

}  // namespace
