// SPDX-License-Identifier: MIT
#include "console/terminal/line_editor.hpp"

#include <algorithm>

#include "console/text/display_width.hpp"
#include "console/text/utf8.hpp"

namespace console {
namespace {

// The columns the line keeps where the prompt is longer than the row allows:
// as many as a number needs, or half of a narrow row.
constexpr std::size_t least_room = 10;

// --- Edits, one function each.

// Marks the row for a whole redraw: something else than characters added
// at the end has changed.
void changed(LineEditor& editor) { editor.drawn.only_appended = false; }

void insert(LineEditor& editor, std::string_view text) {
  if (editor.cursor != editor.line.size()) changed(editor);
  editor.line.insert(editor.cursor, text);
  editor.cursor += text.size();
}

void delete_backward(LineEditor& editor) {
  if (editor.cursor == 0) return;
  const std::size_t start = cluster_start_before(editor.line, editor.cursor);
  editor.line.erase(start, editor.cursor - start);
  editor.cursor = start;
  changed(editor);
}

void delete_forward(LineEditor& editor) {
  if (editor.cursor == editor.line.size()) return;
  editor.line.erase(editor.cursor, cluster_end(editor.line, editor.cursor) - editor.cursor);
  changed(editor);
}

void move_to(LineEditor& editor, std::size_t at) {
  if (at != editor.cursor) changed(editor);
  editor.cursor = at;
}

void move_left(LineEditor& editor) {
  if (editor.cursor > 0) move_to(editor, cluster_start_before(editor.line, editor.cursor));
}

void move_right(LineEditor& editor) {
  if (editor.cursor < editor.line.size()) move_to(editor, cluster_end(editor.line, editor.cursor));
}

void kill_line(LineEditor& editor) {
  editor.line.clear();
  editor.cursor = 0;
  changed(editor);
}

void kill_to_end(LineEditor& editor) {
  editor.line.erase(editor.cursor);
  changed(editor);
}

bool is_space(char c) { return c == ' ' || c == '\t'; }

void erase_word(LineEditor& editor) {
  const std::string& line = editor.line;
  std::size_t start = editor.cursor;
  while (start > 0 && is_space(line[start - 1])) --start;
  while (start > 0 && !is_space(line[start - 1])) --start;
  editor.line.erase(start, editor.cursor - start);
  editor.cursor = start;
  changed(editor);
}

// Shows the `recalled`th newest line of the history (0: the line being typed).
void recall(LineEditor& editor, std::size_t recalled) {
  if (editor.recalled == 0) editor.typed = editor.line;
  editor.recalled = recalled;
  const std::deque<std::string>& lines = editor.history->lines;
  editor.line = recalled == 0 ? editor.typed : lines[lines.size() - recalled];
  editor.cursor = editor.line.size();
  changed(editor);
}

void history_older(LineEditor& editor) {
  if (editor.history != nullptr && editor.recalled < editor.history->lines.size()) recall(editor, editor.recalled + 1);
}

void history_newer(LineEditor& editor) {
  if (editor.history != nullptr && editor.recalled > 0) recall(editor, editor.recalled - 1);
}

EditOutcome raise(TypedSignal signal) { return {EditStatus::signal, signal}; }

// The special character a keystroke is, where it is one of the terminal's.
bool is_special(const Keystroke& keystroke, char special) {
  return special != 0 && keystroke.key.text() == std::string_view(&special, 1);
}

// Between the markers of a paste: text.
Edit pasted_edit(KeyName name) {
  switch (name) {
    case KeyName::character: return Edit::insert;
    case KeyName::tab:
    case KeyName::ctrl_k:
    case KeyName::ctrl_l: return Edit::insert_blank;
    case KeyName::enter: return Edit::enter;
    case KeyName::paste_end: return Edit::end_paste;
    default: return Edit::none;
  }
}

// --- The row.

struct RowLayout {
  std::string_view prompt;  // the part of the prompt shown
  std::size_t line_begin;   // the part of the line shown, in bytes
  std::size_t line_end;
  std::size_t cursor_column;
};

// The columns the row may use: all but the last, so that it never wraps.
std::size_t usable_columns(int width) { return static_cast<std::size_t>(width > 1 ? width : 80) - 1; }

std::string_view prompt_end(std::string_view prompt, std::size_t columns) {
  std::size_t begin = 0;
  while (begin < prompt.size() && text_columns(prompt.substr(begin)) > columns) begin = cluster_end(prompt, begin);
  return prompt.substr(begin);
}

// The end of the prompt that fits, then the line around the cursor: the
// line from its start where the cursor shows so, else with the cursor at
// the row's right edge.
RowLayout layout_row(const LineEditor& editor) {
  const std::size_t usable = usable_columns(editor.width);
  const std::size_t prompt_columns = text_columns(editor.prompt);
  const std::size_t least = std::min(least_room, (usable + 1) / 2);
  const std::size_t room = std::max(usable > prompt_columns ? usable - prompt_columns : 0, least);
  RowLayout row{prompt_end(editor.prompt, usable - room), editor.cursor, editor.cursor, 0};
  const std::string_view line = editor.line;

  // The cluster at the cursor shows whole, or the cursor's own column after the end.
  const std::size_t at_cursor =
      editor.cursor < line.size()
          ? std::max<std::size_t>(
                1, text_columns(line.substr(editor.cursor, cluster_end(line, editor.cursor) - editor.cursor)))
          : 1;
  std::size_t before = 0;
  while (row.line_begin > 0) {
    const std::size_t start = cluster_start_before(line, row.line_begin);
    const std::size_t columns = text_columns(line.substr(start, row.line_begin - start));
    if (before + columns + at_cursor > room) break;
    before += columns;
    row.line_begin = start;
  }
  std::size_t shown = before;
  while (row.line_end < line.size()) {
    const std::size_t end = cluster_end(line, row.line_end);
    const std::size_t columns = text_columns(line.substr(row.line_end, end - row.line_end));
    if (shown + columns > room) break;
    shown += columns;
    row.line_end = end;
  }
  row.cursor_column = text_columns(row.prompt) + before;
  return row;
}

}  // namespace

Edit edit_of(const Keystroke& keystroke, const SpecialKeys& keys, bool pasting) {
  if (pasting) return pasted_edit(keystroke.name);
  if (is_special(keystroke, keys.interrupt)) return Edit::raise_interrupt;
  if (is_special(keystroke, keys.quit)) return Edit::raise_quit;
  if (is_special(keystroke, keys.suspend)) return Edit::raise_suspend;
  if (is_special(keystroke, keys.end_of_file)) return Edit::end_or_delete;
  if (is_special(keystroke, keys.erase)) return Edit::delete_backward;
  if (is_special(keystroke, keys.kill)) return Edit::kill_line;
  if (is_special(keystroke, keys.word_erase)) return Edit::erase_word;
  switch (keystroke.name) {
    case KeyName::character: return Edit::insert;
    case KeyName::enter: return Edit::enter;
    case KeyName::tab: return Edit::insert_blank;
    case KeyName::backspace: return Edit::delete_backward;
    case KeyName::ctrl_a: return Edit::move_home;
    case KeyName::ctrl_b: return Edit::move_left;
    case KeyName::ctrl_c: return Edit::raise_interrupt;
    case KeyName::ctrl_d: return Edit::end_or_delete;
    case KeyName::ctrl_e: return Edit::move_end;
    case KeyName::ctrl_f: return Edit::move_right;
    case KeyName::ctrl_k: return Edit::kill_to_end;
    case KeyName::ctrl_l: return Edit::none;  // the row is redrawn whenever it must be
    case KeyName::ctrl_u: return Edit::kill_line;
    case KeyName::ctrl_w: return Edit::erase_word;
    case KeyName::ctrl_backslash: return Edit::raise_quit;
    case KeyName::ctrl_z: return Edit::raise_suspend;
    case KeyName::escape: return Edit::none;
    case KeyName::up: return Edit::history_older;
    case KeyName::down: return Edit::history_newer;
    case KeyName::left: return Edit::move_left;
    case KeyName::right: return Edit::move_right;
    case KeyName::home: return Edit::move_home;
    case KeyName::end: return Edit::move_end;
    case KeyName::delete_forward: return Edit::delete_forward;
    case KeyName::paste_begin: return Edit::begin_paste;
    case KeyName::paste_end: return Edit::end_paste;
    case KeyName::other: return Edit::none;
  }
  return Edit::none;
}

EditOutcome apply_keystroke(LineEditor& editor, const Keystroke& keystroke, const SpecialKeys& keys) {
  switch (edit_of(keystroke, keys, editor.pasting)) {
    case Edit::none: break;
    case Edit::insert: insert(editor, keystroke.key.text()); break;
    case Edit::insert_blank: insert(editor, " "); break;
    case Edit::enter: return {EditStatus::entered};
    case Edit::end_or_delete:
      if (editor.line.empty()) return {EditStatus::end_of_input};
      delete_forward(editor);
      break;
    case Edit::delete_backward: delete_backward(editor); break;
    case Edit::delete_forward: delete_forward(editor); break;
    case Edit::move_left: move_left(editor); break;
    case Edit::move_right: move_right(editor); break;
    case Edit::move_home: move_to(editor, 0); break;
    case Edit::move_end: move_to(editor, editor.line.size()); break;
    case Edit::kill_line: kill_line(editor); break;
    case Edit::kill_to_end: kill_to_end(editor); break;
    case Edit::erase_word: erase_word(editor); break;
    case Edit::history_older: history_older(editor); break;
    case Edit::history_newer: history_newer(editor); break;
    case Edit::raise_interrupt: return raise(TypedSignal::interrupt);
    case Edit::raise_quit: return raise(TypedSignal::quit);
    case Edit::raise_suspend: return raise(TypedSignal::suspend);
    case Edit::begin_paste: editor.pasting = true; break;
    case Edit::end_paste: editor.pasting = false; break;
  }
  return {EditStatus::editing};
}

void note_prompt_shown(LineEditor& editor) {
  const RowLayout row = layout_row(editor);
  const bool whole = editor.line.empty() && row.prompt.size() == editor.prompt.size();
  editor.drawn = {whole, true, 0, text_columns(editor.prompt), editor.width};
}

void forget_drawn_row(LineEditor& editor) { editor.drawn = {}; }

void draw_row(LineEditor& editor, std::string& screen) {
  DrawnRow& drawn = editor.drawn;
  const bool appended = drawn.valid && drawn.only_appended && drawn.width == editor.width &&
                        editor.cursor == editor.line.size() && editor.line.size() >= drawn.line_size;
  if (appended) {
    const std::string_view added = std::string_view(editor.line).substr(drawn.line_size);
    const std::size_t cursor_column = drawn.cursor_column + text_columns(added);
    // The cursor stays short of the last column, so the row never wraps.
    if (cursor_column < usable_columns(editor.width)) {
      screen += added;
      drawn.line_size = editor.line.size();
      drawn.cursor_column = cursor_column;
      return;
    }
  }
  redraw_row(editor, screen);
}

void redraw_row(LineEditor& editor, std::string& screen) {
  const RowLayout row = layout_row(editor);
  // The rows above the cursor's, of the row drawn before as the window of
  // now shows it; a cursor just past a full row is taken to be still on it,
  // as a terminal leaves it after writing into the last column.
  const std::size_t width = usable_columns(editor.width) + 1;
  const std::size_t rows_above = editor.drawn.cursor_column > 0 ? (editor.drawn.cursor_column - 1) / width : 0;
  // At a new width what was drawn after the cursor may have moved to rows below.
  const bool rows_below = editor.drawn.width != 0 && editor.drawn.width != editor.width;
  if (rows_above > 0) screen += "\x1b[" + std::to_string(rows_above) + "A";
  screen += '\r';
  screen += row.prompt;
  screen.append(editor.line, row.line_begin, row.line_end - row.line_begin);
  screen += rows_above > 0 || rows_below ? "\x1b[J\r" : "\x1b[K\r";
  if (row.cursor_column > 0) screen += "\x1b[" + std::to_string(row.cursor_column) + "C";
  editor.drawn = {true, editor.cursor == editor.line.size(), editor.line.size(), row.cursor_column, editor.width};
}

void remember_line(PromptHistory& history, const std::string& line) {
  if (line.empty() || (!history.lines.empty() && history.lines.back() == line)) return;
  history.lines.push_back(line);
  if (history.lines.size() > PromptHistory::kept) history.lines.pop_front();
}

}  // namespace console
