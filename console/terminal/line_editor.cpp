// SPDX-License-Identifier: MIT
#include "console/terminal/line_editor.hpp"

#include <algorithm>

#include "console/terminal/terminal_sequences.hpp"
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

// Words are runs without blanks, as the entries are. Blanks are single
// bytes, so that a word's edges are always the edges of its clusters.
std::size_t word_start_before(const std::string& line, std::size_t at) {
  while (at > 0 && is_space(line[at - 1])) --at;
  while (at > 0 && !is_space(line[at - 1])) --at;
  return at;
}

std::size_t word_end_after(const std::string& line, std::size_t at) {
  while (at < line.size() && is_space(line[at])) ++at;
  while (at < line.size() && !is_space(line[at])) ++at;
  return at;
}

void erase_word(LineEditor& editor) {
  const std::size_t start = word_start_before(editor.line, editor.cursor);
  editor.line.erase(start, editor.cursor - start);
  editor.cursor = start;
  changed(editor);
}

void delete_word_forward(LineEditor& editor) {
  editor.line.erase(editor.cursor, word_end_after(editor.line, editor.cursor) - editor.cursor);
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
  bool hidden_before = false;  // text of the line hidden on the left: a < shows it
  bool hidden_after = false;   // and on the right: a >
};

// The marks of text hidden on either side of a row scrolled sideways.
constexpr char hidden_before_mark = '<';
constexpr char hidden_after_mark = '>';

// The columns a cluster of the line takes on the row.
int columns_on_row(const LineEditor& editor, std::string_view cluster) {
  if (!cluster_width_in_doubt(cluster)) return cluster_columns(cluster);
  if (editor.widths != nullptr) {
    const auto learned = editor.widths->learned.find(cluster);
    if (learned != editor.widths->learned.end()) return learned->second;
  }
  return widest_cluster_columns(cluster);
}

// The columns the row may use: all but the last, so that it never wraps.
// A width the terminal does not know is 80 columns.
std::size_t usable_columns(int width) { return static_cast<std::size_t>(width > 0 ? width : 80) - 1; }

std::string_view prompt_end(std::string_view prompt, std::size_t columns) {
  std::size_t begin = 0;
  while (begin < prompt.size() && text_columns(prompt.substr(begin)) > columns) begin = cluster_end(prompt, begin);
  return prompt.substr(begin);
}

// The part of the line shown in `room` columns around the cursor: from its
// start where the cursor shows so, else with the cursor at the right edge.
// `before` is set to the columns shown left of the cursor.
void lay_out_line(const LineEditor& editor, std::size_t room, RowLayout& row, std::size_t& before) {
  const std::string_view line = editor.line;
  row.line_begin = editor.cursor;
  row.line_end = editor.cursor;
  // The cluster at the cursor shows whole, or the cursor's own column after the end.
  const std::size_t at_cursor =
      editor.cursor < line.size()
          ? std::max<std::size_t>(
                1, line_columns(editor, line.substr(editor.cursor, cluster_end(line, editor.cursor) - editor.cursor)))
          : 1;
  before = 0;
  while (row.line_begin > 0) {
    const std::size_t start = cluster_start_before(line, row.line_begin);
    const std::size_t columns = line_columns(editor, line.substr(start, row.line_begin - start));
    if (before + columns + at_cursor > room) break;
    before += columns;
    row.line_begin = start;
  }
  std::size_t shown = before;
  while (row.line_end < line.size()) {
    const std::size_t end = cluster_end(line, row.line_end);
    const std::size_t columns = line_columns(editor, line.substr(row.line_end, end - row.line_end));
    if (shown + columns > room) break;
    shown += columns;
    row.line_end = end;
  }
}

// The end of the prompt that fits, then the line around the cursor, with a
// mark on each side where text of the line is hidden (each takes a column
// of the line's room, where the room leaves the cursor its place).
RowLayout layout_row(const LineEditor& editor) {
  const std::size_t usable = usable_columns(editor.width);
  const std::size_t prompt_columns = text_columns(editor.prompt);
  const std::size_t least = std::min(least_room, (usable + 1) / 2);
  const std::size_t room = std::max(usable > prompt_columns ? usable - prompt_columns : 0, least);
  RowLayout row{prompt_end(editor.prompt, usable - room), editor.cursor, editor.cursor, 0};
  std::size_t before = 0;
  lay_out_line(editor, room, row, before);
  // Room for the marks makes less of the line show, which may hide more.
  constexpr std::size_t least_for_marks = 4;
  for (std::size_t marks = 0; room >= least_for_marks;) {
    const std::size_t needed = (row.line_begin > 0 ? 1U : 0U) + (row.line_end < editor.line.size() ? 1U : 0U);
    if (needed <= marks) break;
    marks = needed;
    lay_out_line(editor, room - marks, row, before);
  }
  if (room >= least_for_marks) {
    row.hidden_before = row.line_begin > 0;
    row.hidden_after = row.line_end < editor.line.size();
  }
  row.cursor_column = text_columns(row.prompt) + (row.hidden_before ? 1 : 0) + before;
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
    case KeyName::ctrl_c: return Edit::none;  // a signal key only where the terminal's settings make it one
    case KeyName::ctrl_d: return Edit::end_or_delete;
    case KeyName::ctrl_e: return Edit::move_end;
    case KeyName::ctrl_f: return Edit::move_right;
    case KeyName::ctrl_k: return Edit::kill_to_end;
    case KeyName::ctrl_l: return Edit::redraw;
    case KeyName::ctrl_u: return Edit::kill_line;
    case KeyName::ctrl_w: return Edit::erase_word;
    case KeyName::ctrl_backslash:
    case KeyName::ctrl_z: return Edit::none;
    case KeyName::escape: return Edit::none;
    case KeyName::up: return Edit::history_older;
    case KeyName::down: return Edit::history_newer;
    case KeyName::left: return Edit::move_left;
    case KeyName::right: return Edit::move_right;
    case KeyName::home: return Edit::move_home;
    case KeyName::end: return Edit::move_end;
    case KeyName::delete_forward: return Edit::delete_forward;
    case KeyName::word_left: return Edit::move_word_left;
    case KeyName::word_right: return Edit::move_word_right;
    case KeyName::alt_d: return Edit::delete_word_forward;
    case KeyName::alt_backspace: return Edit::erase_word;
    case KeyName::paste_begin: return Edit::begin_paste;
    case KeyName::paste_end: return Edit::end_paste;
    case KeyName::cursor_report:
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
    case Edit::delete_word_forward: delete_word_forward(editor); break;
    case Edit::move_word_left: move_to(editor, word_start_before(editor.line, editor.cursor)); break;
    case Edit::move_word_right: move_to(editor, word_end_after(editor.line, editor.cursor)); break;
    case Edit::redraw: changed(editor); break;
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
  const std::size_t prompt_columns = text_columns(editor.prompt);
  // Written wider than the window, the prompt wrapped onto rows below its
  // start; a cursor just past a full row is still on it, as a terminal
  // leaves it after writing into the last column.
  const std::size_t width = usable_columns(editor.width) + 1;
  const std::size_t rows_above = prompt_columns > 0 ? (prompt_columns - 1) / width : 0;
  editor.drawn = {whole, true, 0, prompt_columns, editor.width, rows_above};
}

void forget_drawn_row(LineEditor& editor) { editor.drawn = {}; }

void draw_row(LineEditor& editor, std::string& screen) {
  DrawnRow& drawn = editor.drawn;
  const bool appended = drawn.valid && drawn.only_appended && drawn.width == editor.width &&
                        editor.cursor == editor.line.size() && editor.line.size() >= drawn.line_size;
  // What was drawn ends at a cluster's end still: nothing typed joined the last cluster drawn.
  const auto ends_a_cluster = [&editor](std::size_t at) {
    return at == editor.line.size() || cluster_start_before(editor.line, cluster_end(editor.line, at)) == at;
  };
  if (appended && ends_a_cluster(drawn.line_size)) {
    const std::string_view added = std::string_view(editor.line).substr(drawn.line_size);
    const std::size_t cursor_column = drawn.cursor_column + line_columns(editor, added);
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
  // Only a prompt that wrapped as it was written, at the width of now, has
  // rows above the cursor's that are known to be the row's. After a new
  // width the cursor's row alone is drawn: a terminal that reflows may have
  // split the old row (a stale piece stays above), one that does not has
  // cut it, and a climb up would erase rows that are not the row's there.
  const std::size_t rows_above = editor.drawn.width == editor.width ? editor.drawn.rows_above : 0;
  // At a new width what was drawn after the cursor may have moved to rows below.
  const bool rows_below = editor.drawn.width != 0 && editor.drawn.width != editor.width;
  if (rows_above > 0) screen += cursor_up(rows_above);
  screen += '\r';
  screen += row.prompt;
  if (row.hidden_before) screen += hidden_before_mark;
  screen.append(editor.line, row.line_begin, row.line_end - row.line_begin);
  if (row.hidden_after) screen += hidden_after_mark;
  screen += rows_above > 0 || rows_below ? erase_to_screen_end : erase_to_line_end;
  screen += '\r';
  if (row.cursor_column > 0) screen += cursor_right(row.cursor_column);
  editor.drawn = {true, editor.cursor == editor.line.size(), editor.line.size(), row.cursor_column, editor.width, 0};
}

std::size_t line_columns(const LineEditor& editor, std::string_view text) {
  std::size_t columns = 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = cluster_end(text, at);
    columns += static_cast<std::size_t>(columns_on_row(editor, text.substr(at, end - at)));
    at = end;
  }
  return columns;
}

std::vector<std::string> clusters_to_learn(const LineEditor& editor) {
  std::vector<std::string> clusters;
  if (editor.widths == nullptr || !editor.widths->terminal_answers) return clusters;
  const std::string_view line = editor.line;
  for (std::size_t at = 0; at < line.size();) {
    const std::size_t end = cluster_end(line, at);
    const std::string_view cluster = line.substr(at, end - at);
    if (cluster_width_in_doubt(cluster) && !editor.widths->learned.contains(cluster) &&
        std::find(clusters.begin(), clusters.end(), cluster) == clusters.end()) {
      clusters.emplace_back(cluster);
    }
    at = end;
  }
  return clusters;
}

void remember_line(PromptHistory& history, const std::string& line) {
  if (line.empty() || (!history.lines.empty() && history.lines.back() == line)) return;
  history.lines.push_back(line);
  if (history.lines.size() > PromptHistory::kept) history.lines.pop_front();
}

}  // namespace console
