// SPDX-License-Identifier: MIT
#include "console/terminal/edit_session.hpp"

#include "console/text/display_width.hpp"

namespace console {
namespace {

PromptHistory& history_of(PromptHistories& histories, std::string_view prompt) {
  for (PromptHistory& history : histories.each) {
    if (history.prompt == prompt) return history;
  }
  histories.each.push_back(PromptHistory{prompt, {}});
  return histories.each.back();
}

bool is_blank_line(const std::string& line) { return line.find_first_not_of(' ') == std::string::npos; }

// Applies the keystroke in `next` and every whole one already read behind
// it, until one ends the editing; draws nothing.
EditOutcome apply_keystrokes(LineEditor& editor, NextKeystroke& next, TypedBytes& typed, Terminal& terminal) {
  for (;;) {
    editor.pasting = next.pasted;
    const EditOutcome outcome = apply_keystroke(editor, next.keystroke, terminal.keys);
    if (outcome.status != EditStatus::editing || !keystroke_waiting(typed)) return outcome;
    next = next_keystroke(typed, terminal);
  }
}

// The columns the terminal draws each new cluster of the line in whose width
// is in doubt: the cluster written at the row's start, then the cursor's
// place. Where the terminal does not tell, or the window is too narrow to
// tell, the most the cluster may take stands (line_columns). The row is
// drawn whole after.
void learn_cluster_widths(LineEditor& editor, ClusterWidths& widths, TypedBytes& typed, Terminal& terminal) {
  for (const std::string& cluster : clusters_to_learn(editor)) {
    const int widest = widest_cluster_columns(cluster);
    if (!widths.terminal_answers || widest >= editor.width) continue;
    write_screen(terminal, "\r" + cluster);
    const CursorPlace place = ask_cursor_place(typed, terminal);
    editor.drawn.only_appended = false;
    if (place.row == 0) widths.terminal_answers = false;
    const bool told = place.column > 1 && place.column - 1 <= static_cast<std::size_t>(widest);
    widths.learned.emplace(cluster, told ? static_cast<int>(place.column - 1) : widest);
  }
}

}  // namespace

EditedLine edit_line(Terminal& terminal, TypedBytes& typed, PromptHistories& histories, ClusterWidths& widths,
                     std::string_view prompt, bool prompt_shown) {
  LineEditor editor;
  editor.prompt = prompt;
  editor.widths = &widths;
  editor.width = screen_width(terminal);
  editor.history = &history_of(histories, prompt);
  std::string screen;
  if (prompt_shown) {
    // Nothing to draw where the prompt fits; where it wrapped, the row whole.
    note_prompt_shown(editor);
    draw_row(editor, screen);
  } else {
    redraw_row(editor, screen);
  }
  if (!screen.empty()) write_screen(terminal, screen);
  for (;;) {
    screen.clear();
    NextKeystroke next = next_keystroke(typed, terminal);
    if (next.status == KeystrokeStatus::closed) return {};
    if (next.status != KeystrokeStatus::key) {
      // A new width, or back from a stop (after which the shell may have
      // written below the row): the whole row at the width of now.
      if (next.status == KeystrokeStatus::resumed) forget_drawn_row(editor);
      editor.width = screen_width(terminal);
      redraw_row(editor, screen);
      write_screen(terminal, screen);
      continue;
    }
    const EditOutcome outcome = apply_keystrokes(editor, next, typed, terminal);
    if (outcome.status == EditStatus::entered && is_blank_line(editor.line)) {
      editor.line.clear();
      editor.cursor = 0;
    }
    learn_cluster_widths(editor, widths, typed, terminal);
    draw_row(editor, screen);
    if (outcome.status == EditStatus::entered && !editor.line.empty()) {
      screen += '\n';
      write_screen(terminal, screen);
      remember_line(*editor.history, editor.line);
      return {EditedLineStatus::entered, std::move(editor.line), next.pasted};
    }
    write_screen(terminal, screen);
    if (outcome.status == EditStatus::end_of_input) return {};
    if (outcome.status == EditStatus::signal) {
      if (!take_typed_signal(terminal, outcome.signal)) return {};
      screen.clear();
      forget_drawn_row(editor);
      editor.width = screen_width(terminal);
      redraw_row(editor, screen);
      write_screen(terminal, screen);
    }
  }
}

LineEditor written_row(const Terminal& terminal, std::string_view text) {
  LineEditor row;
  row.prompt = text;
  row.width = screen_width(terminal);
  note_prompt_shown(row);
  return row;
}

void redraw_at_new_width(LineEditor& row, const Terminal& terminal) {
  row.width = screen_width(terminal);
  std::string screen;
  redraw_row(row, screen);
  write_screen(terminal, screen);
}

}  // namespace console
