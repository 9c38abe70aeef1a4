// The pipe benchmark: scripted passes through a pipe, as another program
// would drive the calculators, with figures for speed, peak memory and
// system calls. Not a test: it prints figures and asserts nothing.
//
// Each program runs with standard input and output on pipes to this
// process, which writes the answers a block at a time as it goes (so that
// its own size, which a forked child starts from, is the same for one pass
// as for 100,000) and reads and discards the output.

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

struct Figures {
  double seconds = 0;
  long peak_memory_kib = 0;
  long read_calls = 0;
  long write_calls = 0;
  long long output_bytes = 0;
  int status = 0;
};

// The system-call counts of a child that has ended but not yet been reaped.
void read_io_counts(pid_t child, Figures& figures) {
  std::ifstream io("/proc/" + std::to_string(child) + "/io");
  std::string key;
  long value = 0;
  while (io >> key >> value) {
    if (key == "syscr:") figures.read_calls = value;
    if (key == "syscw:") figures.write_calls = value;
  }
}

Figures run(const char* path, const std::string& first_pass, const std::string& next_pass, long passes) {
  std::array<int, 2> to_child{}, from_child{};
  if (::pipe2(to_child.data(), O_CLOEXEC) != 0 || ::pipe2(from_child.data(), O_CLOEXEC) != 0) std::exit(2);
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(to_child[0], STDIN_FILENO);
    ::dup2(from_child[1], STDOUT_FILENO);
    ::execl(path, path, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(to_child[0]);
  ::close(from_child[1]);
  // A blocking write of a whole block would wait for the child, which may
  // itself wait for its output to be read.
  ::fcntl(to_child[1], F_SETFL, O_NONBLOCK);

  // The answers for `passes` passes: y after each but the last, then n.
  std::string block;
  long written_passes = 0;
  std::size_t block_at = 0;
  auto refill = [&] {
    block.clear();
    block_at = 0;
    while (block.size() < 60'000 && written_passes < passes) {
      block += written_passes == 0 ? first_pass : next_pass;
      block += ++written_passes == passes ? "n\n" : "y\n";
    }
  };
  refill();
  Figures figures;
  int input = to_child[1];
  const int output = from_child[0];
  std::array<char, 1 << 16> chunk{};
  for (;;) {
    std::array<pollfd, 2> watched{{{output, POLLIN, 0}, {input, POLLOUT, 0}}};
    ::poll(watched.data(), input >= 0 ? 2 : 1, -1);
    if (input >= 0 && watched[1].revents != 0) {
      const ssize_t sent = ::write(input, block.data() + block_at, block.size() - block_at);
      if (sent > 0) block_at += static_cast<std::size_t>(sent);
      if (block_at == block.size()) refill();
      if ((sent < 0 && errno != EAGAIN) || block.empty()) {
        ::close(input);
        input = -1;
      }
    }
    if (watched[0].revents != 0) {
      const ssize_t got = ::read(output, chunk.data(), chunk.size());
      if (got <= 0) break;
      figures.output_bytes += got;
    }
  }
  ::close(output);
  if (input >= 0) ::close(input);

  siginfo_t info{};
  ::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT);
  figures.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  read_io_counts(child, figures);
  rusage usage{};
  ::wait4(child, &figures.status, 0, &usage);
  figures.peak_memory_kib = usage.ru_maxrss;
  return figures;
}

void report(const char* name, const char* path, const std::string& first_pass, const std::string& next_pass,
            long passes) {
  const Figures one = run(path, first_pass, next_pass, 1);
  const Figures many = run(path, first_pass, next_pass, passes);
  std::printf("%-15s %7ld passes: %6.3f s, %9.0f passes/s, %6.1f MB out, peak %6ld KiB (1 pass: %6ld KiB), "
              "%6ld reads, %6ld writes, exit %d\n",
              name, passes, many.seconds, static_cast<double>(passes) / many.seconds,
              static_cast<double>(many.output_bytes) / 1e6, many.peak_memory_kib, one.peak_memory_kib,
              many.read_calls, many.write_calls, WIFEXITED(many.status) ? WEXITSTATUS(many.status) : -1);
}

}  // namespace

int main(int argc, char** argv) {
  const long passes = argc > 1 ? std::atol(argv[1]) : 100'000;
  std::signal(SIGPIPE, SIG_IGN);
  report("stdio baseline", STDIO_BASELINE_PATH, "150\n3000\n", "150\n3000\n", passes);
  report("game_weight", GAME_WEIGHT_PATH, "150\n3000\n", "150\n3000\n", passes);
  report("powder_charge", POWDER_CHARGE_PATH, "1\n25\n45\n", "1\n25\n45\n", passes);
  return 0;
}
