#include "console/input.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "console/output.hpp"
#include "console/utf8.hpp"

namespace console {
namespace {

// How many bytes of a too-long entry are kept for the message.
constexpr std::size_t opening_kept = 256;

std::size_t unread(const InputBuffer& input) { return input.end - input.begin; }

// Reads more input behind the unread bytes, first moving those to the front
// of the buffer. False where nothing more came: the end of input, a read
// error (reported, then taken as the end) or a full buffer.
bool read_more(Console& console) {
  InputBuffer& input = console.input;
  if (input.at_end) return false;
  if (input.begin > 0) {
    std::memmove(input.bytes.data(), input.bytes.data() + input.begin, unread(input));
    input.end -= input.begin;
    input.begin = 0;
  }
  if (input.end == input.bytes.size()) return false;
  flush_output(console);
  for (;;) {
    const ssize_t count = ::read(STDIN_FILENO, input.bytes.data() + input.end, input.bytes.size() - input.end);
    if (count > 0) {
      input.end += static_cast<std::size_t>(count);
      return true;
    }
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) report(console, std::string("cannot read standard input: ") + std::strerror(errno));
    input.at_end = true;
    return false;
  }
}

// Makes the next byte available. Within a line, a terminal has given all it
// has of that line already, so only a script is read further.
bool has_next_byte(Console& console, bool within_line) {
  if (unread(console.input) > 0) return true;
  if (within_line && console.keyboard) return false;
  return read_more(console);
}

char next_byte(const Console& console) { return console.input.bytes[console.input.begin]; }

void take_bytes(Console& console, std::size_t count) {
  InputBuffer& input = console.input;
  input.begin += count;
  input.mid_line = input.bytes[input.begin - 1] != '\n';
}

// Blanks within a line, which a key read passes over; CR is the first half
// of a CRLF line end.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

bool is_entry_space(char c) { return is_blank(c) || c == '\n' || c == '\v' || c == '\f'; }

// Takes the character at the front: a whole UTF-8 character, or one byte
// where the bytes there are not one.
Key take_character(Console& console) {
  const std::size_t wanted = utf8_sequence_length(static_cast<unsigned char>(next_byte(console)));
  while (unread(console.input) < wanted && !console.keyboard && read_more(console)) {
  }
  const std::string_view rest(console.input.bytes.data() + console.input.begin, unread(console.input));
  const std::size_t length = utf8_character_length(rest);
  const Key key = key_of(rest.substr(0, length == 0 ? 1 : length));
  take_bytes(console, key.size);
  return key;
}

}  // namespace

NextEntry take_entry(Console& console) {
  InputBuffer& input = console.input;
  for (;;) {
    if (!has_next_byte(console, false)) return {EntryText::end_of_input, {}, {}};
    if (!is_entry_space(next_byte(console))) break;
    take_bytes(console, 1);
  }
  std::size_t length = 0;
  for (;;) {
    while (input.begin + length < input.end && !is_entry_space(input.bytes[input.begin + length])) ++length;
    if (input.begin + length < input.end || console.keyboard) break;
    if (length == input.bytes.size()) {
      std::string opening(input.bytes.data() + input.begin, opening_kept);
      // Skip the rest of the run, a buffer at a time.
      for (;;) {
        while (input.begin < input.end && !is_entry_space(input.bytes[input.begin])) take_bytes(console, 1);
        if (input.begin < input.end || !read_more(console)) break;
      }
      return {EntryText::too_long, {}, std::move(opening)};
    }
    if (!read_more(console)) break;
  }
  const std::string_view text(input.bytes.data() + input.begin, length);
  take_bytes(console, length);
  return {EntryText::entry, text, {}};
}

void drop_rest_of_line(Console& console) {
  while (has_next_byte(console, true)) {
    const char byte = next_byte(console);
    take_bytes(console, 1);
    if (byte == '\n') return;
  }
}

Key take_key_from_rest_of_line(Console& console) {
  if (!console.input.mid_line) return {};
  while (has_next_byte(console, true)) {
    const char byte = next_byte(console);
    if (byte == '\n') {
      take_bytes(console, 1);
      return {};
    }
    if (!is_blank(byte)) {
      const Key key = take_character(console);
      drop_rest_of_line(console);
      return key;
    }
    take_bytes(console, 1);
  }
  return {};
}

Key take_key_from_next_line(Console& console) {
  if (!has_next_byte(console, false)) return {};
  const Key key = take_character(console);
  if (key.text() != "\n") drop_rest_of_line(console);
  return key;
}

bool has_buffered_input(const Console& console) { return unread(console.input) > 0; }

void push_back_byte(Console& console, char byte) {
  InputBuffer& input = console.input;
  if (input.begin == 0) {
    if (input.end == input.bytes.size()) return;
    std::memmove(input.bytes.data() + 1, input.bytes.data(), input.end);
    ++input.end;
    ++input.begin;
  }
  input.bytes[--input.begin] = byte;
}

}  // namespace console
