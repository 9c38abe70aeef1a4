// SPDX-License-Identifier: MIT
#include "console/terminal/keystrokes.hpp"

#include <cstring>

namespace console {
namespace {

// How long the bytes of one keystroke (an escape sequence, a UTF-8
// character) may lag behind its first; terminals send them at once.
constexpr int same_key_ms = 100;
constexpr int no_limit = -1;

std::string_view unread(const TypedBytes& typed) { return {typed.bytes.data() + typed.begin, typed.end - typed.begin}; }

// Whether `byte`, right behind a CR that ended a line, belongs to that line end.
bool pairs_with_cr(const TypedBytes& typed, char byte) {
  return byte == '\n' || byte == '\0' || (typed.in_paste && byte == '\r');
}

// Where the next keystroke begins: past the second half of a line end
// whose CR was taken already.
std::size_t keystroke_start(const TypedBytes& typed) {
  if (typed.after_cr && typed.begin < typed.end && pairs_with_cr(typed, typed.bytes[typed.begin])) {
    return typed.begin + 1;
  }
  return typed.begin;
}

void drop_second_half_of_line_end(TypedBytes& typed) {
  if (typed.begin == typed.end) return;
  typed.begin = keystroke_start(typed);
  typed.after_cr = false;
}

// Reads what the terminal has behind the typed bytes, within `timeout_ms`.
TerminalReadStatus read_typed(TypedBytes& typed, Terminal& terminal, int timeout_ms) {
  if (typed.begin > 0) {
    std::memmove(typed.bytes.data(), typed.bytes.data() + typed.begin, typed.end - typed.begin);
    typed.end -= typed.begin;
    typed.begin = 0;
  }
  const TerminalBytes got =
      read_terminal(terminal, typed.bytes.data() + typed.end, typed.bytes.size() - typed.end, timeout_ms);
  if (got.status == TerminalReadStatus::bytes) typed.end += got.count;
  return got.status;
}

NextKeystroke take(TypedBytes& typed, const DecodedKeystroke& decoded) {
  typed.after_cr = decoded.length == 1 && typed.bytes[typed.begin] == '\r';
  typed.begin += decoded.length;
  if (decoded.keystroke.name == KeyName::paste_begin) typed.in_paste = true;
  const bool pasted = typed.in_paste;
  if (decoded.keystroke.name == KeyName::paste_end) typed.in_paste = false;
  return {KeystrokeStatus::key, decoded.keystroke, pasted};
}

NextKeystroke not_a_key(TerminalReadStatus status) {
  if (status == TerminalReadStatus::resized) return {KeystrokeStatus::resized, {}, false};
  if (status == TerminalReadStatus::resumed) return {KeystrokeStatus::resumed, {}, false};
  return {KeystrokeStatus::closed, {}, false};
}

}  // namespace

NextKeystroke next_keystroke(TypedBytes& typed, Terminal& terminal) {
  for (;;) {
    drop_second_half_of_line_end(typed);
    if (typed.begin < typed.end) {
      const DecodedKeystroke decoded = decode_keystroke(unread(typed), true);
      if (decoded.length > 0) return take(typed, decoded);
      // Cut short: a moment for the rest, then what there is makes the key.
      const TerminalReadStatus status = read_typed(typed, terminal, same_key_ms);
      if (status == TerminalReadStatus::bytes) continue;
      if (status == TerminalReadStatus::resized || status == TerminalReadStatus::resumed) return not_a_key(status);
      return take(typed, decode_keystroke(unread(typed), false));
    }
    const TerminalReadStatus status = read_typed(typed, terminal, no_limit);
    if (status != TerminalReadStatus::bytes) return not_a_key(status);
  }
}

bool keystroke_waiting(const TypedBytes& typed) {
  const std::size_t start = keystroke_start(typed);
  if (start == typed.end) return false;
  return decode_keystroke({typed.bytes.data() + start, typed.end - start}, true).length > 0;
}

void drop_rest_of_pasted_line(TypedBytes& typed, Terminal& terminal) {
  while (typed.in_paste) {
    const NextKeystroke next = next_keystroke(typed, terminal);
    if (next.status == KeystrokeStatus::closed) return;
    if (next.status == KeystrokeStatus::key && next.keystroke.name == KeyName::enter) return;
  }
}

std::string_view take_typed_line(TypedBytes& typed) {
  drop_second_half_of_line_end(typed);
  const std::string_view rest = unread(typed);
  std::size_t length = rest.find_first_of("\r\n");
  if (length == std::string_view::npos) {
    length = rest.size();
  } else {
    const bool cr = rest[length] == '\r';
    ++length;
    if (cr && length < rest.size() && pairs_with_cr(typed, rest[length])) {
      ++length;
    } else {
      typed.after_cr = cr;
    }
  }
  typed.begin += length;
  return rest.substr(0, length);
}

}  // namespace console
