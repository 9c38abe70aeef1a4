// SPDX-License-Identifier: MIT
// The edit session: one entry line typed at the terminal and edited by the
// program (line_editor.hpp), from the keystrokes in the typed-byte buffer,
// with the history of each prompt. Keystrokes already read are applied
// together, then the row is drawn once and written once; the row is drawn
// again at the window's new width when it changes, and after any stop.
// Before a cluster whose width terminals disagree on is first drawn, the
// terminal is asked how wide it draws it: the cluster is written at the
// row's start, then the cursor's place asked (ESC [ 6 n), and the row drawn
// whole after; the answer is kept for the run.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/terminal/keystrokes.hpp"
#include "console/terminal/line_editor.hpp"
#include "console/terminal/terminal.hpp"

namespace console {

// The lines typed at each prompt, one history a prompt.
struct PromptHistories {
  std::vector<PromptHistory> each;
};

enum class EditedLineStatus { entered, end_of_input };

struct EditedLine {
  EditedLineStatus status = EditedLineStatus::end_of_input;
  std::string line;     // for EditedLineStatus::entered
  bool pasted = false;  // its Enter came in a paste
};

// The next line, edited in keystroke mode (on already). `prompt_shown`:
// the prompt is on the row already, else the row is drawn at once. An
// empty or blank line is not entered: the row stays as it is and editing
// goes on. The end of input where Ctrl-D ends an empty line or the terminal
// goes away; Ctrl-C, Ctrl-\ and Ctrl-Z take their signal's course.
EditedLine edit_line(Terminal& terminal, TypedBytes& typed, PromptHistories& histories, ClusterWidths& widths,
                     std::string_view prompt, bool prompt_shown);

// A row written already that a key's wait stands on (the question, the
// introduction's last line), kept as the editor of an empty line whose
// prompt the row is, at the window's width of now.
LineEditor written_row(const Terminal& terminal, std::string_view text);

// That row drawn again at the window's new width, as an entry's row is.
void redraw_at_new_width(LineEditor& row, const Terminal& terminal);

}  // namespace console
