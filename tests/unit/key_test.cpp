// SPDX-License-Identifier: MIT
// Cutting terminal bytes into keystrokes: each takes exactly its own bytes.

#include "console/terminal/key.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using console::KeyName;

// Checks how raw terminal input is cut into single keystrokes. Each row of the first table goes
// through decode_keystroke, which returns a keystroke and the number of bytes it used, and both
// are compared with the row. The second table skips the cutting and hands single bytes to
// keystroke_of, to pin the name each byte gets. A last test gives the decoder a sequence with no
// end and fixes how much of it one call takes.
struct DecodeCase {
  std::string bytes;
  // Decides what an unfinished sequence means: a lone \x1b waits with length 0 when this is true,
  // and is the Escape key with length 1 when it is false.
  bool more_may_follow;
  KeyName name;
  // Control and undecodable bytes keep their byte here, such as \x03 or \xc3, while keys sent as
  // escape sequences, such as the arrows, have an empty text.
  std::string character;  // for KeyName::character
  // Counted in bytes, not characters: \xc3\xa9z gives 2, and \x1b[A150 gives 3, which leaves 150
  // for the next call.
  std::size_t length;     // 0: waits for more
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DecodeCase. PrintToString escapes the control bytes, which keeps a failure message from moving
// the cursor of the terminal that shows it.
void PrintTo(const DecodeCase& c, std::ostream* out) { *out << testing::PrintToString(c.bytes); }

class DecodeKeystroke : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeKeystroke, TakesExactlyOneKeystroke) {
  const DecodeCase& expected = GetParam();
  const console::DecodedKeystroke decoded = console::decode_keystroke(expected.bytes, expected.more_may_follow);
  EXPECT_EQ(decoded.length, expected.length);
  // With length 0 there is no keystroke yet, so the name and text in such a row carry no meaning
  // and go uncompared.
  if (expected.length == 0) return;
  EXPECT_EQ(decoded.keystroke.name, expected.name);
  EXPECT_EQ(decoded.keystroke.key.text(), expected.character);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, DecodeKeystroke, testing::Values(
    DecodeCase{"y150", true, KeyName::character, "y", 1},
    DecodeCase{"\r", true, KeyName::enter, "\r", 1},
    DecodeCase{"\x03", true, KeyName::ctrl_c, "\x03", 1},
    DecodeCase{"\xc3\xa9z", true, KeyName::character, "\xc3\xa9", 2},
    DecodeCase{"\xc3", true, KeyName::other, "", 0},           // the rest may come
    DecodeCase{"\xc3", false, KeyName::other, "\xc3", 1},  // it did not
    DecodeCase{"\xc3" "1", true, KeyName::other, "\xc3", 1},  // the 1 stays
    DecodeCase{"\xff" "1", true, KeyName::other, "\xff", 1},
    DecodeCase{"\x1b", true, KeyName::other, "", 0},
    DecodeCase{"\x1b", false, KeyName::escape, "\x1b", 1},  // Escape
    DecodeCase{"\x1b\x1b[A", true, KeyName::escape, "\x1b", 1},
    DecodeCase{"\x1b[A150", true, KeyName::up, "", 3},
    DecodeCase{"\x1b[B", true, KeyName::down, "", 3},
    DecodeCase{"\x1b[C", true, KeyName::right, "", 3},
    DecodeCase{"\x1b[D", true, KeyName::left, "", 3},
    DecodeCase{"\x1b[12;47R1", true, KeyName::cursor_report, "", 8},  // the answer to ESC [ 6 n
    DecodeCase{"\x1b[1;5D", true, KeyName::word_left, "", 6},   // Ctrl-Left
    DecodeCase{"\x1b[1;5C", true, KeyName::word_right, "", 6},  // Ctrl-Right
    DecodeCase{"\x1b[1;3D", true, KeyName::word_left, "", 6},   // Alt-Left
    DecodeCase{"\x1b[1;3C", true, KeyName::word_right, "", 6},  // Alt-Right
    DecodeCase{"\x1b[1;2D", true, KeyName::left, "", 6},        // Shift-Left: an arrow
    DecodeCase{"\x1b" "b1", true, KeyName::word_left, "", 2},    // Alt-b
    DecodeCase{"\x1b" "f", true, KeyName::word_right, "", 2},    // Alt-f
    DecodeCase{"\x1b" "d", true, KeyName::alt_d, "", 2},
    DecodeCase{"\x1b\x7f", true, KeyName::alt_backspace, "", 2},
    DecodeCase{"\x1b\b", true, KeyName::alt_backspace, "", 2},
    DecodeCase{"\x1b" "x", true, KeyName::other, "", 2},         // Alt-x: no edit
    DecodeCase{"\x1b[H", true, KeyName::home, "", 3},
    DecodeCase{"\x1b[1~", true, KeyName::home, "", 4},
    DecodeCase{"\x1b[7~", true, KeyName::home, "", 4},
    DecodeCase{"\x1b[F", true, KeyName::end, "", 3},
    DecodeCase{"\x1b[4~", true, KeyName::end, "", 4},
    DecodeCase{"\x1b[3~", true, KeyName::delete_forward, "", 4},
    DecodeCase{"\x1b[15~1", true, KeyName::other, "", 5},
    DecodeCase{"\x1b[5~", true, KeyName::other, "", 4},  // Page Up
    DecodeCase{"\x1b[200~150", true, KeyName::paste_begin, "", 6},
    DecodeCase{"\x1b[201~\r", true, KeyName::paste_end, "", 6},
    DecodeCase{"\x1b[20", true, KeyName::other, "", 0},
    DecodeCase{"\x1b[202~", true, KeyName::other, "", 6},
    DecodeCase{"\n", true, KeyName::enter, "\n", 1},
    DecodeCase{"\r\n", true, KeyName::enter, "\r", 1},  // the LF is the caller's to join
    DecodeCase{"\x1b[1", true, KeyName::other, "", 0},
    DecodeCase{"\x1b[1", false, KeyName::other, "", 3},
    DecodeCase{"\x1b[1\r", true, KeyName::other, "", 3},  // broken off: the CR stays
    DecodeCase{"\x1bOA", true, KeyName::up, "", 3},
    DecodeCase{"\x1bOH", true, KeyName::home, "", 3},
    DecodeCase{"\x1bOP", true, KeyName::other, "", 3},  // F1
    DecodeCase{"\x1bO", true, KeyName::other, "", 0},
    DecodeCase{"\x1bx1", true, KeyName::other, "", 2},  // Alt-x
    DecodeCase{"\x1b\xc3\xa9", true, KeyName::other, "", 3}));
// clang-format on

struct ControlCase {
  char byte;
  KeyName name;
};

// As a number, since a raw NUL or ESC would not be readable: '\x1b' prints as 27.
void PrintTo(const ControlCase& c, std::ostream* out) { *out << static_cast<int>(c.byte); }

class ControlKeys : public testing::TestWithParam<ControlCase> {};

// Each control character is named once, and keeps its byte.
TEST_P(ControlKeys, AreNamed) {
  // The count of 1 matters for '\0': a string built from a C string would end before it and be
  // empty.
  const console::Keystroke keystroke = console::keystroke_of(std::string(1, GetParam().byte));
  EXPECT_EQ(keystroke.name, GetParam().name);
  EXPECT_EQ(keystroke.key.text(), std::string(1, GetParam().byte));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, ControlKeys, testing::Values(
    ControlCase{'\r', KeyName::enter}, ControlCase{'\n', KeyName::enter},
    ControlCase{'\t', KeyName::tab},
    ControlCase{'\x7f', KeyName::backspace}, ControlCase{'\b', KeyName::backspace},
    ControlCase{'\x01', KeyName::ctrl_a}, ControlCase{'\x02', KeyName::ctrl_b}, ControlCase{'\x03', KeyName::ctrl_c},
    ControlCase{'\x04', KeyName::ctrl_d}, ControlCase{'\x05', KeyName::ctrl_e}, ControlCase{'\x06', KeyName::ctrl_f},
    ControlCase{'\x0b', KeyName::ctrl_k}, ControlCase{'\x0c', KeyName::ctrl_l}, ControlCase{'\x15', KeyName::ctrl_u},
    ControlCase{'\x17', KeyName::ctrl_w}, ControlCase{'\x1c', KeyName::ctrl_backslash},
    ControlCase{'\x1a', KeyName::ctrl_z}, ControlCase{'\x1b', KeyName::escape},
    ControlCase{'\0', KeyName::other}, ControlCase{'\x07', KeyName::other}, ControlCase{'\x10', KeyName::other},
    ControlCase{'\x1f', KeyName::other}, ControlCase{' ', KeyName::character}, ControlCase{'~', KeyName::character}));
// clang-format on

TEST(DecodeKeystroke, AnOverlongCsiIsTakenInPieces) {
  // 102 bytes in all, with parameter digits but no final byte, so the sequence stays unfinished.
  const std::string garbage = "\x1b[" + std::string(100, '1');
  // More input is promised, yet the result is 32 and not the 0 that \x1b[20 gets, so an endless
  // sequence cannot hold up the input. The other 70 bytes are left for later calls.
  EXPECT_EQ(console::decode_keystroke(garbage, true).length, 32U);
}

}  // namespace
