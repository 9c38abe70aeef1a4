// SPDX-License-Identifier: MIT
// The one rule for line ends, for the script's input buffer and for the
// bytes typed at a terminal: CR, LF, and CR LF or CR NUL together are each
// one line end. The byte queue (byte_queue.hpp) keeps a CR that ended a
// line until the byte after it comes; whether that byte arrived with it is
// the reader's to say: in a script always, at a terminal only within the
// same read or the moment a key's bytes may lag (keystrokes.hpp).
#pragma once

namespace console {

// Whether `byte`, right behind a CR that ended a line, is the second half
// of that line end.
constexpr bool completes_cr_line_end(char byte) { return byte == '\n' || byte == '\0'; }

}  // namespace console
