// SPDX-License-Identifier: MIT
// The one buffer of typed bytes at a terminal, cut into keystrokes. Bytes
// read past a keystroke stay here, in order, for whatever reads next: the
// next keystroke, or a line handed to the terminal's own line mode.
//
// Line ends (line_ends.hpp): CR, LF, and CR LF or CR NUL together are one
// Enter; an LF or NUL right behind a CR is dropped where it came in the
// same read, or in a later one within the 100 ms a key's bytes may lag, and
// is a key of its own (Ctrl-J, Ctrl-@) where it came later. Pastes: between
// ESC [ 200 ~ and ESC [ 201 ~ (bracketed paste, where the terminal offers
// it) every keystroke is marked as pasted, and its line ends are a script's
// (CR CR, as a terminal sends a pasted empty line, is two); a paste whose
// end marker does not come ends when no byte has come for two seconds.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <string_view>

#include "console/terminal/key.hpp"
#include "console/terminal/terminal.hpp"
#include "console/text/byte_queue.hpp"

namespace console {

// The queue's unread bytes lie in `bytes`; its after_cr tells that the last
// byte taken was a CR that ended a line, whose LF or NUL may come next.
struct TypedBytes : ByteQueue {
  std::array<char, 4096> bytes;
  bool in_paste = false;                                // between the markers of a bracketed paste
  std::chrono::steady_clock::time_point cr_taken_at{};  // when that CR was taken
};

enum class KeystrokeStatus { key, resized, resumed, closed };

struct NextKeystroke {
  KeystrokeStatus status = KeystrokeStatus::closed;
  Keystroke keystroke;  // for KeystrokeStatus::key
  bool pasted = false;  // it came between the markers of a paste
};

// The next keystroke, read from the terminal where the buffer has none:
// exactly its bytes are taken. `resized`: the window changed size;
// `resumed`: the process was stopped and has been continued (keystroke mode
// is on again); `closed`: the terminal hung up or cannot be read.
NextKeystroke next_keystroke(TypedBytes& typed, Terminal& terminal);

// Whether a whole keystroke is already in the buffer, so that the next one
// can be taken without a wait.
bool keystroke_waiting(const TypedBytes& typed);

// Adds to a character's key the characters typed right behind it that
// belong to its grapheme cluster (combining marks, a flag's second half,
// the rest of an emoji sequence), taken from the buffer; only those already
// read. Characters of the cluster beyond the key's room are taken too, and
// left out of the key.
void take_rest_of_cluster(TypedBytes& typed, Key& key);

// Drops the pasted keystrokes up to and including the pasted line's end, as
// a key from a script drops the rest of its line; stops where the paste
// ends first.
void drop_rest_of_pasted_line(TypedBytes& typed, Terminal& terminal);

// The cursor's place, 1-based, as the terminal answers ESC [ 6 n.
struct CursorPlace {
  std::size_t row = 0;  // 0: the terminal gave no answer in time
  std::size_t column = 0;
};

// In keystroke mode, asks the terminal where its cursor is and waits a
// moment for the answer, which is taken out of the typed bytes; keys typed
// meanwhile stay there, in order.
CursorPlace ask_cursor_place(TypedBytes& typed, Terminal& terminal);

// For the terminal's own line mode: the typed bytes up to and including the
// first line end (all of them where there is none), taken from the buffer;
// the rest stays for later keystrokes and lines.
std::string_view take_typed_line(TypedBytes& typed);

}  // namespace console
