// SPDX-License-Identifier: MIT
// The line editor on its own: keystrokes in, the line and the cursor out;
// and the bytes that draw the row, played on a model of one terminal row.

#include "console/terminal/line_editor.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "console/text/display_width.hpp"
#include "console/text/grapheme.hpp"
#include "console/text/utf8.hpp"

namespace {

using console::Edit;
using console::EditStatus;
using console::KeyName;
using console::Keystroke;
using console::LineEditor;
using console::TypedSignal;

constexpr std::string_view prompt = "Weight: ";  // 8 columns
constexpr std::string_view long_prompt = "      Enter the weight of the bullet in grains: ";

Keystroke typed(std::string_view character) { return console::keystroke_of(character); }
Keystroke named(KeyName name) { return {name, {}}; }

// Keystrokes for a text, one character (UTF-8 or a single byte) each.
std::vector<Keystroke> text(std::string_view characters) {
  std::vector<Keystroke> keys;
  for (std::size_t at = 0; at < characters.size();) {
    const console::DecodedKeystroke decoded = console::decode_keystroke(characters.substr(at), false);
    keys.push_back(decoded.keystroke);
    at += decoded.length;
  }
  return keys;
}

std::vector<Keystroke> join(std::initializer_list<std::vector<Keystroke>> parts) {
  std::vector<Keystroke> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

console::SpecialKeys usual_keys() {
  console::SpecialKeys keys;
  keys.erase = '\x7f';
  keys.kill = '\x15';
  keys.word_erase = '\x17';
  keys.interrupt = '\x03';
  keys.quit = '\x1c';
  keys.suspend = '\x1a';
  keys.end_of_file = '\x04';
  return keys;
}

struct Editing {
  std::string name;
  std::vector<Keystroke> keys;
  std::string line;
  std::size_t cursor;
};

void PrintTo(const Editing& e, std::ostream* out) { *out << e.name; }

class EditsTheLine : public testing::TestWithParam<Editing> {};

TEST_P(EditsTheLine, ToTheExpectedLineAndCursor) {
  LineEditor editor;
  editor.prompt = prompt;
  const console::SpecialKeys keys = usual_keys();
  for (const Keystroke& key : GetParam().keys) {
    ASSERT_EQ(console::apply_keystroke(editor, key, keys).status, EditStatus::editing);
  }
  EXPECT_EQ(editor.line, GetParam().line);
  EXPECT_EQ(editor.cursor, GetParam().cursor);
}

const Keystroke left = named(KeyName::left);
const Keystroke right = named(KeyName::right);
const Keystroke home = named(KeyName::home);
const Keystroke end = named(KeyName::end);
const Keystroke paste_begin = named(KeyName::paste_begin);
const Keystroke paste_end = named(KeyName::paste_end);

// clang-format off
INSTANTIATE_TEST_SUITE_P(Keys, EditsTheLine, testing::Values(
    Editing{"typing", text("150 3000"), "150 3000", 8},
    // Words are runs without blanks: Alt-b and Ctrl-Left to the start of the
    // word before, Alt-f and Ctrl-Right to the end of the word after.
    Editing{"word_left", join({text("150 3000"), {named(KeyName::word_left)}, text("9")}), "150 93000", 5},
    Editing{"word_left_twice", join({text("150  3000"), {named(KeyName::word_left), named(KeyName::word_left)},
                                    text("9")}), "9150  3000", 1},
    Editing{"word_left_at_the_start_stays", join({text("15"), {home, named(KeyName::word_left)}}), "15", 0},
    Editing{"word_right", join({text("150 3000"), {home, named(KeyName::word_right)}, text("9")}), "1509 3000", 4},
    Editing{"word_right_over_blanks", join({text("150  3000"), {home, named(KeyName::word_right),
                                           named(KeyName::word_right)}}), "150  3000", 9},
    Editing{"word_right_over_a_cluster", join({text("e\xcc\x81" "e 5"), {home, named(KeyName::word_right)}}),
            "e\xcc\x81" "e 5", 4},
    Editing{"alt_d_the_word_after", join({text("150 3000"), {home, named(KeyName::alt_d)}}), " 3000", 0},
    Editing{"alt_d_over_blanks", join({text("150 3000 7"), {home, named(KeyName::word_right), named(KeyName::alt_d)}}),
            "150 7", 3},
    Editing{"alt_backspace_the_word_before", join({text("150 3000"), {named(KeyName::alt_backspace)}}), "150 ", 4},
    Editing{"ctrl_l_changes_nothing", text("15\x0c"), "15", 2},
    Editing{"tab_is_a_blank", text("150\t3000"), "150 3000", 8},
    Editing{"backspace", text("1599\x7f\x7f" "0"), "150", 3},
    Editing{"control_h", text("15x\b0"), "150", 3},
    Editing{"left_then_insert", join({text("50"), {left, left}, text("1")}), "150", 1},
    Editing{"right_at_end_stays", join({text("15"), {right}}), "15", 2},
    Editing{"home_and_end", join({text("50"), {home}, text("1"), {end}, text("0")}), "1500", 4},
    Editing{"control_a_and_e", text("50\x01" "1\x05" "0"), "1500", 4},
    Editing{"delete_at_cursor", join({text("1500"), {home, named(KeyName::delete_forward)}}), "500", 0},
    Editing{"delete_at_end_does_nothing", join({text("15"), {named(KeyName::delete_forward)}}), "15", 2},
    Editing{"control_d_deletes_on_a_line", text("15x\x02\x04" "0"), "150", 3},
    Editing{"kill_clears", text("999\x15" "3000"), "3000", 4},
    Editing{"word_erase", text("150 3000\x17" "2700"), "150 2700", 8},
    Editing{"word_erase_skips_blanks", text("150 3000  \x17"), "150 ", 4},
    Editing{"control_k", join({text("150 3000"), {home}, text("\x06\x06\x06\x0b")}), "150", 3},
    Editing{"control_l_ignored", text("15\x0c" "0"), "150", 3},
    Editing{"escape_ignored", join({text("15"), {named(KeyName::escape)}, text("0")}), "150", 3},
    Editing{"function_keys_ignored", join({text("15"), {named(KeyName::other)}, text("0")}), "150", 3},
    Editing{"other_controls_ignored", text("1\x07" "5\x10" "0"), "150", 3},
    Editing{"bytes_outside_utf8_ignored", text("1\xff" "5\xc3" "0"), "150", 3},
    Editing{"utf8_is_one_cluster", join({text("a\xc3\xa9"), {left}, text("\x7f")}), "\xc3\xa9", 0},
    Editing{"backspace_on_utf8", text("\xe2\x82\xac\x7f" "5"), "5", 1},
    Editing{"backspace_on_a_4_byte_character", text("1\xf0\x9f\x8e\xaf\x7f" "5"), "15", 2},
    Editing{"left_over_a_4_byte_character", join({text("1\xf0\x9f\x8e\xaf"), {left}, text("5")}), "15\xf0\x9f\x8e\xaf", 2},
    // e with a combining acute accent: one cluster for the cursor and the deletions.
    Editing{"left_over_combining", join({text("1e\xcc\x81"), {left}, text("5")}), "15e\xcc\x81", 2},
    Editing{"backspace_over_combining", text("1e\xcc\x81\x7f"), "1", 1},
    Editing{"delete_over_combining", join({text("e\xcc\x81" "1"), {home, named(KeyName::delete_forward)}}), "1", 0},
    Editing{"right_over_combining", join({text("e\xcc\x81" "1"), {home, right}, text("5")}), "e\xcc\x81" "51", 4},
    // 漢字, Left, x, End, 5, 6
    Editing{"wide_characters", join({text("\xe6\xbc\xa2\xe5\xad\x97"), {left}, text("x"), {end}, text("56")}),
            "\xe6\xbc\xa2x\xe5\xad\x97" "56", 9},
    // Between the markers of a paste the keys are text: VT and FF are blanks, other controls dropped.
    Editing{"pasted_blanks", join({{paste_begin}, text("1\t25\v45\f3\x15\x7f\x03"), {paste_end}}), "1 25 45 3", 9},
    Editing{"pasted_keys_are_not_edits", join({text("9"), {paste_begin, left, home}, text("\x01\x17" "8"), {paste_end}}),
            "98", 2},
    Editing{"after_the_paste_control_k_kills", join({{paste_begin}, text("15"), {paste_end}, {left}, text("\x0b")}),
            "1", 1}));
// clang-format on

// Every key, named once, and the edit it names outside a paste and within one.
struct KeyEdit {
  KeyName key;
  Edit edit;
  Edit pasted;
};

void PrintTo(const KeyEdit& e, std::ostream* out) { *out << static_cast<int>(e.key); }

// clang-format off
const KeyEdit every_key[] = {
    {KeyName::character, Edit::insert, Edit::insert},
    {KeyName::enter, Edit::enter, Edit::enter},
    {KeyName::tab, Edit::insert_blank, Edit::insert_blank},
    {KeyName::backspace, Edit::delete_backward, Edit::none},
    {KeyName::ctrl_a, Edit::move_home, Edit::none},
    {KeyName::ctrl_b, Edit::move_left, Edit::none},
    {KeyName::ctrl_c, Edit::none, Edit::none},  // a signal key as the terminal's interrupt character only
    {KeyName::ctrl_d, Edit::end_or_delete, Edit::none},
    {KeyName::ctrl_e, Edit::move_end, Edit::none},
    {KeyName::ctrl_f, Edit::move_right, Edit::none},
    {KeyName::ctrl_k, Edit::kill_to_end, Edit::insert_blank},
    {KeyName::ctrl_l, Edit::redraw, Edit::insert_blank},
    {KeyName::ctrl_u, Edit::kill_line, Edit::none},
    {KeyName::ctrl_w, Edit::erase_word, Edit::none},
    {KeyName::ctrl_backslash, Edit::none, Edit::none},
    {KeyName::ctrl_z, Edit::none, Edit::none},
    {KeyName::escape, Edit::none, Edit::none},
    {KeyName::up, Edit::history_older, Edit::none},
    {KeyName::down, Edit::history_newer, Edit::none},
    {KeyName::left, Edit::move_left, Edit::none},
    {KeyName::right, Edit::move_right, Edit::none},
    {KeyName::home, Edit::move_home, Edit::none},
    {KeyName::end, Edit::move_end, Edit::none},
    {KeyName::delete_forward, Edit::delete_forward, Edit::none},
    {KeyName::word_left, Edit::move_word_left, Edit::none},
    {KeyName::word_right, Edit::move_word_right, Edit::none},
    {KeyName::alt_d, Edit::delete_word_forward, Edit::none},
    {KeyName::alt_backspace, Edit::erase_word, Edit::none},
    {KeyName::paste_begin, Edit::begin_paste, Edit::none},
    {KeyName::paste_end, Edit::end_paste, Edit::end_paste},
    {KeyName::cursor_report, Edit::none, Edit::none},
    {KeyName::other, Edit::none, Edit::none},
};
// clang-format on

class KeyMapping : public testing::TestWithParam<KeyEdit> {};

TEST_P(KeyMapping, NamesItsEdit) {
  const console::SpecialKeys none;  // the terminal's own characters aside
  EXPECT_EQ(console::edit_of(named(GetParam().key), none, false), GetParam().edit);
  EXPECT_EQ(console::edit_of(named(GetParam().key), none, true), GetParam().pasted);
}

INSTANTIATE_TEST_SUITE_P(EveryKey, KeyMapping, testing::ValuesIn(every_key));

TEST(KeyMapping, TheTableHasEveryKeyOnce) {
  ASSERT_EQ(std::size(every_key), static_cast<std::size_t>(KeyName::other) + 1);
  for (std::size_t i = 0; i < std::size(every_key); ++i) EXPECT_EQ(static_cast<std::size_t>(every_key[i].key), i);
}

// A terminal whose settings give other characters: they name their edit
// before the key they are, except within a paste, where they are text.
TEST(KeyMapping, TakesTheTerminalsOwnSpecialCharacters) {
  console::SpecialKeys keys;
  keys.erase = '#';
  keys.kill = '@';
  keys.word_erase = '\x12';
  keys.interrupt = '\x18';
  keys.quit = '\x14';
  keys.suspend = '\x19';
  keys.end_of_file = '\x0b';
  EXPECT_EQ(console::edit_of(typed("#"), keys, false), Edit::delete_backward);
  EXPECT_EQ(console::edit_of(typed("@"), keys, false), Edit::kill_line);
  EXPECT_EQ(console::edit_of(typed("\x12"), keys, false), Edit::erase_word);
  EXPECT_EQ(console::edit_of(typed("\x18"), keys, false), Edit::raise_interrupt);
  EXPECT_EQ(console::edit_of(typed("\x14"), keys, false), Edit::raise_quit);
  EXPECT_EQ(console::edit_of(typed("\x19"), keys, false), Edit::raise_suspend);
  EXPECT_EQ(console::edit_of(typed("\x0b"), keys, false), Edit::end_or_delete);
  EXPECT_EQ(console::edit_of(typed("#"), keys, true), Edit::insert);
  EXPECT_EQ(console::edit_of(typed("\x18"), keys, true), Edit::none);
  // The usual characters, changed away (stty intr ^X), are no signal keys.
  EXPECT_EQ(console::edit_of(typed("\x03"), keys, false), Edit::none);
  EXPECT_EQ(console::edit_of(typed("\x1a"), keys, false), Edit::none);

  LineEditor editor;
  for (const Keystroke& key : text("99@15x#0")) console::apply_keystroke(editor, key, keys);
  EXPECT_EQ(editor.line, "150");
}

TEST(LineEditor, EndsOnEnterAndOnControlDOfAnEmptyLine) {
  LineEditor editor;
  const console::SpecialKeys keys;
  EXPECT_EQ(console::apply_keystroke(editor, typed("\x04"), keys).status, EditStatus::end_of_input);
  EXPECT_EQ(console::apply_keystroke(editor, typed("\r"), keys).status, EditStatus::entered);
  EXPECT_EQ(console::apply_keystroke(editor, typed("\n"), keys).status, EditStatus::entered);
  console::apply_keystroke(editor, typed("1"), keys);
  EXPECT_EQ(console::apply_keystroke(editor, typed("\x04"), keys).status, EditStatus::editing);
}

// The terminal's usual signal characters raise their signals; with the
// signal keys off (stty -isig: none in the settings) they are ignored.
TEST(LineEditor, RaisesTheSignalOfItsKey) {
  LineEditor editor;
  console::SpecialKeys keys;
  keys.interrupt = '\x03';
  keys.quit = '\x1c';
  keys.suspend = '\x1a';
  const struct {
    const char* key;
    TypedSignal signal;
  } cases[] = {{"\x03", TypedSignal::interrupt}, {"\x1c", TypedSignal::quit}, {"\x1a", TypedSignal::suspend}};
  for (const auto& c : cases) {
    const console::EditOutcome outcome = console::apply_keystroke(editor, typed(c.key), keys);
    EXPECT_EQ(outcome.status, EditStatus::signal) << c.key[0];
    EXPECT_EQ(outcome.signal, c.signal) << c.key[0];
    EXPECT_EQ(console::apply_keystroke(editor, typed(c.key), {}).status, EditStatus::editing) << c.key[0];
  }
  EXPECT_EQ(editor.line, "");
}

struct PasteCase {
  std::string pasted;
  std::string line;
  bool entered;  // an Enter in the paste entered the line there
};

void PrintTo(const PasteCase& c, std::ostream* out) { *out << testing::PrintToString(c.pasted); }

class PastedText : public testing::TestWithParam<PasteCase> {};

// The bytes of a paste, decoded as the terminal's are, between the markers.
TEST_P(PastedText, GoesInAtTheCursorAsText) {
  LineEditor editor;
  editor.line = "[]";
  editor.cursor = 1;
  const console::SpecialKeys keys = usual_keys();
  bool entered = false;
  for (const Keystroke& key : join({{paste_begin}, text(GetParam().pasted), {paste_end}})) {
    const console::EditStatus status = console::apply_keystroke(editor, key, keys).status;
    if (status == EditStatus::entered) {
      entered = true;
      break;
    }
    ASSERT_EQ(status, EditStatus::editing);
  }
  EXPECT_EQ(editor.line, GetParam().line);
  EXPECT_EQ(entered, GetParam().entered);
  if (!entered) {
    EXPECT_EQ(editor.cursor, GetParam().line.size() - 1);
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, PastedText, testing::Values(
    PasteCase{"150 3000", "[150 3000]", false},
    PasteCase{"1\t25\v45\f6", "[1 25 45 6]", false},
    PasteCase{"1\x01" "2\x1b\x7f" "3\x15\x03", "[123]", false},              // controls dropped, no signal
    PasteCase{"\xe6\xbc\xa2\xff\xc3" "5", "[\xe6\xbc\xa2" "5]", false},  // bytes outside UTF-8 dropped
    PasteCase{"15\r\n30", "[15]", true},                                   // Enter ends the line there
    PasteCase{"", "[]", false}));
// clang-format on

// --- The row as the terminal shows it.

// One row of a terminal `width` columns wide, played from the bytes drawn:
// CR, ESC [ K, ESC [ n C and UTF-8 characters of display width 0, 1 or 2,
// an emoji presentation selector widening the narrow character before it;
// the clusters in cluster_widths take the columns this terminal draws them in.
struct Row {
  explicit Row(int columns) : width(static_cast<std::size_t>(columns)), cells(width) {}

  void play(std::string_view bytes) {
    for (std::size_t at = 0; at < bytes.size();) {
      if (bytes[at] == '\r') {
        column = 0;
        ++at;
      } else if (bytes.substr(at, 3) == "\x1b[K" || bytes.substr(at, 3) == "\x1b[J") {
        for (std::size_t c = column; c < width; ++c) cells[c].clear();
        text_end = std::min(text_end, column);
        at += 3;
      } else if (bytes.substr(at, 2) == "\x1b[") {
        // Cursor right, or up (to rows of the same line that a wrap made: one row here).
        const std::size_t final_byte = bytes.find_first_not_of("0123456789", at + 2);
        ASSERT_NE(final_byte, std::string_view::npos) << "a sequence cut short";
        ASSERT_TRUE(bytes[final_byte] == 'C' || bytes[final_byte] == 'A') << "an unknown sequence";
        const std::size_t count = std::stoul(std::string(bytes.substr(at + 2, final_byte - at - 2)));
        if (bytes[final_byte] == 'C') column = std::min(width - 1, column + count);
        at = final_byte + 1;
      } else if (const auto drawn =
                     cluster_widths.find(std::string(bytes.substr(at, console::cluster_end(bytes, at) - at)));
                 drawn != cluster_widths.end()) {
        put(drawn->first, drawn->second);
        at += drawn->first.size();
      } else {
        const std::size_t length = console::utf8_character_length(bytes.substr(at));
        ASSERT_GT(length, 0U) << "a byte outside UTF-8 drawn";
        const std::string_view character = bytes.substr(at, length);
        ASSERT_TRUE(console::is_printable_character(character)) << "a control character drawn";
        put(character, console::character_columns(console::code_point_of(character)));
        at += length;
      }
    }
  }

  void put(std::string_view character, int columns) {
    if (columns == 0) {
      if (column == 0) return;
      // U+FE0F after a narrow character makes it an emoji two columns wide.
      if (console::code_point_of(character) == 0xFE0F && console::text_columns(cells[column - 1]) == 1) {
        cells[column - 1] += character;
        if (column + 1 >= width) reached_last_column = true;
        if (column < width) cells[column] = "";
        ++column;
        return;
      }
      cells[column - 1] += character;
      return;
    }
    // A character in the last column leaves the terminal about to wrap.
    if (column + static_cast<std::size_t>(columns) >= width) reached_last_column = true;
    if (column + static_cast<std::size_t>(columns) > width) return;
    cells[column] = character;
    for (int half = 1; half < columns; ++half)
      cells[column + static_cast<std::size_t>(half)] = "";  // the rest of a wide one
    column += static_cast<std::size_t>(columns);
    text_end = std::max(text_end, column);
  }

  // What the row shows, without the blanks at its end.
  std::string shown() const {
    std::string all;
    for (const std::string& cell : cells) all += cell.empty() ? std::string() : cell;
    return all;
  }

  std::size_t width;
  std::vector<std::string> cells;
  std::size_t column = 0;
  std::size_t text_end = 0;  // the column after the last character drawn
  bool reached_last_column = false;
  std::map<std::string, int> cluster_widths;
};

// An editor at a prompt already on the screen, its row drawn after every batch.
struct Screen {
  Screen(std::string_view prompt_text, int width) : row(width) {
    editor.prompt = prompt_text;
    editor.width = width;
    row.play("\r");
    std::string shown_prompt(prompt_text);
    if (console::text_columns(prompt_text) < static_cast<std::size_t>(width)) {
      row.play(shown_prompt);
      console::note_prompt_shown(editor);
    }
  }

  void keys(const std::vector<Keystroke>& batch) {
    for (const Keystroke& key : batch) console::apply_keystroke(editor, key, console::SpecialKeys{});
    draw();
  }

  // Each keystroke on its own, drawn after it.
  void type(const std::vector<Keystroke>& keystrokes) {
    for (const Keystroke& key : keystrokes) keys({key});
  }

  void draw() {
    std::string bytes;
    console::draw_row(editor, bytes);
    drawn += bytes;
    row.play(bytes);
  }

  // What a whole redraw shows of the same line on a fresh row.
  Row redrawn() {
    LineEditor copy = editor;
    std::string bytes;
    console::redraw_row(copy, bytes);
    Row fresh(editor.width);
    fresh.cluster_widths = row.cluster_widths;
    fresh.play(bytes);
    return fresh;
  }

  LineEditor editor;
  Row row;
  std::string drawn;
};

TEST(DrawRow, EchoesTypingAtTheEndAsItIsAndRedrawsOtherwise) {
  Screen screen(prompt, 80);
  screen.type(text("15"));
  EXPECT_EQ(screen.drawn, "15");
  screen.drawn.clear();
  screen.type({left});
  // Back to the start, the prompt and the line, erase the rest, then the
  // cursor to its column: 8 of the prompt and 1 of the line.
  EXPECT_EQ(screen.drawn, "\rWeight: 15\x1b[K\r\x1b[9C");
}

TEST(DrawRow, DrawsABatchOnce) {
  Screen screen(prompt, 80);
  screen.keys(text("150 3000"));
  EXPECT_EQ(screen.drawn, "150 3000");
  screen.drawn.clear();
  screen.keys(join({text("\x7f\x7f\x7f\x7f"), text("2700")}));
  EXPECT_EQ(screen.drawn, "\rWeight: 150 2700\x1b[K\r\x1b[16C");
}

TEST(DrawRow, ScrollsALongLineSidewaysWithinTheRow) {
  Screen screen(prompt, 20);  // 8 for the prompt, 11 for the line, the last column free
  screen.keys(text("0123456789ABCDE"));
  screen.drawn.clear();
  std::string bytes;
  console::redraw_row(screen.editor, bytes);
  // The cursor at the end: the last 10 characters and the cursor after them.
  // A < marks the text hidden before, and takes a column of the line's.
  EXPECT_EQ(bytes, "\rWeight: <6789ABCDE\x1b[K\r\x1b[18C");
  screen.keys({home});
  EXPECT_EQ(screen.drawn, "\rWeight: 0123456789>\x1b[K\r\x1b[8C");
  // In the middle, both.
  screen.keys({right, right, right, right, right, right, right, right, right, right, right, right});
  EXPECT_EQ(screen.row.shown(), "Weight: <456789ABC>");
  EXPECT_EQ(screen.row.column, 17U);  // on the C
}

// Typed one key at a time to well past the row, at several widths: the fast
// echo and the redraws never put a character in the last column, and the row
// always shows what a whole redraw shows.
TEST(DrawRow, TypingNeverReachesTheLastColumn) {
  for (const int width : {10, 20, 40, 80}) {
    for (const std::string_view typing : {std::string_view("0123456789"), std::string_view("\xe6\xbc\xa2"),
                                          std::string_view("1\xe2\x98\xba\xef\xb8\x8f")}) {
      Screen screen(prompt, width);
      for (int i = 0; i < 12; ++i) {
        for (const Keystroke& key : text(typing)) {
          screen.type({key});
          ASSERT_FALSE(screen.row.reached_last_column) << width << " columns, after " << screen.editor.line;
          ASSERT_LE(screen.row.column, static_cast<std::size_t>(width) - 2) << width << " columns";
          ASSERT_EQ(screen.row.shown(), screen.redrawn().shown()) << width << " columns";
          ASSERT_EQ(screen.row.column, screen.redrawn().column) << width << " columns";
        }
      }
    }
  }
}

struct WideCase {
  int width;
  std::string shown;
  std::size_t column;
};

void PrintTo(const WideCase& c, std::ostream* out) { *out << c.width << " columns"; }

class WideAndCombining : public testing::TestWithParam<WideCase> {};

// 漢字, Left, x, End, 5, 6: each key drawn as it comes.
TEST_P(WideAndCombining, ShowWhatTheLineHolds) {
  Screen screen(prompt, GetParam().width);
  screen.type(join({text("\xe6\xbc\xa2\xe5\xad\x97"), {left}, text("x"), {end}, text("56")}));
  EXPECT_EQ(screen.editor.line,
            "\xe6\xbc\xa2x\xe5\xad\x97"
            "56");
  EXPECT_EQ(screen.row.shown(), GetParam().shown);
  EXPECT_EQ(screen.row.column, GetParam().column);
  EXPECT_FALSE(screen.row.reached_last_column);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Widths, WideAndCombining, testing::Values(
    // 10 columns: 9 usable, 5 of them for the line (one for the < of the
    // text hidden before), 4 for the prompt's end.
    WideCase{10, "ht: <56", 7},
    WideCase{20, "Weight: \xe6\xbc\xa2x\xe5\xad\x97" "56", 15},
    WideCase{40, "Weight: \xe6\xbc\xa2x\xe5\xad\x97" "56", 15},
    WideCase{80, "Weight: \xe6\xbc\xa2x\xe5\xad\x97" "56", 15}));
// clang-format on

TEST(DrawRow, CombiningMarksTakeNoColumn) {
  Screen screen(prompt, 20);
  screen.type(
      text("e\xcc\x81"
           "5"));
  EXPECT_EQ(screen.row.shown(),
            "Weight: e\xcc\x81"
            "5");
  EXPECT_EQ(screen.row.column, 10U);
  screen.type({left, left});
  EXPECT_EQ(screen.row.column, 8U);
}

// A prompt longer than the row: its end shows, then the line around the
// cursor, which is always in the row, whatever keys come.
TEST(DrawRow, ANarrowRowShowsThePromptsEndAndTheCursor) {
  std::mt19937 random(13);
  const std::vector<Keystroke> choices = join({text("15 \xe6\xbc\xa2"
                                                    "e\xcc\x81\x7f\x01\x05\x0b\x15\x17"),
                                               {left, right, home, end, named(KeyName::delete_forward)}});
  for (const int width : {10, 20, 40, 49, 80}) {
    Screen screen(long_prompt, width);
    for (int i = 0; i < 400; ++i) {
      std::vector<Keystroke> batch;
      for (std::size_t n = random() % 4 + 1; n > 0; --n) batch.push_back(choices[random() % choices.size()]);
      screen.keys(batch);
      ASSERT_FALSE(screen.row.reached_last_column) << width;
      const Row fresh = screen.redrawn();
      ASSERT_EQ(screen.row.shown(), fresh.shown()) << width;
      ASSERT_EQ(screen.row.column, fresh.column) << width;
      // The prompt's end is there, and the cursor after it.
      ASSERT_NE(screen.row.shown().find(": "), std::string::npos) << width << ": " << screen.row.shown();
      ASSERT_GE(screen.row.column, screen.row.shown().find(": ") + 2) << width;
      ASSERT_LE(screen.row.column, static_cast<std::size_t>(width) - 2) << width;
    }
  }
}

TEST(DrawRow, AFreshEditorDrawsThePromptWhereItIsNotShown) {
  LineEditor editor;
  editor.prompt = long_prompt;
  editor.width = 20;
  console::note_prompt_shown(editor);  // it does not fit: the row is drawn whole
  console::apply_keystroke(editor, typed("1"), {});
  std::string bytes;
  console::draw_row(editor, bytes);
  // The 48 columns of the prompt took three rows of 20: up two, then the row.
  EXPECT_EQ(bytes.substr(0, 5), "\x1b[2A\r");
  Row row(20);
  row.play(bytes);
  EXPECT_EQ(row.shown(), " grains: 1");
}

// At a new width the row is drawn on the cursor's row alone, whether the
// terminal reflowed the old row or cut it: nothing above it is erased.
TEST(RedrawRow, AtANewWidthStaysOnTheCursorsRow) {
  Screen screen(long_prompt, 80);
  screen.type(text("150"));  // the cursor at column 51
  for (const int width : {40, 15, 80}) {
    SCOPED_TRACE(width);
    std::string bytes;
    screen.editor.width = width;
    console::redraw_row(screen.editor, bytes);
    // No cursor up (ESC [ n A): the prompt has no capital A of its own.
    EXPECT_EQ(bytes.find('A'), std::string::npos) << testing::PrintToString(bytes);
    EXPECT_EQ(bytes.substr(0, 1), "\r");
    EXPECT_NE(bytes.find("\x1b[J"), std::string::npos);  // what was drawn after the cursor may be below
  }
  std::string bytes;
  console::redraw_row(screen.editor, bytes);  // the same width: the row alone
  EXPECT_EQ(bytes, "\r" + std::string(long_prompt) + "150\x1b[K\r\x1b[51C");
}

TEST(RedrawRow, AfterAStopStartsWhereTheCursorIs) {
  Screen screen(long_prompt, 80);
  screen.type(text("150"));
  console::forget_drawn_row(screen.editor);  // the shell wrote its lines meanwhile
  screen.editor.width = 20;
  std::string bytes;
  console::redraw_row(screen.editor, bytes);
  EXPECT_EQ(bytes.substr(0, 1), "\r");
}

TEST(DrawRow, ANewWidthRedrawsTheRowWhole) {
  Screen screen(prompt, 80);
  screen.type(text("150"));
  screen.editor.width = 10;
  screen.drawn.clear();
  screen.type(text("0"));
  // On the cursor's row, whatever the terminal made of the 11 columns drawn before.
  EXPECT_EQ(screen.drawn, "\rht: 1500\x1b[J\r\x1b[8C");
}

// A paste drawn once per batch of keystrokes costs at most 2 bytes of
// output a character, even in batches much smaller than a read.
TEST(DrawRow, APastedTextCostsAtMostTwoBytesACharacter) {
  constexpr std::size_t pasted = 50000;
  Screen screen(prompt, 80);
  screen.keys({paste_begin});
  const std::vector<Keystroke> digits = text("0123456789012345678901234567890123456789012345678901234567890123");
  std::size_t sent = 0;
  for (; sent < pasted; sent += digits.size()) screen.keys(digits);
  screen.keys({paste_end});
  EXPECT_EQ(screen.editor.line.size(), sent);
  EXPECT_LE(screen.drawn.size(), 2 * screen.editor.line.size());
  EXPECT_FALSE(screen.row.reached_last_column);
}

// --- History.

TEST(LineEditor, RecallsEarlierLinesOfThePrompt) {
  console::PromptHistory history{prompt, {}};
  console::remember_line(history, "150 3000");
  console::remember_line(history, "55 3200");
  console::remember_line(history, "55 3200");  // the newest again is not kept twice
  console::remember_line(history, "");
  ASSERT_EQ(history.lines.size(), 2U);

  LineEditor editor;
  editor.prompt = prompt;
  editor.history = &history;
  const console::SpecialKeys keys;
  for (const Keystroke& key : text("18")) console::apply_keystroke(editor, key, keys);
  console::apply_keystroke(editor, named(KeyName::up), keys);
  EXPECT_EQ(editor.line, "55 3200");
  console::apply_keystroke(editor, named(KeyName::up), keys);
  console::apply_keystroke(editor, named(KeyName::up), keys);  // nothing older
  EXPECT_EQ(editor.line, "150 3000");
  EXPECT_EQ(editor.cursor, 8U);
  console::apply_keystroke(editor, named(KeyName::down), keys);
  console::apply_keystroke(editor, named(KeyName::down), keys);
  EXPECT_EQ(editor.line, "18");  // the line being typed, as it was
}

TEST(LineEditor, HistoryIsBounded) {
  console::PromptHistory history{prompt, {}};
  for (int i = 0; i < 300; ++i) console::remember_line(history, std::to_string(i));
  EXPECT_EQ(history.lines.size(), console::PromptHistory::kept);
  EXPECT_EQ(history.lines.back(), "299");
}

}  // namespace

namespace {

// Clusters terminals draw in different widths: a thumb with a skin tone, a
// family joined with ZWJ, a flag.
const std::string thumb = "\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd";
const std::string family = "\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x91\xa7";
const std::string flag = "\xf0\x9f\x87\xba\xf0\x9f\x87\xb8";

std::string times(const std::string& text, int count) {
  std::string all;
  for (int i = 0; i < count; ++i) all += text;
  return all;
}

struct ClusterTerminal {
  std::string name;
  std::map<std::string, int> widths;
};

void PrintTo(const ClusterTerminal& c, std::ostream* out) { *out << c.name; }

const ClusterTerminal tmux_3_3{"tmux_3_3", {{thumb, 4}, {family, 2}, {flag, 2}}};
const ClusterTerminal xterm{"xterm", {{thumb, 2}, {family, 2}, {flag, 2}}};
const ClusterTerminal every_character_wide{"every_character_wide", {{thumb, 4}, {family, 6}, {flag, 4}}};

// The typing that wrapped the row: a long line of one cluster, Home, End,
// two Backspaces, each key drawn as it comes.
std::vector<std::vector<Keystroke>> typings() {
  return {join({text(times(thumb + " ", 9)), {home}, {end}, text("\x7f\x7f")}),
          join({text(times(family + " ", 5)), {home}, {end}, text("\x7f\x7f")}),
          join({text(times(flag, 3) + " 9"), {home}, {end}})};
}

class DoubtfulClusters : public testing::TestWithParam<ClusterTerminal> {};

// Told the terminal's widths, the editor draws as that terminal does: no
// row wraps, and after End the cursor stands right after the text.
TEST_P(DoubtfulClusters, AtTheWidthsTheTerminalTold) {
  console::ClusterWidths told;
  for (const auto& [cluster, columns] : GetParam().widths) told.learned.emplace(cluster, columns);
  for (const std::vector<Keystroke>& typing : typings()) {
    Screen screen(long_prompt, 80);
    screen.row.cluster_widths = GetParam().widths;
    screen.editor.widths = &told;
    for (const Keystroke& key : typing) {
      screen.type({key});
      ASSERT_FALSE(screen.row.reached_last_column) << screen.editor.line;
      ASSERT_EQ(screen.row.shown(), screen.redrawn().shown()) << screen.editor.line;
    }
    EXPECT_EQ(screen.row.column, screen.row.text_end) << screen.editor.line;
  }
}

// Not told, the editor counts each such cluster at its widest: whatever the
// terminal draws, the row still never wraps.
TEST_P(DoubtfulClusters, NotToldTheRowStillNeverWraps) {
  for (const std::vector<Keystroke>& typing : typings()) {
    Screen screen(long_prompt, 80);
    screen.row.cluster_widths = GetParam().widths;
    for (const Keystroke& key : typing) {
      screen.type({key});
      ASSERT_FALSE(screen.row.reached_last_column) << screen.editor.line;
      ASSERT_LE(screen.row.column, 78U) << screen.editor.line;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Terminals, DoubtfulClusters, testing::Values(tmux_3_3, xterm, every_character_wide),
                         [](const testing::TestParamInfo<ClusterTerminal>& c) { return c.param.name; });

TEST(LineEditor, LearnsEachDoubtfulClusterOnce) {
  console::ClusterWidths widths;
  LineEditor editor;
  editor.widths = &widths;
  for (const Keystroke& key : text(thumb + "1" + thumb + flag + "e\xcc\x81")) console::apply_keystroke(editor, key, {});
  EXPECT_EQ(console::clusters_to_learn(editor), (std::vector<std::string>{thumb, flag}));
  widths.learned.emplace(thumb, 4);
  EXPECT_EQ(console::clusters_to_learn(editor), (std::vector<std::string>{flag}));
  EXPECT_EQ(console::line_columns(editor, thumb + "1" + flag), 4U + 1U + 4U);  // the flag at its widest
  widths.terminal_answers = false;
  EXPECT_TRUE(console::clusters_to_learn(editor).empty());
}

// A window one column wide has no column the row may use: nothing of the
// line is drawn, so nothing wraps.
TEST(DrawRow, AOneColumnWindowIsOneColumnWide) {
  Screen screen(prompt, 1);
  screen.type(text("150"));
  EXPECT_FALSE(screen.row.reached_last_column);
  EXPECT_EQ(screen.row.shown(), "");
  EXPECT_EQ(screen.row.column, 0U);
  EXPECT_EQ(screen.editor.line, "150");
}

}  // namespace
