// SPDX-License-Identifier: MIT
#include "support/run_program.hpp"
#include "support/exec_command.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace test_support {
namespace {

// The line end of the programs under test: CR LF for Windows programs. The
// tests expect LF, so the host's line end is checked here and made LF; a
// bare LF where CR LF is due shows as "<LF without CR>" and fails the test.
#ifdef PROGRAM_LINE_END_CRLF
constexpr bool crlf_line_ends = true;
#else
constexpr bool crlf_line_ends = false;
#endif

void append_output(std::string& text, const char* bytes, std::size_t count) {
  if (!crlf_line_ends) {
    text.append(bytes, count);
    return;
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (bytes[i] == '\n') {
      if (!text.empty() && text.back() == '\r') {
        text.back() = '\n';
      } else {
        text += "<LF without CR>\n";
      }
    } else {
      text += bytes[i];
    }
  }
}

void make_pipe(std::array<int, 2>& ends) {
  if (::pipe2(ends.data(), O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  for (int& end : ends) end = clear_of_standard_streams(end);
}

// Under wine about one start in 4,000 fails before any program code runs:
// status 1, no byte on either stream. A program that started writes before
// it ends with status 1 (its conversation, a refusal, a failed write's
// message), so the silence alone tells such a start, however long a loaded
// machine took over it. The build for the Windows programs (and it alone)
// names a log; there such a start, and only such a start, is made again, up
// to three times, each retry a line of the log.
#ifdef WINE_START_RETRY_LOG
const std::string wine_start_retry_log = WINE_START_RETRY_LOG;
#else
const std::string wine_start_retry_log;
#endif
constexpr int wine_start_retries = 3;

bool failed_as_wine_start_fails(const ProgramRun& run) {
  return run.exit_code == 1 && run.out.empty() && run.err.empty();
}

void log_wine_start_retry(const std::string& path) {
  const int log = ::open(wine_start_retry_log.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (log < 0) throw std::runtime_error("cannot open " + wine_start_retry_log);
  const std::string line = path + "\n";
  const bool written = ::write(log, line.data(), line.size()) == static_cast<ssize_t>(line.size());
  ::close(log);
  if (!written) throw std::runtime_error("cannot write " + wine_start_retry_log);
}

// `run_once()`, made again after a failed wine start where the build asks for it.
template <typename Run>
ProgramRun retrying_failed_wine_start(const std::string& path, Run run_once) {
  for (int retries = 0;; ++retries) {
    ProgramRun run = run_once();
    if (wine_start_retry_log.empty() || retries == wine_start_retries || !failed_as_wine_start_fails(run)) {
      return run;
    }
    log_wine_start_retry(path);
  }
}

ProgramRun run_program_once(const std::string& path, std::string_view input, const RunOptions& options) {
  std::array<int, 2> in{}, out{}, err{};
  make_pipe(in);
  make_pipe(out);
  make_pipe(err);
  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    if (options.input_file.empty()) {
      ::dup2(in[0], STDIN_FILENO);
    } else {
      ::dup2(::open(options.input_file.c_str(), O_RDONLY), STDIN_FILENO);
    }
    if (options.output_to_dev_full) {
      const int full = ::open("/dev/full", O_WRONLY);
      ::dup2(full, STDOUT_FILENO);
    } else if (!options.output_file.empty()) {
      ::dup2(::open(options.output_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDOUT_FILENO);
    } else {
      ::dup2(out[1], STDOUT_FILENO);
    }
    ::dup2(options.errors_to_output ? STDOUT_FILENO : err[1], STDERR_FILENO);
    if (options.output_closed) ::close(STDOUT_FILENO);
    if (options.errors_closed) ::close(STDERR_FILENO);
    if (options.non_blocking) {
      for (const int fd : {STDIN_FILENO, STDOUT_FILENO}) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    }
    if (options.file_size_limit_bytes > 0) {
      const auto bytes = static_cast<rlim_t>(options.file_size_limit_bytes);
      const rlimit limit{bytes, bytes};
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(126);
    }
    ::signal(SIGPIPE, SIG_DFL);
    if (!options.working_directory.empty() && ::chdir(options.working_directory.c_str()) != 0) ::_exit(126);
    for (const std::string& variable : options.environment) {
      const std::size_t equals = variable.find('=');
      const std::string name = variable.substr(0, equals);
      if (equals + 1 == variable.size()) {
        ::unsetenv(name.c_str());
      } else {
        ::setenv(name.c_str(), variable.c_str() + equals + 1, 1);
      }
    }
    exec_command(path, options.address_space_limit_kib, options.arguments);
  }
  ::close(in[0]);
  ::close(out[1]);
  ::close(err[1]);
  // Partial writes, so that feeding the input never waits on a child that
  // is itself waiting for its output to be read.
  ::fcntl(in[1], F_SETFL, O_NONBLOCK);

  // Feed the input and drain both outputs together, so that neither side
  // can block the other on a full pipe.
  ProgramRun run;
  int to_child = in[1];
  std::size_t fed = 0;
  if (input.empty() || !options.input_file.empty()) {
    ::close(to_child);
    to_child = -1;
  }
  int from_out = out[0], from_err = err[0];
  std::vector<char> chunk(1 << 16);
  ::signal(SIGPIPE, SIG_IGN);
  while (to_child >= 0 || from_out >= 0 || from_err >= 0) {
    std::array<pollfd, 3> watched{{{to_child, POLLOUT, 0}, {from_out, POLLIN, 0}, {from_err, POLLIN, 0}}};
    if (::poll(watched.data(), watched.size(), -1) < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error("poll failed");
    }
    if (to_child >= 0 && watched[0].revents != 0) {
      const ssize_t written = ::write(to_child, input.data() + fed, input.size() - fed);
      if (written > 0) fed += static_cast<std::size_t>(written);
      if ((written < 0 && errno != EAGAIN) || fed == input.size()) {
        ::close(to_child);
        to_child = -1;
      }
    }
    for (auto [fd, text] : {std::pair{&from_out, &run.out}, std::pair{&from_err, &run.err}}) {
      const std::size_t slot = fd == &from_out ? 1 : 2;
      if (*fd < 0 || watched[slot].revents == 0) continue;
      const ssize_t got = ::read(*fd, chunk.data(), chunk.size());
      if (got > 0) {
        append_output(*text, chunk.data(), static_cast<std::size_t>(got));
      } else {
        ::close(*fd);
        *fd = -1;
      }
    }
  }
  int status = 0;
  rusage usage{};
  while (::wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) run.signal_number = WTERMSIG(status);
  run.peak_memory_kib = usage.ru_maxrss;
  return run;
}

// Its standard error is the test's own, so a failed start is told by
// standard output alone, where a started program writes first.
ProgramRun run_conversation_once(const std::string& path, const std::vector<Exchange>& exchanges) {
  std::array<int, 2> in{}, out{};
  make_pipe(in);
  make_pipe(out);
  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    ::dup2(in[0], STDIN_FILENO);
    ::dup2(out[1], STDOUT_FILENO);
    exec_command(path);
  }
  ::close(in[0]);
  ::close(out[1]);
  ProgramRun run;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  std::size_t seen = 0;
  bool killed = false;
  for (const Exchange& exchange : exchanges) {
    std::size_t found = std::string::npos;
    while ((found = run.out.find(exchange.awaited, seen)) == std::string::npos) {
      pollfd watched{out[0], POLLIN, 0};
      const int remaining = static_cast<int>(
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count());
      if (remaining <= 0 || ::poll(&watched, 1, remaining) <= 0) {
        ::kill(child, SIGKILL);
        killed = true;
        break;
      }
      std::array<char, 4096> chunk{};
      const ssize_t got = ::read(out[0], chunk.data(), chunk.size());
      if (got <= 0) break;
      append_output(run.out, chunk.data(), static_cast<std::size_t>(got));
    }
    if (killed || found == std::string::npos) break;
    seen = found + exchange.awaited.size();
    if (::write(in[1], exchange.answer.data(), exchange.answer.size()) < 0) break;
  }
  ::close(in[1]);
  std::array<char, 4096> chunk{};
  for (ssize_t got = 0; (got = ::read(out[0], chunk.data(), chunk.size())) > 0;) {
    append_output(run.out, chunk.data(), static_cast<std::size_t>(got));
  }
  ::close(out[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) run.signal_number = WTERMSIG(status);
  return run;
}

}  // namespace

ProgramRun run_program(const std::string& path, std::string_view input, RunOptions options) {
  return retrying_failed_wine_start(path, [&] { return run_program_once(path, input, options); });
}

ProgramRun run_conversation(const std::string& path, const std::vector<Exchange>& exchanges) {
  return retrying_failed_wine_start(path, [&] { return run_conversation_once(path, exchanges); });
}

}  // namespace test_support
