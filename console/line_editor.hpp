// SPDX-License-Identifier: MIT
// One entry line at a terminal, edited from keystrokes and echoed by the
// program: the prompt, the line and its cursor, the history of that prompt
// and the width the line may use. It only says what to write; the console
// writes it.
//
// Keys: printable characters insert at the cursor (a UTF-8 character is one
// unit); Backspace (DEL, BS and the terminal's erase character) deletes
// before the cursor, Delete (and Ctrl-D on a line that is not empty) at it;
// Left, Right, Home and End (and Ctrl-B, Ctrl-F, Ctrl-A, Ctrl-E) move;
// Ctrl-U (and the terminal's kill character) clears the line, Ctrl-W (and
// its word-erase character) deletes the word before the cursor, Ctrl-K from
// the cursor to the end; Up and Down recall the earlier lines typed at the
// same prompt; other keys without a character are ignored. A line longer
// than the row scrolls sideways within it and never wraps.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

#include "console/key.hpp"
#include "console/terminal.hpp"

namespace console {

// The lines typed at one prompt, newest last, at most `kept` of them.
struct PromptHistory {
  static constexpr std::size_t kept = 100;
  std::string_view prompt;
  std::deque<std::string> lines;
};

struct LineEditor {
  std::string_view prompt;
  int width = 80;  // of the terminal's row
  std::string line;
  std::size_t cursor = 0;  // a byte offset at the start of a character
  PromptHistory* history = nullptr;
  std::size_t recalled = 0;  // 0: the line being typed; n: the nth newest of the history
  std::string typed;         // the line being typed, kept while an earlier one is shown
};

enum class EditOutcome { editing, entered, end_of_input, interrupt, quit, suspend };

// Applies one keystroke and appends to `screen` what shows its effect.
EditOutcome apply_keystroke(LineEditor& editor, const Keystroke& keystroke, const SpecialKeys& keys,
                            std::string& screen);

// The whole row drawn again: the prompt, the part of the line that fits,
// and the cursor at its place.
void redraw_line(const LineEditor& editor, std::string& screen);

// Adds a line to its prompt's history, unless it is empty or the newest already.
void remember_line(PromptHistory& history, const std::string& line);

}  // namespace console
