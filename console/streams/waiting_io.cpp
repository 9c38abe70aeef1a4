// SPDX-License-Identifier: MIT
#include "console/streams/waiting_io.hpp"

#include <unistd.h>

#include <cerrno>

#include "console/streams/streams_door.hpp"

namespace console {
namespace {

// At most 1 GiB a call: the count of read() and write() is an unsigned int on Windows.
unsigned call_size(std::size_t size) { return size < (1U << 30) ? static_cast<unsigned>(size) : (1U << 30); }

// True where the call should be made again: it was interrupted, or it
// would have blocked and the descriptor is ready now.
bool worth_again(int fd, Readiness wanted) { return errno == EINTR || waited_until_ready(fd, wanted); }

}  // namespace

long read_waiting(int fd, char* into, std::size_t room) {
  for (;;) {
    const auto got = ::read(fd, into, call_size(room));
    if (got >= 0 || !worth_again(fd, Readiness::readable)) return static_cast<long>(got);
  }
}

long write_waiting(int fd, const char* bytes, std::size_t size) {
  for (;;) {
    const auto written = write_some(fd, bytes, call_size(size));
    if (written >= 0 || !worth_again(fd, Readiness::writable)) return static_cast<long>(written);
  }
}

}  // namespace console
