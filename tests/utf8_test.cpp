// SPDX-License-Identifier: MIT
#include "console/utf8.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks the console's text helpers with byte strings written out as escapes, so the expected
// results do not depend on this file's encoding. A table of typed texts goes through
// `quote_typed_text` and must come back quoted, with bytes that would not show turned into
// escapes. The later tests check the length and printability of a single character, then UTF-16
// input fed in one unit at a time.
struct QuoteCase {
  std::string typed;
  std::string quoted;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. The quoted form
// is used because the typed one may hold control characters.
void PrintTo(const QuoteCase& c, std::ostream* out) { *out << c.quoted; }

class QuoteTypedText : public testing::TestWithParam<QuoteCase> {};

// The limit of 10 counts typed characters, neither bytes nor output: eleven two-byte characters
// keep ten (20 bytes) before the dots, while "1", a zero-width space and "5" grow to 14 output
// characters and are not shortened.
TEST_P(QuoteTypedText, EscapesWhatDoesNotShow) {
  EXPECT_EQ(console::quote_typed_text(GetParam().typed, 10), GetParam().quoted);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, QuoteTypedText, testing::Values(
    QuoteCase{"abc", "\"abc\""},
    QuoteCase{"", "\"\""},
    QuoteCase{"1,5", "\"1,5\""},
    QuoteCase{"say \"x\"", "\"say \\\"x\\\"\""},
    QuoteCase{"a\\b", "\"a\\\\b\""},
    QuoteCase{"\t\r\n", "\"\\t\\r\\n\""},
    QuoteCase{"\x1b[A", "\"\\x1b[A\""},
    QuoteCase{std::string("a\0b", 3), "\"a\\x00b\""},
    QuoteCase{"\x7f", "\"\\x7f\""},
    QuoteCase{"caf\xc3\xa9", "\"caf\xc3\xa9\""},                   // é shows as it is
    QuoteCase{"\xe2\x82\xac" "5", "\"\xe2\x82\xac" "5\""},          // €5
    QuoteCase{"\xc2\x85", "\"\\xc2\\x85\""},                       // a C1 control
    QuoteCase{"\xe9t\xe9", "\"\\xe9t\\xe9\""},                      // Latin-1, not UTF-8
    QuoteCase{"\xc0\xaf", "\"\\xc0\\xaf\""},                       // overlong
    QuoteCase{"\xed\xa0\x80", "\"\\xed\\xa0\\x80\""},              // a surrogate
    QuoteCase{"\xe2\x82", "\"\\xe2\\x82\""},                       // cut short
    // Invisible and format characters would hide what was typed.
    QuoteCase{"3\xc2\xa0" "000", "\"3\\xc2\\xa0" "000\""},           // no-break space
    QuoteCase{"1\xc2\xad" "5", "\"1\\xc2\\xad" "5\""},               // soft hyphen
    QuoteCase{"1\xe2\x80\x8b" "5", "\"1\\xe2\\x80\\x8b" "5\""},     // zero-width space
    QuoteCase{"\xe2\x80\xae" "051", "\"\\xe2\\x80\\xae" "051\""},   // right-to-left override
    QuoteCase{"\xe2\x81\xa6" "1", "\"\\xe2\\x81\\xa6" "1\""},       // left-to-right isolate
    QuoteCase{"\xef\xbb\xbf" "1", "\"\\xef\\xbb\\xbf" "1\""},       // byte-order mark
    // Long text is shortened after whole characters.
    QuoteCase{"0123456789abc", "\"0123456789\"..."},
    QuoteCase{"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9",
              "\"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\"..."}));
// clang-format on

TEST(Utf8, CharacterLengths) {
  EXPECT_EQ(console::utf8_character_length("y"), 1U);
  // The trailing x is not counted: only the first character is measured.
  EXPECT_EQ(console::utf8_character_length("\xc3\xa9x"), 2U);
  EXPECT_EQ(console::utf8_character_length("\xe2\x82\xac"), 3U);
  EXPECT_EQ(console::utf8_character_length("\xf0\x9f\x8e\xaf"), 4U);
  // The bits decode to 0x110000, one past the last code point, although the lead and continuation
  // bytes are well formed.
  EXPECT_EQ(console::utf8_character_length("\xf4\x90\x80\x80"), 0U);  // beyond U+10FFFF
  // A continuation byte cannot start a character. Zero also answers empty text, so a loop that
  // advances by this length must handle it.
  EXPECT_EQ(console::utf8_character_length("\x80"), 0U);
  EXPECT_EQ(console::utf8_character_length(""), 0U);
}

TEST(Utf8, PrintableCharacters) {
  EXPECT_TRUE(console::is_printable_character("y"));
  EXPECT_TRUE(console::is_printable_character(" "));
  EXPECT_TRUE(console::is_printable_character("\xc3\xa9"));
  EXPECT_FALSE(console::is_printable_character("\r"));
  EXPECT_FALSE(console::is_printable_character("\x03"));
  EXPECT_FALSE(console::is_printable_character("\x7f"));
  // U+009B is valid two-byte UTF-8 but a C1 control, so being well formed is not enough.
  EXPECT_FALSE(console::is_printable_character("\xc2\x9b"));
  EXPECT_FALSE(console::is_printable_character("\xe9"));
  EXPECT_FALSE(console::is_printable_character(""));
}

// UTF-16 from the Windows console, a code unit at a time.
TEST(Utf16, BecomesUtf8WithSurrogatePairsJoined) {
  struct Case {
    std::u16string units;
    std::string bytes;
  };
  for (const Case& c : {Case{u"150", "150"}, Case{u"\u00e9", "\xc3\xa9"}, Case{u"\u20ac", "\xe2\x82\xac"},
                        Case{u"\U0001F600", "\xf0\x9f\x98\x80"},           // a pair
                        Case{std::u16string(1, u'\xDC00'), "\xef\xbf\xbd"},  // a low half alone
                        Case{std::u16string{u'\xD83D', u'1'}, "\xef\xbf\xbd" "1"}}) {
    SCOPED_TRACE(c.bytes);
    std::string bytes;
    // Carries a high half from one call to the next, so it must outlive the loop and start at
    // zero. For U+1F600 the units are D83D and DE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    char16_t high = 0;
    for (const char16_t unit : c.units) console::append_utf16(bytes, unit, high);
    EXPECT_EQ(bytes, c.bytes);
  }
}

}  // namespace
