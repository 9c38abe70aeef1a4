// SPDX-License-Identifier: MIT
// One entry line at a terminal, edited from keystrokes and echoed by the
// program: the prompt, the line and its cursor, the history of that prompt
// and the width of the row. Applying a keystroke changes the line only;
// drawing says what to write, and the caller writes it.
//
// Keys (each names one edit, see edit_of): printable characters insert at
// the cursor; Tab inserts a blank; Backspace (DEL, BS and the terminal's
// erase character) deletes before the cursor, Delete (and Ctrl-D on a line
// that is not empty) at it; Left, Right, Home and End (and Ctrl-B, Ctrl-F,
// Ctrl-A, Ctrl-E) move; Ctrl-Left and Ctrl-Right (and Alt-Left, Alt-Right,
// Alt-b, Alt-f) move to the start of the word before the cursor and to the
// end of the word after it; Ctrl-U (and the terminal's kill character)
// clears the line, Ctrl-W and Alt-Backspace (and the terminal's word-erase
// character) delete the word before the cursor, Alt-d the word after it,
// Ctrl-K from the cursor to the end; a word is a run without blanks, as an
// entry is; Ctrl-L draws the row again; Up and Down recall the earlier
// lines typed at the same prompt; Enter ends the line; Ctrl-D on an empty
// line ends the input; the terminal's interrupt, quit and suspend
// characters (stty's intr, quit and susp: Ctrl-C, Ctrl-\ and Ctrl-Z unless
// changed), while its ISIG setting is on, raise their signal; other keys
// are ignored. Between the markers of a bracketed paste the keys are text:
// characters insert, Tab, VT and FF insert a blank, Enter ends the line,
// everything else is dropped.
//
// The cursor and the row count display columns: a wide character takes
// two, a combining mark none, and a character with the combining marks
// after it is one cluster that the cursor keys and the deletions take whole.
// A cluster whose columns terminals disagree on (an emoji sequence, a flag)
// takes the columns the terminal was seen to draw it in (ClusterWidths),
// else the most it may take, so that the row cannot wrap whatever the
// terminal draws. The row never wraps: its last column stays free; a line longer than the
// row scrolls sideways so that the cursor shows, a < at the line's left
// edge and a > at its right edge where text is hidden there, and where the
// prompt leaves too little room only its end is shown.
//
// Sequences in what the row is drawn with:
//   CR          to the row's start
//   ESC [ K     erase the rest of the row, behind the redrawn row
//   ESC [ n C   cursor n columns right, to the cursor's column
//   ESC [ n A   cursor n rows up, to the start of a prompt that wrapped as
//               it was written in a window narrower than it
//   ESC [ J     erase from there to the end of the screen: the prompt's
//               other rows, or after a new width what a terminal that
//               reflows moved below the cursor's row
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "console/terminal/key.hpp"
#include "console/terminal/special_keys.hpp"

namespace console {

// The lines typed at one prompt, newest last, at most `kept` of them.
struct PromptHistory {
  static constexpr std::size_t kept = 100;
  std::string_view prompt;
  std::deque<std::string> lines;
};

// What the screen showed when the row was last drawn, for the cheap echo of
// characters added at the end, and for a redraw after the window's width
// changed.
struct DrawnRow {
  bool valid = false;             // false: the row must be drawn whole
  bool only_appended = true;      // since then only characters added at the end, the cursor there
  std::size_t line_size = 0;      // bytes of the line then
  std::size_t cursor_column = 0;  // columns from the row's start to the cursor then
  int width = 0;                  // the window's width then
  std::size_t rows_above = 0;     // rows of the row above the cursor's: a prompt that wrapped as written
};

// The columns the terminal drew each cluster in whose width is in doubt,
// learned from the cursor's place after it, once a run.
struct ClusterWidths {
  std::map<std::string, int, std::less<>> learned;
  bool terminal_answers = true;  // false once the terminal did not tell its cursor's place
};

struct LineEditor {
  std::string_view prompt;
  int width = 80;  // of the terminal's row, in columns; the caller keeps it current
  std::string line;
  std::size_t cursor = 0;  // a byte offset at the start of a cluster
  PromptHistory* history = nullptr;
  std::size_t recalled = 0;  // 0: the line being typed; n: the nth newest of the history
  std::string typed;         // the line being typed, kept while an earlier one is shown
  bool pasting = false;      // between the markers of a bracketed paste
  DrawnRow drawn;
  const ClusterWidths* widths = nullptr;  // none: a cluster in doubt takes the most it may
};

// What one keystroke does to the line.
enum class Edit {
  none,
  insert,        // the keystroke's character
  insert_blank,  // a space
  enter,
  end_or_delete,  // the end of input on an empty line, else delete at the cursor
  delete_backward,
  delete_forward,
  move_left,
  move_right,
  move_home,
  move_end,
  kill_line,
  kill_to_end,
  erase_word,
  delete_word_forward,
  move_word_left,
  move_word_right,
  redraw,  // the row drawn whole again
  history_older,
  history_newer,
  raise_interrupt,
  raise_quit,
  raise_suspend,
  begin_paste,
  end_paste,
};

// The edit a keystroke names: the terminal's own special characters first,
// then the key; `pasting` for keys between the markers of a paste.
Edit edit_of(const Keystroke& keystroke, const SpecialKeys& keys, bool pasting);

enum class EditStatus { editing, entered, end_of_input, signal };

struct EditOutcome {
  EditStatus status = EditStatus::editing;
  TypedSignal signal = TypedSignal::interrupt;  // for EditStatus::signal
};

// Applies one keystroke to the line; draws nothing.
EditOutcome apply_keystroke(LineEditor& editor, const Keystroke& keystroke, const SpecialKeys& keys);

// For a line not yet drawn: the screen shows the prompt, written before
// editing began, with the cursor after it (wrapped onto more rows where it
// is wider than the window). Where the row shows less of the prompt, the
// first draw draws the row whole instead.
void note_prompt_shown(LineEditor& editor);

// Appends to `screen` what brings the row from what was last drawn to the
// line as it is now: only the new characters where characters were only
// added at the end and still fit, else the whole row.
void draw_row(LineEditor& editor, std::string& screen);

// The whole row drawn again: the prompt (or its end), the part of the line
// around the cursor, and the cursor at its place. For a new width, or after
// a stop, when the screen may show anything. After a new width it is drawn
// on the cursor's row alone and erases from there to the end of the screen:
// no terminal is assumed to reflow its lines. One that does (tmux) has split
// a row wider than its new window, and a stale piece of it stays on the row
// above; one that does not (xterm) has cut it, and climbing to where the
// pieces would be would erase rows of the text above. Only a prompt that
// wrapped as it was written, at the same width, is gone up to and redrawn
// from its start.
void redraw_row(LineEditor& editor, std::string& screen);

// The screen no longer shows the row where the cursor is (the shell wrote
// while the process was stopped): the next draw starts a row there.
void forget_drawn_row(LineEditor& editor);

// The columns the row gives `text`, a part of the line: as text_columns,
// but a cluster whose width is in doubt as the editor's widths know it, else
// at the most it may take.
std::size_t line_columns(const LineEditor& editor, std::string_view text);

// The clusters of the line whose width is in doubt and not yet learned, each once.
std::vector<std::string> clusters_to_learn(const LineEditor& editor);

// Adds a line to its prompt's history, unless it is empty or the newest already.
void remember_line(PromptHistory& history, const std::string& line);

}  // namespace console
