// SPDX-License-Identifier: MIT
// The console support both calculators link: the console operations, number
// entry and formatting, the working-precision arithmetic and the fault stop.
//
// Entries are read one of three ways (EntryReading), chosen once from
// standard input:
// - From a script (a pipe or a file). `wait_key` does not wait. A key is the
//   first character, after blanks, of what is left of the last entry's line,
//   else of the next line, the rest of which is dropped; a line of only
//   blanks is Enter and the end of input a key that is not y. Nothing is
//   cleared, and the echo of a key goes to standard output.
// - At a terminal, on a line that the program edits and echoes itself
//   (edit_session.hpp), in keystroke mode; several entries on one line answer
//   several prompts. Keys are single keystrokes. Whatever is typed ahead is
//   kept, in order, for the next entry or key. The screen is cleared and
//   keys are echoed on the terminal itself. Blanks and line ends mean what
//   they mean in a script, and a pasted text gives the passes it gives
//   through a pipe: a key from a paste, or from the rest of a pasted line,
//   is taken as a script's key is.
// - At a terminal in its own line mode (TERM=dumb, or the Windows console
//   with its own editing): entries a line at a time as the terminal gives
//   them, keys as single keystrokes.
// Every line end counts once: LF, CR LF, CR NUL and a lone CR.
#pragma once

#include <span>
#include <string_view>

#include "console/conversation/record.hpp"
#include "console/numbers/arithmetic.hpp"
#include "console/terminal/key.hpp"

namespace console {

// The console for the program called `program_name` (it leads every
// message on standard error), and the way its entries are read. Sets up
// standard output's buffering.
void open_console(Console& console, std::string_view program_name);

// Blanks the screen and puts the cursor at the top left.
void clear_screen(Console& console);

// One keystroke, not shown; from a script it returns at once, with no key.
Key wait_key(Console& console);

// One keystroke, shown where it has a character that shows (Enter as a
// return to the start of the line), then a line end on standard output.
Key read_key_echo_line(Console& console);

// The text and one line end, on standard output.
void write_line(Console& console, std::string_view text);

// The text with its "%.2f" and "%.3f" fields replaced by `values`, and no line end.
void write_text(Console& console, std::string_view text, std::span<const float> values = {});

// The next entry, rounded to single precision; `prompt` has been written.
// Text that is not a number is reported on standard error, the rest of its
// line dropped, and the prompt written again before the next try; an entry
// beyond single precision is the "Overflow" fault stop (exit status 3); the
// end of input ends the run with exit status 1.
float read_number(Console& console, std::string_view prompt);

// Flushes standard output before a normal exit; a failed write ends the run
// with exit status 1.
void close_console(Console& console);

// The fault stop on the console's standard output (fault_stop.hpp).
[[noreturn]] void fault_stop(Console& console, FaultKind kind);

}  // namespace console
