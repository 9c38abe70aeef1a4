// SPDX-License-Identifier: MIT
#include "console/terminal/keystrokes.hpp"

#include <chrono>
#include <string>

#include "console/text/grapheme.hpp"

#include "console/terminal/terminal_sequences.hpp"

namespace console {
namespace {

// How long the bytes of one keystroke (an escape sequence, a UTF-8
// character) may lag behind its first; terminals send them at once.
constexpr int same_key_ms = 100;
constexpr int no_limit = -1;
// How long a paste may fall silent before it is taken to have ended, its
// end marker lost (the terminal went away mid-paste, or garbage began it).
constexpr int paste_silence_ms = 2000;

std::string_view unread(const TypedBytes& typed) { return unread_bytes(typed, typed.bytes.data()); }

// Whether the byte at `at`, right behind a CR that ended a line, belongs to
// that line end. In a paste too, CR CR is two line ends, as in a script.
bool completes_cr(const TypedBytes& typed, std::size_t at) {
  return completes_queued_cr(typed, typed.bytes.data(), at);
}

// Where the next keystroke begins: past the second half of a line end
// whose CR was taken already.
std::size_t keystroke_start(const TypedBytes& typed) {
  return completes_cr(typed, typed.begin) ? typed.begin + 1 : typed.begin;
}

void drop_second_half_of_line_end(TypedBytes& typed) {
  typed.begin = past_cr_line_end(typed, typed.bytes.data(), typed.begin);
}

// Reads what the terminal has behind the typed bytes, within `timeout_ms`.
TerminalReadStatus read_typed(TypedBytes& typed, Terminal& terminal, int timeout_ms) {
  // The test repeated here: so written, GCC's link-time inliner still
  // inlines the output's write into its flush (some 40 instructions a run
  // fewer, as valgrind counts them).
  if (typed.begin > 0) move_to_front(typed, typed.bytes.data());
  const TerminalBytes got =
      read_terminal(terminal, typed.bytes.data() + typed.end, typed.bytes.size() - typed.end, timeout_ms);
  if (got.status != TerminalReadStatus::bytes) return got.status;
  // Bytes read after a CR that came alone belong to its line end only where
  // they follow it as a key's bytes do: Ctrl-J typed later is a key.
  if (typed.after_cr && typed.begin == typed.end &&
      std::chrono::steady_clock::now() - typed.cr_taken_at > std::chrono::milliseconds(same_key_ms)) {
    typed.after_cr = false;
  }
  typed.end += got.count;
  return got.status;
}

NextKeystroke take(TypedBytes& typed, const DecodedKeystroke& decoded) {
  typed.after_cr = decoded.length == 1 && typed.bytes[typed.begin] == '\r';
  if (typed.after_cr) typed.cr_taken_at = std::chrono::steady_clock::now();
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
    // A paste whose end never comes ends after a silence.
    const TerminalReadStatus status = read_typed(typed, terminal, typed.in_paste ? paste_silence_ms : no_limit);
    if (status == TerminalReadStatus::timed_out) {
      typed.in_paste = false;
      continue;
    }
    if (status != TerminalReadStatus::bytes) return not_a_key(status);
  }
}

bool keystroke_waiting(const TypedBytes& typed) {
  const std::size_t start = keystroke_start(typed);
  if (start == typed.end) return false;
  return decode_keystroke({typed.bytes.data() + start, typed.end - start}, true).length > 0;
}

void take_rest_of_cluster(TypedBytes& typed, Key& key) {
  if (key.size == 0) return;
  std::string cluster(key.text());
  for (;;) {
    const std::size_t start = keystroke_start(typed);
    if (start == typed.end || typed.bytes[start] == '\x1b') return;
    const DecodedKeystroke next = decode_keystroke({typed.bytes.data() + start, typed.end - start}, true);
    if (next.length == 0) return;
    const std::string joined = cluster + std::string(typed.bytes.data() + start, next.length);
    if (cluster_end(joined, 0) != joined.size()) return;  // the next cluster's start
    typed.begin = start + next.length;
    typed.after_cr = false;
    cluster = joined;
    if (joined.size() <= key.bytes.size()) key = key_of(joined);
  }
}

void drop_rest_of_pasted_line(TypedBytes& typed, Terminal& terminal) {
  while (typed.in_paste) {
    const NextKeystroke next = next_keystroke(typed, terminal);
    if (next.status == KeystrokeStatus::closed) return;
    if (next.status == KeystrokeStatus::key && next.keystroke.name == KeyName::enter) return;
  }
}

namespace {

// How long the terminal may take to answer ESC [ 6 n.
constexpr int cursor_answer_ms = 250;

// The first cursor report among the typed bytes, taken out of them.
bool take_cursor_report(TypedBytes& typed, CursorPlace& place) {
  for (std::size_t at = typed.begin; at < typed.end; ++at) {
    if (typed.bytes[at] != escape) continue;
    const std::string_view rest(typed.bytes.data() + at, typed.end - at);
    const DecodedKeystroke decoded = decode_keystroke(rest, false);
    if (decoded.keystroke.name != KeyName::cursor_report) continue;
    const std::string_view parameters = rest.substr(2, decoded.length - 3);
    const std::size_t separator = parameters.find(';');
    std::size_t row = 0;
    std::size_t column = 0;
    for (const char digit : parameters.substr(0, separator)) row = row * 10 + static_cast<std::size_t>(digit - '0');
    for (const char digit : parameters.substr(separator + 1))
      column = column * 10 + static_cast<std::size_t>(digit - '0');
    place = {row, column};
    cut_out(typed, typed.bytes.data(), at, decoded.length);
    return true;
  }
  return false;
}

}  // namespace

CursorPlace ask_cursor_place(TypedBytes& typed, Terminal& terminal) {
  write_screen(terminal, cursor_place_request);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(cursor_answer_ms);
  for (;;) {
    CursorPlace place;
    if (take_cursor_report(typed, place)) return place;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || read_typed(typed, terminal, static_cast<int>(left.count())) != TerminalReadStatus::bytes) {
      return {};
    }
  }
}

std::string_view take_typed_line(TypedBytes& typed) {
  drop_second_half_of_line_end(typed);
  const std::string_view rest = unread(typed);
  std::size_t length = rest.find_first_of("\r\n");
  if (length == std::string_view::npos) {
    length = rest.size();
  } else {
    // A line ending in a CR takes the LF or NUL behind it; otherwise
    // after_cr stays set for the front's next look (it was cleared above,
    // as bytes were there).
    typed.after_cr = rest[length] == '\r';
    ++length;
    if (completes_cr(typed, typed.begin + length)) {
      ++length;
      typed.after_cr = false;
    }
  }
  typed.begin += length;
  return rest.substr(0, length);
}

}  // namespace console
