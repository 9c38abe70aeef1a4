// SPDX-License-Identifier: MIT
// What the standard streams ask of the platform, behind one door: the
// build takes streams_posix.cpp or streams_windows.cpp. Nothing else of the
// streams tests the platform.
#pragma once

#include <cstddef>
#include <type_traits>

namespace console {

enum class Readiness { readable, writable };

// After a read(2) or write(2) on `fd` that failed (errno set): where it
// would have blocked (a descriptor left non-blocking), waits with poll()
// until `fd` is ready, or hung up, and says true, so that the call is made
// again; false on any other error. Windows has no such descriptors: false.
bool waited_until_ready(int fd, Readiness wanted);

// write(2): the bytes written, or -1 with errno set. On Windows a file is
// written with WriteFile() as the C runtime's text mode would (each LF as
// CR LF), so that a write cut short (a full disk) counts the bytes that
// went and a failure says why (ENOSPC); anything else with _write().
long write_some(int fd, const char* bytes, unsigned size);

// Standard input read as its bytes: in text mode Windows' C runtime would
// take a Ctrl-Z (0x1A) for the end of the input. Nothing elsewhere.
void read_standard_input_as_bytes();

// The signals held while a block of standard output is written: SIGXFSZ
// alone, so that a write past a file size limit fails (EFBIG) and is
// reported instead of killing the run; for a table the signals that would
// end the run too, so that one that comes leaves whole rows behind it.
enum class HeldSignals { file_size_limit, ending_too };

// Calls `write(context)` with the signals held; one that came meanwhile
// then takes its course. Where `write` ends the run, it ends with them still
// held. Windows has no such signals: `write` alone.
void hold_signals_while(HeldSignals held, void (*write)(void*), void* context);

template <typename Write>
void hold_signals_while(HeldSignals held, Write&& write) {
  using Called = std::remove_reference_t<Write>;
  hold_signals_while(
      held, [](void* context) { (*static_cast<Called*>(context))(); }, &write);
}

// How a table goes out to `fd` where a write may wait as long as its
// reader does (a pipe, a socket, a terminal): in pieces of at most
// PIPE_BUF bytes, so that a signal that would end the run ends it at once,
// between two pieces, instead of waiting with the signals held.
struct WaitingWrites {
  // The most a write takes; 0 where a write does not wait (a regular file,
  // a device such as /dev/null) and on Windows: all at once, signals held.
  std::size_t piece_size = 0;
  // A pipe takes a write of PIPE_BUF bytes or less whole or not at all, so
  // the signals need not be held for one; elsewhere each piece is written
  // with them held, after wait_until_writable.
  bool whole_or_nothing = false;
};

WaitingWrites waiting_writes(int fd);

// The bytes a pipe on `fd` takes now without waiting, where the platform
// tells: on Linux all it holds where it is empty, the common case of a
// reader that keeps up, so that a block goes out in one write. 0 elsewhere.
std::size_t room_to_write(int fd);

// Waits until `fd` is ready for writing, or hung up, with no signal held:
// called between two pieces, so that a signal that ends the run ends it
// there and not in a write that waits with the signals held. Windows: at once.
void wait_until_writable(int fd);

// A regular file on `fd` cut back by `cut` bytes, where it was written to:
// the part of a row that a failed write left at its end. Anything that is
// not a regular file, and every file on Windows, stays as it is.
void take_back(int fd, std::size_t cut);

}  // namespace console
