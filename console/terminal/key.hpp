// SPDX-License-Identifier: MIT
// Keystrokes: the character a key read returns, and how the bytes a terminal
// sends are cut into keystrokes.
//
// Sequences read from a terminal, each taken whole as one keystroke:
//   ESC [ parameters intermediates final   CSI: arrows (A B C D), Home (H, 1~, 7~),
//                                          End (F, 4~, 8~), Delete (3~), function keys
//   ESC [ 2 0 0 ~, ESC [ 2 0 1 ~           the start and the end of a bracketed paste
//   ESC [ row ; column R                   the cursor's place, asked with ESC [ 6 n
//   ESC O x                                SS3: arrows, Home, End and F1-F4 on some terminals
//   ESC x                                  Alt with a key (Alt-b, Alt-f, Alt-d and
//                                          Alt-Backspace named, the others other)
// A lone ESC, with nothing after it within a moment, is the Escape key.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace console {

struct Key {
  // The keystroke's character in UTF-8, or the single byte typed where it is
  // not UTF-8 (a control character included). Empty for a key sent as an
  // escape sequence (an arrow or function key) and at the end of input.
  // Enter is "\r" at a terminal, "\n" from a script; upper and lower case
  // are different characters. A key read at a terminal holds the whole
  // grapheme cluster typed (a letter with its accent, a flag), as much of
  // it as there is room for here.
  std::array<char, 32> bytes{};
  std::size_t size = 0;

  std::string_view text() const { return {bytes.data(), size}; }
};

// The key for `character` (at most its first 32 bytes are kept).
Key key_of(std::string_view character);

// Every key a terminal sends, each named once.
enum class KeyName {
  character,       // a character that shows (Keystroke::key holds it)
  enter,           // CR (Ctrl-M) or LF (Ctrl-J)
  tab,             // Ctrl-I
  backspace,       // DEL, or BS (Ctrl-H)
  ctrl_a,          // the start of the line
  ctrl_b,          // back a character
  ctrl_c,          // interrupt
  ctrl_d,          // the end of input, or delete at the cursor
  ctrl_e,          // the end of the line
  ctrl_f,          // forward a character
  ctrl_k,          // VT: kill to the end of the line
  ctrl_l,          // FF: draw the row again
  ctrl_u,          // kill the line
  ctrl_w,          // erase the word before the cursor
  ctrl_backslash,  // quit
  ctrl_z,          // suspend
  escape,          // a lone ESC
  up,
  down,
  left,
  right,
  home,
  end,
  delete_forward,  // Delete
  word_left,       // Ctrl-Left or Alt-Left (ESC [ 1 ; 5 D, ESC [ 1 ; 3 D), Alt-b (ESC b)
  word_right,      // Ctrl-Right or Alt-Right (ESC [ 1 ; 5 C, ESC [ 1 ; 3 C), Alt-f (ESC f)
  alt_d,           // ESC d: delete the word after the cursor
  alt_backspace,   // ESC DEL, ESC BS: erase the word before the cursor
  paste_begin,     // ESC [ 200 ~
  paste_end,       // ESC [ 201 ~
  cursor_report,   // ESC [ row ; column R: the terminal's answer to ESC [ 6 n
  other,           // any other control character, function key or Alt with a key
};

struct Keystroke {
  KeyName name = KeyName::other;
  Key key;  // the character or control byte; empty for an escape sequence
};

// The keystroke one character (a valid UTF-8 sequence or a single byte) is.
Keystroke keystroke_of(std::string_view character);

struct DecodedKeystroke {
  Keystroke keystroke;
  std::size_t length;  // bytes taken; 0 where more bytes may still complete it
};

// The keystroke at the start of `bytes` (not empty). Where `bytes` ends
// inside an escape sequence or a UTF-8 character and `more_may_follow`, the
// length is 0: wait a moment for the rest. Otherwise what there is makes the
// key: a lone ESC is Escape, a cut-short or invalid UTF-8 sequence its first
// byte alone, and a sequence broken off by a byte that cannot belong to it
// ends before that byte, which stays to be read next. CR and LF are each
// one Enter (joining CR LF into one line end is the caller's).
DecodedKeystroke decode_keystroke(std::string_view bytes, bool more_may_follow);

}  // namespace console
