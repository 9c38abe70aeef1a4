// SPDX-License-Identifier: MIT
// The streams' door on Windows: standard input in binary mode; no
// non-blocking descriptors to wait on, no signals to hold, no file cut back.
#include <fcntl.h>
#include <io.h>
#include <unistd.h>

#include "console/streams/streams_door.hpp"

namespace console {

bool waited_until_ready(int, Readiness) { return false; }

void read_standard_input_as_bytes() {
  // The line ends are read by the input buffer, CR LF among them.
  _setmode(STDIN_FILENO, _O_BINARY);
}

void hold_signals_while(HeldSignals, void (*write)(void*), void* context) { write(context); }

WaitingWrites waiting_writes(int) { return {}; }

std::size_t room_to_write(int) { return 0; }

void wait_until_writable(int) {}

void take_back(int, std::size_t) {}

}  // namespace console
