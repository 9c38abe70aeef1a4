// SPDX-License-Identifier: MIT
#include "console/terminal/key.hpp"

#include <algorithm>

#include "console/terminal/terminal_sequences.hpp"
#include "console/text/utf8.hpp"

namespace console {
namespace {

// The longest CSI sequence read as one key; anything longer is garbage and
// is taken in pieces of this length.
constexpr std::size_t longest_csi = 32;

DecodedKeystroke named(KeyName name, std::size_t length) { return {{name, {}}, length}; }

// The name of a control character: a byte below 0x20, or DEL.
KeyName control_key(char byte) {
  switch (byte) {
    case '\r':
    case '\n': return KeyName::enter;
    case '\t': return KeyName::tab;
    case '\b':
    case '\x7f': return KeyName::backspace;
    case '\x01': return KeyName::ctrl_a;
    case '\x02': return KeyName::ctrl_b;
    case '\x03': return KeyName::ctrl_c;
    case '\x04': return KeyName::ctrl_d;
    case '\x05': return KeyName::ctrl_e;
    case '\x06': return KeyName::ctrl_f;
    case '\x0b': return KeyName::ctrl_k;
    case '\x0c': return KeyName::ctrl_l;
    case '\x15': return KeyName::ctrl_u;
    case '\x17': return KeyName::ctrl_w;
    case '\x1c': return KeyName::ctrl_backslash;
    case '\x1a': return KeyName::ctrl_z;
    case escape: return KeyName::escape;
    default: return KeyName::other;
  }
}

// The final letter of an SS3 sequence, or of a CSI sequence without "~".
KeyName letter_key(char final_byte) {
  switch (final_byte) {
    case 'A': return KeyName::up;
    case 'B': return KeyName::down;
    case 'C': return KeyName::right;
    case 'D': return KeyName::left;
    case 'H': return KeyName::home;
    case 'F': return KeyName::end;
    default: return KeyName::other;
  }
}

// Ctrl or Alt with an arrow: a second parameter of 5 or 3 (xterm's).
bool word_modifier(std::string_view parameters) { return parameters == "1;5" || parameters == "1;3"; }

KeyName csi_key(std::string_view parameters, char final_byte) {
  if (final_byte == 'D' && word_modifier(parameters)) return KeyName::word_left;
  if (final_byte == 'C' && word_modifier(parameters)) return KeyName::word_right;
  if (final_byte == 'R' && parameters.find(';') != std::string_view::npos) return KeyName::cursor_report;
  if (final_byte != '~') return letter_key(final_byte);
  if (parameters == "1" || parameters == "7") return KeyName::home;
  if (parameters == "4" || parameters == "8") return KeyName::end;
  if (parameters == "3") return KeyName::delete_forward;
  if (parameters == "200") return KeyName::paste_begin;
  if (parameters == "201") return KeyName::paste_end;
  return KeyName::other;
}

// The key that Alt with `byte` is.
KeyName alt_key(char byte) {
  switch (byte) {
    case 'b': return KeyName::word_left;
    case 'f': return KeyName::word_right;
    case 'd': return KeyName::alt_d;
    case '\x7f':
    case '\b': return KeyName::alt_backspace;
    default: return KeyName::other;
  }
}

// A character: a whole UTF-8 sequence, or its first byte where the bytes
// there are not one.
DecodedKeystroke character(std::string_view bytes, bool more_may_follow) {
  const std::size_t wanted = utf8_sequence_length(static_cast<unsigned char>(bytes[0]));
  std::size_t have = 1;
  while (have < wanted && have < bytes.size() && is_utf8_continuation(static_cast<unsigned char>(bytes[have]))) {
    ++have;
  }
  if (have < wanted && have == bytes.size() && more_may_follow) return {{}, 0};
  const std::size_t length = utf8_character_length(bytes.substr(0, have)) == have && have == wanted ? have : 1;
  return {keystroke_of(bytes.substr(0, length)), length};
}

}  // namespace

Key key_of(std::string_view character) {
  Key key;
  key.size = std::min(character.size(), key.bytes.size());
  std::copy_n(character.begin(), key.size, key.bytes.begin());
  return key;
}

Keystroke keystroke_of(std::string_view character) {
  const bool control =
      character.size() == 1 && (static_cast<unsigned char>(character[0]) < 0x20 || character[0] == '\x7f');
  if (control) return {control_key(character[0]), key_of(character)};
  return {is_printable_character(character) ? KeyName::character : KeyName::other, key_of(character)};
}

DecodedKeystroke decode_keystroke(std::string_view bytes, bool more_may_follow) {
  if (bytes[0] != escape) return character(bytes, more_may_follow);
  if (bytes.size() == 1) {
    if (more_may_follow) return {{}, 0};
    return {keystroke_of(bytes.substr(0, 1)), 1};
  }
  if (bytes[1] == '[') {
    // Parameter and intermediate bytes, then one final byte.
    std::size_t at = 2;
    while (at < bytes.size() && at < longest_csi && bytes[at] >= 0x20 && bytes[at] <= 0x3F) ++at;
    if (at == bytes.size() && more_may_follow) return {{}, 0};
    if (at < bytes.size() && bytes[at] >= 0x40 && bytes[at] <= 0x7E) {
      return named(csi_key(bytes.substr(2, at - 2), bytes[at]), at + 1);
    }
    return named(KeyName::other, at);  // broken off: the byte after it is not part of it
  }
  if (bytes[1] == 'O') {
    if (bytes.size() == 2) return more_may_follow ? DecodedKeystroke{{}, 0} : named(KeyName::other, 2);
    return named(letter_key(bytes[2]), 3);
  }
  if (bytes[1] == escape) return {keystroke_of(bytes.substr(0, 1)), 1};
  // Alt with a key: the key's character belongs to it.
  const DecodedKeystroke alt = character(bytes.substr(1), more_may_follow);
  return alt.length == 0 ? alt : named(alt_key(bytes[1]), 1 + alt.length);
}

}  // namespace console
