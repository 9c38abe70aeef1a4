// The line editor on its own: keystrokes in, the line, the cursor and the
// bytes that show them out.

#include "console/line_editor.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using console::EditStatus;
using console::TypedSignal;
using console::KeyName;
using console::Keystroke;
using console::LineEditor;

// The expected cursor columns in the drawing tests count from this width, so another text changes
// both the redrawn rows and the numbers in their escape sequences.
constexpr std::string_view prompt = "Weight: ";  // 8 columns

Keystroke typed(std::string_view character) { return console::keystroke_of(character); }
// A key known by name carries no character, so the second member stays empty.
Keystroke named(KeyName name) { return {name, {}}; }

// Keystrokes for a text, one character (UTF-8 or a single byte) each.
std::vector<Keystroke> text(std::string_view characters) {
  std::vector<Keystroke> keys;
  for (std::size_t at = 0; at < characters.size();) {
    // The decoded length sets the next start, so a decode has to take at least one byte or the
    // loop would not end. "a\xc3\xa9" is three bytes and gives two keystrokes.
    const console::DecodedKeystroke decoded = console::decode_keystroke(characters.substr(at), false);
    keys.push_back(decoded.keystroke);
    at += decoded.length;
  }
  return keys;
}

// One row of the table: the keys go into an empty editor, and line and cursor are what must be
// there after the last of them. The cursor is 0 before the first character; "150" with the cursor
// at its end has 3.
struct Editing {
  std::string name;
  std::vector<Keystroke> keys;
  std::string line;
  std::size_t cursor;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Editing. Without it a failing case would be shown as raw bytes instead of its name.
void PrintTo(const Editing& e, std::ostream* out) { *out << e.name; }

// Lets a case mix text() with braced lists of named keys in the order they are pressed.
std::vector<Keystroke> join(std::initializer_list<std::vector<Keystroke>> parts) {
  std::vector<Keystroke> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The cases split a literal after a hex escape, as in "\x7f" "0", because the escape would
// otherwise take the digit that follows as part of its own value.
class EditsTheLine : public testing::TestWithParam<Editing> {};

// No key of a case may end the line, so control-D appears only where there is text under the
// cursor: after "15x", \x02 steps back onto the x, \x04 deletes it and "0" makes "150" with the
// cursor at 3.
TEST_P(EditsTheLine, ToTheExpectedLineAndCursor) {
  LineEditor editor;
  editor.prompt = prompt;
  console::SpecialKeys keys;
  // Set here so that the cases don't rest on the defaults. \b erases too in the control_h case,
  // although the erase key is \x7f.
  keys.erase = '\x7f';
  keys.kill = '\x15';
  for (const Keystroke& key : GetParam().keys) {
    ASSERT_EQ(console::apply_keystroke(editor, key, keys).status, EditStatus::editing);
  }
  EXPECT_EQ(editor.line, GetParam().line);
  EXPECT_EQ(editor.cursor, GetParam().cursor);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Keys, EditsTheLine, testing::Values(
    Editing{"typing", text("150 3000"), "150 3000", 8},
    Editing{"backspace", text("1599\x7f\x7f" "0"), "150", 3},
    Editing{"control_h", text("15x\b0"), "150", 3},
    Editing{"left_then_insert", join({text("50"), {named(KeyName::left), named(KeyName::left)}, text("1")}), "150", 1},
    Editing{"right_at_end_stays", join({text("15"), {named(KeyName::right)}}), "15", 2},
    Editing{"home_and_end", join({text("50"), {named(KeyName::home)}, text("1"), {named(KeyName::end)}, text("0")}),
            "1500", 4},
    Editing{"control_a_and_e", text("50\x01" "1\x05" "0"), "1500", 4},
    Editing{"delete_at_cursor", join({text("1500"), {named(KeyName::home), named(KeyName::delete_forward)}}), "500", 0},
    Editing{"control_d_deletes_on_a_line", text("15x\x02\x04" "0"), "150", 3},
    Editing{"kill_clears", text("999\x15" "3000"), "3000", 4},
    Editing{"word_erase", text("150 3000\x17" "2700"), "150 2700", 8},
    Editing{"word_erase_skips_blanks", text("150 3000  \x17"), "150 ", 4},
    Editing{"control_k", join({text("150 3000"), {named(KeyName::home)}, text("\x06\x06\x06\x0b")}), "150", 3},
    Editing{"function_keys_ignored", join({text("15"), {named(KeyName::other)}, text("0")}), "150", 3},
    Editing{"other_controls_ignored", text("1\x07" "5\x10" "0"), "150", 3},
    Editing{"utf8_is_one_unit", join({text("a\xc3\xa9"), {named(KeyName::left)}, text("\x7f")}), "\xc3\xa9", 0},
    Editing{"backspace_on_utf8", text("\xe2\x82\xac\x7f" "5"), "5", 1}));
// clang-format on

TEST(LineEditor, EndsOnEnterAndOnControlDOfAnEmptyLine) {
  LineEditor editor;
  std::string screen;
  const console::SpecialKeys keys;
  // Control-D ends the input because nothing has been typed; on a line with text it deletes
  // instead. The later calls share this editor, and none of them adds a character.
  EXPECT_EQ(console::apply_keystroke(editor, typed("\x04"), keys).status, EditStatus::end_of_input);
  EXPECT_EQ(console::apply_keystroke(editor, typed("\r"), keys).status, EditStatus::entered);
  EXPECT_EQ(console::apply_keystroke(editor, typed("\x03"), keys).signal, TypedSignal::interrupt);
  EXPECT_EQ(console::apply_keystroke(editor, typed("\x1c"), keys).signal, TypedSignal::quit);
  EXPECT_EQ(console::apply_keystroke(editor, typed("\x1a"), keys).signal, TypedSignal::suspend);
}

TEST(LineEditor, TakesTheTerminalsOwnSpecialCharacters) {
  LineEditor editor;
  console::SpecialKeys keys;
  keys.erase = '#';
  keys.kill = '@';
  keys.interrupt = '\x18';
  std::string screen;
  // '@' drops "99", '#' drops the x after "15", and "0" completes "150"; neither special character
  // reaches the line.
  for (const Keystroke& key : text("99@15x#0")) console::apply_keystroke(editor, key, keys);
  EXPECT_EQ(editor.line, "150");
  EXPECT_EQ(console::apply_keystroke(editor, typed("\x18"), keys).signal, TypedSignal::interrupt);
}

TEST(LineEditor, EchoesTypingAtTheEndAsItIsAndRedrawsOtherwise) {
  LineEditor editor;
  editor.prompt = prompt;
  std::string screen;
  const console::SpecialKeys keys;
  // Marks the prompt as already on the row, so the first draw gives just the two typed characters.
  // Keystrokes change only the editor; one draw_row then shows both.
  console::note_prompt_shown(editor);
  for (const Keystroke& key : text("15")) console::apply_keystroke(editor, key, keys);
  console::draw_row(editor, screen);
  EXPECT_EQ(screen, "15");
  screen.clear();
  console::apply_keystroke(editor, named(KeyName::left), keys);
  console::draw_row(editor, screen);
  // Back to the start, the prompt and the line, erase the rest, then the
  // cursor to its column: 8 of the prompt and 1 of the line.
  EXPECT_EQ(screen, "\rWeight: 15\x1b[K\r\x1b[9C");
}

TEST(LineEditor, ScrollsALongLineSidewaysWithinTheRow) {
  LineEditor editor;
  editor.prompt = prompt;
  editor.width = 20;  // 8 for the prompt, 11 for the line, the last column free
  std::string screen;
  const console::SpecialKeys keys;
  // Fifteen characters don't fit in 11 columns, and a cursor past the last one needs a column too.
  // That leaves 10, from index 5 ('5') to 'E', with the cursor at column 8 + 10 = 18.
  for (const Keystroke& key : text("0123456789ABCDE")) console::apply_keystroke(editor, key, keys);
  screen.clear();
  console::redraw_row(editor, screen);
  // The cursor at the end: the last 10 characters and the cursor after them.
  EXPECT_EQ(screen, "\rWeight: 56789ABCDE\x1b[K\r\x1b[18C");
  screen.clear();
  // With the cursor on the first character the view starts at index 0 and needs no column after
  // the text, so 11 characters show, '0' to 'A', and the cursor is at column 8.
  console::apply_keystroke(editor, named(KeyName::home), keys);
  console::draw_row(editor, screen);
  EXPECT_EQ(screen, "\rWeight: 0123456789A\x1b[K\r\x1b[8C");
}

TEST(LineEditor, RecallsEarlierLinesOfThePrompt) {
  console::PromptHistory history{prompt, {}};
  console::remember_line(history, "150 3000");
  console::remember_line(history, "55 3200");
  console::remember_line(history, "55 3200");  // the newest again is not kept twice
  console::remember_line(history, "");
  // Four calls leave two lines, as the repeat and the empty line are dropped. The recalls below
  // count on exactly these two.
  ASSERT_EQ(history.lines.size(), 2U);

  LineEditor editor;
  editor.prompt = prompt;
  // The editor holds a pointer, so the history has to outlive it.
  editor.history = &history;
  std::string screen;
  const console::SpecialKeys keys;
  for (const Keystroke& key : text("18")) console::apply_keystroke(editor, key, keys);
  console::apply_keystroke(editor, named(KeyName::up), keys);
  EXPECT_EQ(editor.line, "55 3200");
  console::apply_keystroke(editor, named(KeyName::up), keys);
  console::apply_keystroke(editor, named(KeyName::up), keys);  // nothing older
  EXPECT_EQ(editor.line, "150 3000");
  // A recalled line puts the cursor at its end, here after the 8 characters of "150 3000", not
  // where it stood in "18".
  EXPECT_EQ(editor.cursor, 8U);
  // The first step down returns to "55 3200", the second goes past the newest line to the
  // unfinished one.
  console::apply_keystroke(editor, named(KeyName::down), keys);
  console::apply_keystroke(editor, named(KeyName::down), keys);
  EXPECT_EQ(editor.line, "18");  // the line being typed, as it was
}

TEST(LineEditor, HistoryIsBounded) {
  console::PromptHistory history{prompt, {}};
  // Neighbouring numbers differ, so none is dropped as a repeat. The count has to be at least the
  // limit: were kept raised above 300, this loop would have to grow with it.
  for (int i = 0; i < 300; ++i) console::remember_line(history, std::to_string(i));
  EXPECT_EQ(history.lines.size(), console::PromptHistory::kept);
  // The newest line is at the back, so it is the oldest ones that make room.
  EXPECT_EQ(history.lines.back(), "299");
}

}  // namespace
