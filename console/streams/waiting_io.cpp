// SPDX-License-Identifier: MIT
#include "console/streams/waiting_io.hpp"

#include <unistd.h>

#include <cerrno>

#if !defined(_WIN32)
#include <poll.h>
#endif

namespace console {
namespace {

// At most 1 GiB a call: the count of read() and write() is an unsigned int on Windows.
unsigned call_size(std::size_t size) { return size < (1U << 30) ? static_cast<unsigned>(size) : (1U << 30); }

// True where the call should be made again: it was interrupted, or it
// would have blocked and the descriptor is ready now.
bool worth_again(int fd, short events) {
  if (errno == EINTR) return true;
#if defined(_WIN32)
  static_cast<void>(fd);
  static_cast<void>(events);
  return false;
#else
  if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
  pollfd watched{fd, events, 0};
  // Readiness and hang-ups alike end the wait; the call made again tells which.
  while (::poll(&watched, 1, -1) < 0) {
    if (errno != EINTR) return false;
  }
  return true;
#endif
}

#if defined(_WIN32)
constexpr short readable = 0;
constexpr short writable = 0;
#else
constexpr short readable = POLLIN;
constexpr short writable = POLLOUT;
#endif

}  // namespace

long read_waiting(int fd, char* into, std::size_t room) {
  for (;;) {
    const auto got = ::read(fd, into, call_size(room));
    if (got >= 0 || !worth_again(fd, readable)) return static_cast<long>(got);
  }
}

long write_waiting(int fd, const char* bytes, std::size_t size) {
  for (;;) {
    const auto written = ::write(fd, bytes, call_size(size));
    if (written >= 0 || !worth_again(fd, writable)) return static_cast<long>(written);
  }
}

}  // namespace console
