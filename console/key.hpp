// SPDX-License-Identifier: MIT
// Keystrokes: the character a key read returns, and how the bytes a terminal
// sends are cut into keystrokes.
//
// Sequences read from a terminal, each taken whole as one keystroke:
//   ESC [ parameters intermediates final   CSI: arrows (A B C D), Home (H, 1~, 7~),
//                                          End (F, 4~, 8~), Delete (3~), function keys
//   ESC O x                                SS3: arrows, Home, End and F1-F4 on some terminals
//   ESC x                                  Alt with a key
// A lone ESC, with nothing after it within a moment, is the Escape key.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace console {

struct Key {
  // The keystroke's character in UTF-8, or the single byte typed where it is
  // not UTF-8. Empty for a key without a character (an arrow or function
  // key) and at the end of input. Enter is "\r" at a terminal, "\n" from a
  // script; upper and lower case are different characters.
  std::array<char, 4> bytes{};
  std::size_t size = 0;

  std::string_view text() const { return {bytes.data(), size}; }
};

// The key for `character` (at most its first four bytes are kept).
Key key_of(std::string_view character);

// What a keystroke is to a line editor: a character, or one of the keys
// without one that move or delete, or any other key without one.
enum class KeyName { character, up, down, left, right, home, end, delete_forward, other };

struct Keystroke {
  KeyName name = KeyName::other;
  Key key;  // the character, for KeyName::character
};

struct DecodedKeystroke {
  Keystroke keystroke;
  std::size_t length;  // bytes taken; 0 where more bytes may still complete it
};

// The keystroke at the start of `bytes` (not empty). Where `bytes` ends
// inside an escape sequence or a UTF-8 character and `more_may_follow`, the
// length is 0: wait a moment for the rest. Otherwise what there is makes the
// key: a lone ESC is Escape, a cut-short or invalid UTF-8 sequence its first
// byte alone, and a sequence broken off by a byte that cannot belong to it
// ends before that byte, which stays to be read next.
DecodedKeystroke decode_keystroke(std::string_view bytes, bool more_may_follow);

}  // namespace console
