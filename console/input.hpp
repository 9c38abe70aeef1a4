// Taking entries and keys from standard input.
//
// Input comes in blocks: from a script as much as the pipe or file holds, at
// a terminal in its line mode one edited line per read. At a terminal the end
// of what one read returned is the end of a line, so nothing here waits for
// more than the line in hand. Every read that may wait flushes standard
// output first, so a prompt is always out before its answer is awaited.
#pragma once

#include <string>
#include <string_view>

#include "console/key.hpp"
#include "console/record.hpp"

namespace console {

enum class EntryText { entry, too_long, end_of_input };

struct NextEntry {
  EntryText kind;
  std::string_view text;    // the entry, valid until input is next taken
  std::string opening;      // for too_long: its first bytes, for the message
};

// Skips white space (space, tab, CR, LF, VT and FF, so empty lines too)
// and takes the next run of characters without white space; text after it
// stays unread. A run longer than `longest_entry` is skipped to its end and
// reported as too_long.
NextEntry take_entry(Console& console);

// Drops what is left of the current line, its line end included.
void drop_rest_of_line(Console& console);

// What a key read finds on the line the last entry came from: the first
// character there that is not a space or tab (the rest of the line is
// dropped); or nothing, where only blanks and the line end were left, which
// are then dropped too.
Key take_key_from_rest_of_line(Console& console);

// The first character of the next line, the rest of that line dropped; an
// empty line gives its line end. Nothing at the end of input.
Key take_key_from_next_line(Console& console);

bool has_buffered_input(const Console& console);

// Puts a byte read past a keystroke back in front of the unread input.
void push_back_byte(Console& console, char byte);

}  // namespace console
