// SPDX-License-Identifier: MIT
// The terminal's escape sequences, each named once with what it does
// (ECMA-48 and xterm): those the programs write to the screen, and those of
// the keys without a character, as a terminal sends them and the Windows
// console's keys are given as. On a terminal whose TERM is "dumb" none of
// them exist: clear_screen writes 25 line ends instead, which scroll what
// was there off its 25 rows, and entries are typed in the terminal's own
// line mode. Besides them the screen takes CR, back to the start of the line
// (the echo of Enter at the question, and the start of every redraw of an
// entry line), and LF, the end of an entry line (output processing, left
// on, returns the carriage as for standard output).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace console {

// ESC, which begins every sequence; alone, the Escape key.
inline constexpr char escape = '\x1b';
// CSI (ESC [), then parameters and a final letter.
inline constexpr std::string_view control_sequence = "\x1b[";

// ESC [ H, the cursor to the top left (home), then ESC [ 2 J, the whole
// display erased: the terminal's clear_screen.
inline constexpr std::string_view home_and_erase_display = "\x1b[H\x1b[2J";
// ESC [ K: the line erased from the cursor to its end, behind a redrawn entry line.
inline constexpr std::string_view erase_to_line_end = "\x1b[K";
// ESC [ J: the screen erased from the cursor to its end, behind an entry
// line that wrapped, or after a new width from the cursor's row
// (line_editor.hpp: no reflow assumed).
inline constexpr std::string_view erase_to_screen_end = "\x1b[J";
// ESC [ 6 n: the terminal answers with the cursor's place, ESC [ ROW ; COLUMN R.
inline constexpr std::string_view cursor_place_request = "\x1b[6n";
// ESC [ ? 2004 h and l: bracketed paste on when keystroke mode is entered,
// off whenever it is left: the terminal then sends a pasted text between
// ESC [ 200 ~ and ESC [ 201 ~ (keystrokes.hpp). Only where TERM is set and
// is not "dumb".
inline constexpr std::string_view paste_mode_on = "\x1b[?2004h";
inline constexpr std::string_view paste_mode_off = "\x1b[?2004l";

// ESC [ n A: the cursor n rows up, to the start of a prompt wider than the
// window, which wrapped as it was written.
inline std::string cursor_up(std::size_t rows) { return std::string(control_sequence) + std::to_string(rows) + "A"; }
// ESC [ n C: the cursor n columns right, to the editing place after a redraw.
inline std::string cursor_right(std::size_t columns) {
  return std::string(control_sequence) + std::to_string(columns) + "C";
}

// The keys without a character, as xterm sends them (key.hpp reads them).
inline constexpr std::string_view up_key = "\x1b[A";
inline constexpr std::string_view down_key = "\x1b[B";
inline constexpr std::string_view right_key = "\x1b[C";
inline constexpr std::string_view left_key = "\x1b[D";
inline constexpr std::string_view home_key = "\x1b[H";
inline constexpr std::string_view end_key = "\x1b[F";
inline constexpr std::string_view delete_key = "\x1b[3~";
// A key that none of the program's edits take (F1, Insert, ...).
inline constexpr std::string_view other_key = "\x1b[99~";

}  // namespace console
