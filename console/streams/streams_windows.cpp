// SPDX-License-Identifier: MIT
// The streams' door on Windows: standard input in binary mode, a file
// written with WriteFile() as text mode would; no
// non-blocking descriptors to wait on, no signals to hold, no file cut back.
#include <fcntl.h>
#include <io.h>
#include <unistd.h>
#include <windows.h>

#include <array>
#include <cerrno>

#include "console/streams/streams_door.hpp"

namespace console {
namespace {

int error_number(DWORD error) {
  switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_ACCESS_DENIED:
    case ERROR_INVALID_HANDLE: return EBADF;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA: return EPIPE;
    default: return EIO;
  }
}

}  // namespace

long write_some(int fd, const char* bytes, unsigned size) {
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  if (handle == INVALID_HANDLE_VALUE || GetFileType(handle) != FILE_TYPE_DISK) return _write(fd, bytes, size);
  // As much of `bytes` as fills the buffer, each LF as CR LF.
  std::array<char, 16 * 1024> translated{};
  unsigned taken = 0;
  DWORD filled = 0;
  while (taken < size && filled + 2 <= translated.size()) {
    if (bytes[taken] == '\n') translated[filled++] = '\r';
    translated[filled++] = bytes[taken++];
  }
  DWORD written = 0;
  const bool wrote = WriteFile(handle, translated.data(), filled, &written, nullptr) != 0;
  // A write that takes nothing without an error is a full disk's.
  const DWORD error = wrote ? ERROR_DISK_FULL : GetLastError();
  // The bytes of `bytes` whose translation went out whole.
  long went = 0;
  for (DWORD out = 0; static_cast<unsigned>(went) < taken; ++went) {
    out += bytes[went] == '\n' ? 2 : 1;
    if (out > written) break;
  }
  // Cut short, what went is counted; the next write says why.
  if (went > 0 || (wrote && written == filled)) return went;
  errno = error_number(error);
  return -1;
}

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
