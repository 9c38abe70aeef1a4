// SPDX-License-Identifier: MIT
// Standard input as a byte buffer cut into entries and answer lines.
//
// From a script the buffer is filled by reading its descriptor, in large
// blocks; at a terminal by appending each line as the line editor hands it
// over. Every line end is kept as one LF: CR LF, CR NUL and a lone CR
// each end one line, as LF does. Nothing here reads on its own: where the buffered bytes run out
// before an entry or a line is complete, a function says `needs_more`, the
// console fills the buffer (after flushing standard output) and asks again.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "console/numbers/number_entry.hpp"
#include "console/terminal/key.hpp"
#include "console/text/byte_queue.hpp"
#include "console/text/utf8.hpp"

namespace console {

// The longest entry that is still read as a whole (122,880 characters); a
// longer one is refused as too long. A character is one to four bytes: the
// longest entry is up to four times as many bytes.
inline constexpr std::size_t longest_entry = 120 * 1024;
inline constexpr std::size_t longest_entry_bytes = 4 * longest_entry;

// Whether `text` is longer than an entry, in characters.
inline bool longer_than_an_entry(std::string_view text) { return more_characters_than(text, longest_entry); }

// Why an entry or a line longer than longest_entry is refused, from its
// opening: too long: "<its opening, quoted>"... (at most 122,880 characters),
// the opening cut to `most_shown` display columns.
std::string too_long_reason(std::string_view opening, std::size_t most_shown = shown_characters);

// The block read into holds the longest entry of one-byte characters, one
// byte more to tell a longer one from it, and a line end. Below 128 KiB,
// from which glibc's malloc maps a block of its own with mmap(): on the
// Linux machine this was measured on, read() filled such a block three
// times slower than one on the heap, which kept a 50 MB line of garbage
// from going at the pipe's speed.
inline constexpr std::size_t input_block_size = longest_entry + 2;

// Where a run or a line fills that block and may still be an entry (its
// characters of several bytes), it grows into one that holds the longest
// entry in bytes, one byte more and a line end; and goes back to the read
// block once what is unread fits in that again.
inline constexpr std::size_t long_line_block_size = longest_entry_bytes + 2;

// The queue's unread bytes lie in `bytes`; its after_cr tells that the last
// byte read was a CR, made a LF already, whose LF or NUL may begin the next
// read.
struct InputBuffer : ByteQueue {
  // The block, left uninitialised: only what was read into it is ever
  // looked at. Of input_block_size bytes, or long_line_block_size while a
  // long line needs it.
  std::unique_ptr<char[]> bytes;
  std::size_t capacity = input_block_size;
  bool at_end = false;    // nothing more will come
  bool mid_line = false;  // the last byte taken was not a line end
  bool started = false;   // something was read (a byte-order mark is looked for once)
  int read_error = 0;     // the errno of a failed read, which then counts as the end
};

// The buffer, empty, with its block.
void open_input(InputBuffer& input);

// Reads what `fd` has behind the unread bytes; a UTF-8 byte-order mark at
// the very start of the input is dropped. False where nothing more came: the
// end of input, a read error (in read_error) or a full buffer.
bool read_more(InputBuffer& input, int fd);

// Appends bytes, or a line and its line end, as typed at a terminal. Of a
// line too long for the buffer, what is kept ends at white space, so that
// no entry is cut short, and the rest is dropped; where the first entry
// alone fills the room, what fits of it, which is refused as too long (the
// room is longest_entry_bytes + 1 bytes: the buffer is empty whenever a line
// is appended).
void append_bytes(InputBuffer& input, std::string_view bytes);
void append_line(InputBuffer& input, std::string_view line);

enum class NextEntryStatus { entry, too_long, needs_more, end_of_input };

struct NextEntry {
  NextEntryStatus status;
  std::string_view text;  // the entry, or for too_long its opening; valid until input is next taken
};

// Skips white space (space, tab, CR, LF, VT and FF, so empty lines too) and
// takes the next run of characters without white space; text after it stays
// unread. A run longer than longest_entry characters is too_long and stays
// in place.
NextEntry take_entry(InputBuffer& input);

// take_entry, and the entry read as a number (parse_number) on the way:
// in the word that holds it, where it is that short.
struct NextNumberEntry {
  NextEntry next;
  NumberEntry number;  // for NextEntryStatus::entry
};

NextNumberEntry take_number_entry(InputBuffer& input);

// Drops the run of characters without white space at the front, the rest of
// a too-long entry; false while it needs more input.
bool skip_run(InputBuffer& input);

// Drops what is left of the current line, its line end included; false
// while it needs more input.
bool drop_rest_of_line(InputBuffer& input);

enum class NextLineStatus { line, too_long, needs_more, end_of_input };

struct NextLine {
  NextLineStatus status;
  std::string_view text;  // the line without its line end, or for too_long its opening; valid until input is next taken
};

// Takes the next whole line, or at the end of input what is left of it. A
// line longer than longest_entry characters is too_long and stays in place, for
// drop_rest_of_line.
NextLine take_line(InputBuffer& input);

enum class KeyTakeStatus { key, none, needs_more };

struct KeyTake {
  KeyTakeStatus status;
  Key key;
};

// What a key read finds on the line the last entry came from: the first
// character there after blanks (space, tab, CR), the rest of the line then
// to be dropped; none where only blanks and the line end were left, which
// are taken.
KeyTake take_key_from_rest_of_line(InputBuffer& input);

// The first character of the next line after blanks, the rest of that line
// then to be dropped; a line of only blanks gives its line end, Enter. None
// at the end of input.
KeyTake take_key_from_next_line(InputBuffer& input);

// A script's key, taken as a whole: the first character after blanks of what
// is left of the last entry's line, else of the next line, and then the rest
// of the line it came from dropped. `progress` keeps where the rule stands
// between calls while it needs more input; a fresh one for each key.
struct ScriptKeyProgress {
  enum class Step { rest_of_line, next_line, drop_rest, done };
  Step step = Step::rest_of_line;
  KeyTake taken{KeyTakeStatus::none, {}};
};

KeyTake take_script_key(InputBuffer& input, ScriptKeyProgress& progress);

}  // namespace console
