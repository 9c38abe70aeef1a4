// SPDX-License-Identifier: MIT
// read(2) and write(2) on a standard stream that may have been left
// non-blocking (O_NONBLOCK) by the process that started the program, as
// some runtimes leave their pipes: where the call would block, the program
// waits with poll() until the descriptor is ready, as it would have waited
// in the call itself, instead of taking EAGAIN for an error. An interrupted
// call (EINTR) is made again.
#pragma once

#include <cstddef>

namespace console {

// The bytes read, 0 at the end of input, -1 on an error (in errno).
long read_waiting(int fd, char* into, std::size_t room);

// The bytes written, at least 1 where `size` is not 0, or -1 on an error (in errno).
long write_waiting(int fd, const char* bytes, std::size_t size);

}  // namespace console
