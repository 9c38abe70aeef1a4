// SPDX-License-Identifier: MIT
#include "console/line_editor.hpp"

#include "console/utf8.hpp"

namespace console {
namespace {

// Turns keystrokes into edits of one line and appends to a string the terminal bytes that show
// them. apply_keystroke changes the LineEditor, then for most keys hands it to redraw_line, which
// draws the row from that same state. The cursor is a byte offset, so the boundary helpers move it
// by whole characters, while columns counts characters to fit the row. Up and Down go through
// show, which reads the history that remember_line fills; apply_keystroke never adds to it, so
// that is left to the caller.
constexpr char control(char letter) { return static_cast<char>(letter & 0x1F); }
constexpr char backspace = '\b';
constexpr char delete_character = '\x7f';

// Characters (not bytes) in a UTF-8 text; a byte outside UTF-8 counts as one.
std::size_t columns(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < text.size(); ++count) {
    const std::size_t length = utf8_character_length(text.substr(at));
    at += length == 0 ? 1 : length;
  }
  return count;
}

// Stops at the line's end, and steps one byte where no character is recognised, so loops built on
// it always advance.
std::size_t next_boundary(const std::string& line, std::size_t at) {
  if (at >= line.size()) return line.size();
  const std::size_t length = utf8_character_length(std::string_view(line).substr(at));
  return at + (length == 0 ? 1 : length);
}

// The start of the character before `at`: a whole UTF-8 character where its
// bytes make one, else the single byte before.
std::size_t previous_boundary(const std::string& line, std::size_t at) {
  if (at == 0) return 0;
  // Steps back over at most three continuation bytes, then checks forwards that the character
  // found ends exactly at `at`. For C3 A9 with `at` 2, start becomes 0 and is accepted; for 'a'
  // followed by a stray 80, the character at 0 ends at 1, so only the stray byte is taken.
  std::size_t start = at - 1;
  while (start > 0 && at - start < 4 && is_utf8_continuation(static_cast<unsigned char>(line[start]))) --start;
  return next_boundary(line, start) == at ? start : at - 1;
}

bool is_space(char c) { return c == ' ' || c == '\t'; }

void show(LineEditor& editor, std::size_t recalled) {
  // Saved only on leaving the typed line; changes made to a recalled line are lost at the next Up
  // or Down.
  if (editor.recalled == 0) editor.typed = editor.line;
  editor.recalled = recalled;
  const std::deque<std::string>& lines = editor.history->lines;
  // Counts from the back: with three lines, 1 is lines[2] and 3 is lines[0]. The callers keep
  // `recalled` within the size and check that there is a history.
  editor.line = recalled == 0 ? editor.typed : lines[lines.size() - recalled];
  editor.cursor = editor.line.size();
}

// The special character a keystroke is, where it is one of the terminal's.
bool is_special(const Keystroke& keystroke, char special) {
  // A special of 0 matches nothing, not even a typed NUL.
  return special != 0 && keystroke.name == KeyName::character && keystroke.key.text() == std::string_view(&special, 1);
}

}  // namespace

void redraw_line(const LineEditor& editor, std::string& screen) {
  const std::size_t prompt_columns = columns(editor.prompt);
  // The last column stays free, so that the terminal never wraps the row.
  const std::size_t width = editor.width > 1 ? static_cast<std::size_t>(editor.width) : 80;
  const std::size_t room = width > prompt_columns + 1 ? width - prompt_columns - 1 : 1;
  const std::size_t cursor_column = columns(std::string_view(editor.line).substr(0, editor.cursor));
  // Scrolls just enough to put the cursor in the last usable cell. With width 80 and a prompt of
  // 2, room is 77; a cursor at character 80 gives first 4 and column 78, leaving column 79 free.
  const std::size_t first = cursor_column >= room ? cursor_column - room + 1 : 0;

  std::size_t begin = 0;
  for (std::size_t skipped = 0; skipped < first; ++skipped) begin = next_boundary(editor.line, begin);
  std::size_t end = begin;
  for (std::size_t shown = 0; shown < room && end < editor.line.size(); ++shown) end = next_boundary(editor.line, end);

  screen += '\r';
  screen += editor.prompt;
  screen.append(editor.line, begin, end - begin);
  // Erases what a longer earlier row left behind, then returns to column 0, from which the move
  // below counts.
  screen += "\x1b[K\r";
  const std::size_t column = prompt_columns + cursor_column - first;
  // Terminals take a count of 0 as 1, so column 0 needs no move.
  if (column > 0) screen += "\x1b[" + std::to_string(column) + "C";
}

EditOutcome apply_keystroke(LineEditor& editor, const Keystroke& keystroke, const SpecialKeys& keys,
                            std::string& screen) {
  std::string& line = editor.line;
  switch (keystroke.name) {
    case KeyName::left: editor.cursor = previous_boundary(line, editor.cursor); break;
    case KeyName::right: editor.cursor = next_boundary(line, editor.cursor); break;
    case KeyName::home: editor.cursor = 0; break;
    case KeyName::end: editor.cursor = line.size(); break;
    case KeyName::delete_forward: line.erase(editor.cursor, next_boundary(line, editor.cursor) - editor.cursor); break;
    case KeyName::up:
      if (editor.history != nullptr && editor.recalled < editor.history->lines.size())
        show(editor, editor.recalled + 1);
      break;
    case KeyName::down:
      if (editor.history != nullptr && editor.recalled > 0) show(editor, editor.recalled - 1);
      break;
    case KeyName::other: return EditOutcome::editing;  // function keys and the like
    case KeyName::character: {
      const std::string_view typed = keystroke.key.text();
      // The outcomes returned from here on leave the line, the cursor and the screen untouched for
      // the caller.
      if (typed == "\r" || typed == "\n") return EditOutcome::entered;
      if (is_special(keystroke, keys.interrupt) || typed == std::string_view("\x03", 1)) return EditOutcome::interrupt;
      if (is_special(keystroke, keys.quit) || typed == "\x1c") return EditOutcome::quit;
      if (is_special(keystroke, keys.suspend) || typed == "\x1a") return EditOutcome::suspend;
      if (is_special(keystroke, keys.end_of_file) || typed == "\x04") {
        if (line.empty()) return EditOutcome::end_of_input;
        line.erase(editor.cursor, next_boundary(line, editor.cursor) - editor.cursor);
      } else if (is_special(keystroke, keys.erase) || typed == std::string_view(&delete_character, 1) ||
                 typed == std::string_view(&backspace, 1)) {
        const std::size_t start = previous_boundary(line, editor.cursor);
        line.erase(start, editor.cursor - start);
        editor.cursor = start;
      } else if (is_special(keystroke, keys.kill) || typed == std::string_view("\x15", 1)) {
        line.clear();
        editor.cursor = 0;
      } else if (is_special(keystroke, keys.word_erase) || typed == std::string_view("\x17", 1)) {
        // Blanks go first, then the word: "ab cd  " becomes "ab ". Going by bytes is sound, as no
        // byte of a multi-byte UTF-8 character equals a space or tab.
        std::size_t start = editor.cursor;
        while (start > 0 && is_space(line[start - 1])) --start;
        while (start > 0 && !is_space(line[start - 1])) --start;
        line.erase(start, editor.cursor - start);
        editor.cursor = start;
      } else if (typed == std::string_view("\x0b", 1)) {  // Ctrl-K
        line.erase(editor.cursor);
      } else if (typed.size() == 1 && typed[0] == control('A')) {
        editor.cursor = 0;
      } else if (typed.size() == 1 && typed[0] == control('E')) {
        editor.cursor = line.size();
      } else if (typed.size() == 1 && typed[0] == control('B')) {
        editor.cursor = previous_boundary(line, editor.cursor);
      } else if (typed.size() == 1 && typed[0] == control('F')) {
        editor.cursor = next_boundary(line, editor.cursor);
      } else if (is_printable_character(typed)) {
        // Must be taken before the insertion changes the size.
        const bool at_end = editor.cursor == line.size();
        line.insert(editor.cursor, typed);
        editor.cursor += typed.size();
        // Typed at the end of a line that still fits: the character alone.
        if (at_end && columns(editor.prompt) + columns(line) + 1 < static_cast<std::size_t>(editor.width)) {
          // Relies on the row being drawn already with the cursor at its end. With width 80 and a
          // prompt of 2, this holds up to 76 characters; the 77th needs a redraw that scrolls.
          screen += typed;
          return EditOutcome::editing;
        }
      } else {
        return EditOutcome::editing;  // other control characters
      }
      break;
    }
  }
  redraw_line(editor, screen);
  return EditOutcome::editing;
}

void remember_line(PromptHistory& history, const std::string& line) {
  // Only a repeat of the newest line is dropped: a, b, a keeps all three.
  if (line.empty() || (!history.lines.empty() && history.lines.back() == line)) return;
  history.lines.push_back(line);
  // One line is added per call, so removing one oldest line restores the limit.
  if (history.lines.size() > PromptHistory::kept) history.lines.pop_front();
}

}  // namespace console
