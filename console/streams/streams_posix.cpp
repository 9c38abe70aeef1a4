// SPDX-License-Identifier: MIT
// The streams' door on POSIX: poll() on a descriptor left non-blocking,
// signals held with sigprocmask(), a regular file cut back with ftruncate().
// Between the pieces written to a pipe the signals are let through.
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <csignal>

#include "console/streams/streams_door.hpp"

namespace console {
namespace {

// The signals whose default action ends the run and which a program can
// hold. SIGPIPE is not among them: a closed pipe ends the run at once, and
// its reader takes nothing more anyway.
constexpr std::array ending_signals{SIGHUP,  SIGINT,  SIGQUIT,   SIGTERM, SIGUSR1,
                                    SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU};

}  // namespace

bool waited_until_ready(int fd, Readiness wanted) {
  if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
  pollfd watched{fd, static_cast<short>(wanted == Readiness::readable ? POLLIN : POLLOUT), 0};
  // Readiness and hang-ups alike end the wait; the call made again tells which.
  while (::poll(&watched, 1, -1) < 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

long write_some(int fd, const char* bytes, unsigned size) { return static_cast<long>(::write(fd, bytes, size)); }

void read_standard_input_as_bytes() {}

void hold_signals_while(HeldSignals held, void (*write)(void*), void* context) {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGXFSZ);
  if (held == HeldSignals::ending_too) {
    for (const int signal_number : ending_signals) sigaddset(&set, signal_number);
  }
  sigset_t saved;
  ::sigprocmask(SIG_BLOCK, &set, &saved);
  write(context);
  ::sigprocmask(SIG_SETMASK, &saved, nullptr);
}

WaitingWrites waiting_writes(int fd) {
  struct stat status {};
  if (::fstat(fd, &status) != 0) return {};
  const bool pipe = S_ISFIFO(status.st_mode);
  if (!pipe && !S_ISSOCK(status.st_mode) && ::isatty(fd) == 0) return {};
#ifdef PIPE_BUF
  return {PIPE_BUF, pipe};
#else
  return {_POSIX_PIPE_BUF, pipe};
#endif
}

std::size_t room_to_write([[maybe_unused]] int fd) {
#if defined(F_GETPIPE_SZ) && defined(FIONREAD)
  // An empty pipe has all its pages free: a write of its size takes no wait.
  int held = 0;
  const int size = ::fcntl(fd, F_GETPIPE_SZ);
  if (size > 0 && ::ioctl(fd, FIONREAD, &held) == 0 && held == 0) return static_cast<std::size_t>(size);
#endif
  return 0;
}

void wait_until_writable(int fd) {
  pollfd watched{fd, POLLOUT, 0};
  // Readiness and hang-ups alike end the wait; the write tells which.
  while (::poll(&watched, 1, -1) < 0 && errno == EINTR) {
  }
}

void take_back(int fd, std::size_t cut) {
  struct stat status {};
  if (cut == 0 || ::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return;
  const off_t at = ::lseek(fd, 0, SEEK_CUR);
  if (at < static_cast<off_t>(cut)) return;
  [[maybe_unused]] const int ignored = ::ftruncate(fd, at - static_cast<off_t>(cut));
}

}  // namespace console
