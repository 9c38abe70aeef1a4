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

// A regular file on `fd` cut back by `cut` bytes, where it was written to:
// the part of a row that a failed write left at its end. Anything that is
// not a regular file, and every file on Windows, stays as it is.
void take_back(int fd, std::size_t cut);

}  // namespace console
