// SPDX-License-Identifier: MIT
#include "console/text/utf8.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

struct QuoteCase {
  std::string typed;
  std::string quoted;
};

void PrintTo(const QuoteCase& c, std::ostream* out) { *out << c.quoted; }

class QuoteTypedText : public testing::TestWithParam<QuoteCase> {};

TEST_P(QuoteTypedText, EscapesWhatDoesNotShow) {
  EXPECT_EQ(console::quote_typed_text(GetParam().typed, 40), GetParam().quoted);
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
    QuoteCase{"\xc2\x85", "\"\\u{85}\""},                           // a C1 control
    QuoteCase{"\xe9t\xe9", "\"\\xe9t\\xe9\""},                      // Latin-1, not UTF-8
    QuoteCase{"\xc0\xaf", "\"\\xc0\\xaf\""},                       // overlong
    QuoteCase{"\xed\xa0\x80", "\"\\xed\\xa0\\x80\""},              // a surrogate
    QuoteCase{"\xe2\x82", "\"\\xe2\\x82\""},                       // cut short
    // Invisible and format characters would hide what was typed.
    QuoteCase{"3\xc2\xa0" "000", "\"3\\u{A0}000\""},                 // no-break space
    QuoteCase{"1\xc2\xad" "5", "\"1\\u{AD}5\""},                     // soft hyphen
    QuoteCase{"1\xe2\x80\x8b" "5", "\"1\\u{200B}5\""},              // zero-width space
    QuoteCase{"\xe2\x80\xae" "051", "\"\\u{202E}051\""},            // right-to-left override, once
    QuoteCase{"\xe2\x81\xa6" "1", "\"\\u{2066}1\""},                // left-to-right isolate
    QuoteCase{"\xef\xbb\xbf" "1", "\"\\u{FEFF}1\""},                // byte-order mark
    QuoteCase{"\xd8\x80" "1", "\"\\u{600}1\""},                      // Arabic number sign (Cf)
    QuoteCase{"\xf0\x9d\x85\xb3", "\"\\u{1D173}\""},                 // musical begin beam (Cf)
    QuoteCase{"\xf0\x93\x90\xb0", "\"\\u{13430}\""},                 // Egyptian hieroglyph joiner (Cf)
    QuoteCase{"\xf0\x9b\xb2\xa0", "\"\\u{1BCA0}\""},                 // shorthand format letter overlap (Cf)
    QuoteCase{"1\xf3\xa0\x81\x81", "\"1\\u{E0041}\""},               // a tag
    QuoteCase{"\xe1\x85\x9f\xe3\x85\xa4\xef\xbe\xa0",
              "\"\\u{115F}\\u{3164}\\u{FFA0}\""},                     // Hangul fillers
    QuoteCase{"\xf4\x8f\xbf\xbf", "\"\\u{10FFFF}\""},                // unassigned
    QuoteCase{"\xee\x80\x80", "\"\\u{E000}\""},                       // private use
    // A combining mark shows on the character before it; with none, or
    // after an escape, it is escaped.
    QuoteCase{"e\xcc\x81", "\"e\xcc\x81\""},
    QuoteCase{"\xcc\x81" "1", "\"\\u{301}1\""},
    QuoteCase{"\x01\xcc\x81", "\"\\x01\\u{301}\""},
    QuoteCase{"\xe2\x80\x8b\xcc\x81", "\"\\u{200B}\\u{301}\""},
    QuoteCase{"\\\xcc\x81", "\"\\\\\\u{301}\""}));
// clang-format on

struct CutCase {
  std::string typed;
  std::size_t columns;
  std::string quoted;
};

void PrintTo(const CutCase& c, std::ostream* out) { *out << c.quoted; }

class QuoteCutByColumns : public testing::TestWithParam<CutCase> {};

// Long text is cut before the first character that would pass the columns
// given, counted as a terminal shows them: an escape by its length.
TEST_P(QuoteCutByColumns, BeforeTheFirstCharacterPastThem) {
  EXPECT_EQ(console::quote_typed_text(GetParam().typed, GetParam().columns), GetParam().quoted);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, QuoteCutByColumns, testing::Values(
    CutCase{"0123456789abc", 10, "\"0123456789\"..."},
    CutCase{"0123456789", 10, "\"0123456789\""},
    CutCase{"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", 3, "\"\xc3\xa9\xc3\xa9\xc3\xa9\"..."},
    CutCase{"\xe6\xbc\xa2\xe6\xbc\xa2\xe6\xbc\xa2", 5, "\"\xe6\xbc\xa2\xe6\xbc\xa2\"..."},  // 2 columns each
    CutCase{"\xe2\x80\xae\xe2\x80\xae\xe2\x80\xae", 17, "\"\\u{202E}\\u{202E}\"..."},  // 8 columns each
    CutCase{"\x01\x02\x03", 8, "\"\\x01\\x02\"..."},
    CutCase{"e\xcc\x81" "e\xcc\x81", 1, "\"e\xcc\x81\"..."}));  // a mark takes no column
// clang-format on

// A file's cell on a screen: escaped as typed text is, whole, with no
// quotes around it, so that a quote stands as it is.
TEST_P(QuoteTypedText, EscapedWithoutQuotesAsTheCellOfAFile) {
  const std::string quoted = console::quote_typed_text(GetParam().typed, std::string::npos);
  std::string unquoted;
  for (std::size_t i = 1; i + 1 < quoted.size(); ++i) {
    if (quoted[i] == '\\' && quoted[i + 1] == '"') continue;  // the quote's backslash
    unquoted += quoted[i];
  }
  EXPECT_EQ(console::escape_typed_text(GetParam().typed), unquoted);
}

struct CellCase {
  std::string cell;
  std::string shown;
};

void PrintTo(const CellCase& c, std::ostream* out) { *out << c.shown; }

class EscapedCell : public testing::TestWithParam<CellCase> {};

TEST_P(EscapedCell, NeitherMovesTheCursorNorBreaksTheLine) {
  EXPECT_EQ(console::escape_typed_text(GetParam().cell), GetParam().shown);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, EscapedCell, testing::Values(
    CellCase{"308 Win", "308 Win"},
    CellCase{"12\" barrel", "12\" barrel"},
    CellCase{"\x1b[2J", "\\x1b[2J"},                                        // clears the screen
    CellCase{"\x1b]52;c;aGk=\x07", "\\x1b]52;c;aGk=\\x07"},                // writes the clipboard
    CellCase{"\xc2\x9b" "2J", "\\u{9B}2J"},                                // the one-byte CSI
    CellCase{"line\nbreak", "line\\nbreak"},
    CellCase{"\xe2\x80\xae" "niW 803", "\\u{202E}niW 803"},              // right-to-left override
    CellCase{"M\xc3\xbcller", "M\xc3\xbcller"},
    CellCase{std::string(70, 'x'), std::string(70, 'x')}));                  // never cut
// clang-format on

struct NameCase {
  std::string name;
  std::string shown;
};

void PrintTo(const NameCase& c, std::ostream* out) { *out << c.shown; }

class ShownName : public testing::TestWithParam<NameCase> {};

TEST_P(ShownName, BareWhereItShowsAsItIsElseQuoted) {
  EXPECT_EQ(console::shown_name(GetParam().name), GetParam().shown);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, ShownName, testing::Values(
    NameCase{"loads.csv", "loads.csv"},
    NameCase{"/home/m\xc3\xbcller/loads.csv", "/home/m\xc3\xbcller/loads.csv"},
    NameCase{"my loads.csv", "\"my loads.csv\""},
    NameCase{"", "\"\""},
    NameCase{"a\"b.csv", "\"a\\\"b.csv\""},
    NameCase{"C:\\loads.csv", "C:\\loads.csv"},
    NameCase{"C:\\my loads.csv", "\"C:\\\\my loads.csv\""},
    NameCase{"\x1b[2J.csv", "\"\\x1b[2J.csv\""},
    NameCase{"two\nlines.csv", "\"two\\nlines.csv\""},
    NameCase{std::string(50, 'n') + "\n", "\"" + std::string(50, 'n') + "\\n\""}));  // never cut
// clang-format on

TEST(Utf8, CharacterLengths) {
  EXPECT_EQ(console::utf8_character_length("y"), 1U);
  EXPECT_EQ(console::utf8_character_length("\xc3\xa9x"), 2U);
  EXPECT_EQ(console::utf8_character_length("\xe2\x82\xac"), 3U);
  EXPECT_EQ(console::utf8_character_length("\xf0\x9f\x8e\xaf"), 4U);
  EXPECT_EQ(console::utf8_character_length("\xf4\x90\x80\x80"), 0U);  // beyond U+10FFFF
  EXPECT_EQ(console::utf8_character_length("\x80"), 0U);
  EXPECT_EQ(console::utf8_character_length(""), 0U);
}

// A valid character is one whatever its bytes; a byte outside UTF-8 is one
// each, a cut-short or overlong sequence too.
TEST(Utf8, CharacterCount) {
  struct Case {
    std::string text;
    std::size_t characters;
  };
  // clang-format off
  const Case cases[] = {
      {"", 0},
      {"150", 3},
      {"\xE8\xA1\xA8\xE8\xA1\xA8", 2},             // 表表
      {"\xF0\x9D\x84\x9E" "a\xC3\xA9", 3},          // 𝄞aé
      {"\xE8\xA1", 2},                             // 表 cut short
      {"\x80\xBF\xFF", 3},                         // stray continuations, a byte never in UTF-8
      {"\xC0\xAF", 2},                             // an overlong '/'
      {"\xED\xA0\x80", 3},                         // a surrogate
      {"\xE8\xA1" "a", 3},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    EXPECT_EQ(console::character_count(c.text), c.characters);
    EXPECT_FALSE(console::more_characters_than(c.text, c.characters));
    if (c.characters > 0) {
      EXPECT_TRUE(console::more_characters_than(c.text, c.characters - 1));
    }
  }
}

TEST(Utf8, PrintableCharacters) {
  EXPECT_TRUE(console::is_printable_character("y"));
  EXPECT_TRUE(console::is_printable_character(" "));
  EXPECT_TRUE(console::is_printable_character("\xc3\xa9"));
  EXPECT_FALSE(console::is_printable_character("\r"));
  EXPECT_FALSE(console::is_printable_character("\x03"));
  EXPECT_FALSE(console::is_printable_character("\x7f"));
  EXPECT_FALSE(console::is_printable_character("\xc2\x9b"));
  EXPECT_FALSE(console::is_printable_character("\xe9"));
  EXPECT_FALSE(console::is_printable_character(""));
}

// A code point in each length's first and last, and the largest.
TEST(Utf8, EncodesEachLength) {
  struct Case {
    char32_t code_point;
    std::string bytes;
  };
  for (const Case& c : {Case{0x00, std::string(1, '\0')}, Case{0x7F, "\x7f"}, Case{0x80, "\xc2\x80"},
                        Case{0x7FF, "\xdf\xbf"}, Case{0x800, "\xe0\xa0\x80"}, Case{0xFFFF, "\xef\xbf\xbf"},
                        Case{0x10000, "\xf0\x90\x80\x80"}, Case{0x10FFFF, "\xf4\x8f\xbf\xbf"}}) {
    SCOPED_TRACE(static_cast<unsigned>(c.code_point));
    std::string bytes = "a";
    console::append_utf8(bytes, c.code_point);
    EXPECT_EQ(bytes, "a" + c.bytes);
  }
}

// UTF-16 from the Windows console, a code unit at a time.
TEST(Utf16, BecomesUtf8WithSurrogatePairsJoined) {
  struct Case {
    std::u16string units;
    std::string bytes;
  };
  for (const Case& c : {Case{u"150", "150"}, Case{u"\u00e9", "\xc3\xa9"}, Case{u"\u20ac", "\xe2\x82\xac"},
                        Case{u"\U0001F600", "\xf0\x9f\x98\x80"},             // a pair
                        Case{std::u16string(1, u'\xDC00'), "\xef\xbf\xbd"},  // a low half alone
                        Case{std::u16string{u'\xD83D', u'1'},
                             "\xef\xbf\xbd"
                             "1"}}) {
    SCOPED_TRACE(c.bytes);
    std::string bytes;
    char16_t high = 0;
    for (const char16_t unit : c.units) console::append_utf16(bytes, unit, high);
    EXPECT_EQ(bytes, c.bytes);
  }
}

// The ranges that quote_typed_text escapes: each range's first and last code
// point are escaped, and so never shown raw; the code points just outside
// are shown as they are.
struct EscapedRange {
  char32_t first;
  char32_t last;
};

void PrintTo(const EscapedRange& r, std::ostream* out) {
  *out << "U+" << std::hex << static_cast<unsigned>(r.first) << "..U+" << static_cast<unsigned>(r.last);
}

std::string utf8_of(char32_t c) {
  std::string bytes;
  console::append_utf8(bytes, c);
  return bytes;
}

class EscapedRanges : public testing::TestWithParam<EscapedRange> {};

TEST_P(EscapedRanges, EscapeTheirEdgesAndNothingJustOutside) {
  for (const char32_t inside : {GetParam().first, GetParam().last}) {
    const std::string character = utf8_of(inside);
    EXPECT_FALSE(console::is_shown_raw(character)) << std::hex << static_cast<unsigned>(inside);
    EXPECT_EQ(console::quote_typed_text(character, 40).substr(0, 2), "\"\\")
        << std::hex << static_cast<unsigned>(inside);
  }
  // After a letter, as a combining mark just outside needs a base.
  for (const char32_t outside : {GetParam().first - 1, GetParam().last + 1}) {
    const std::string character = utf8_of(outside);
    EXPECT_TRUE(console::is_shown_raw(character)) << std::hex << static_cast<unsigned>(outside);
    EXPECT_EQ(console::quote_typed_text("a" + character, 40), "\"a" + character + "\"")
        << std::hex << static_cast<unsigned>(outside);
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, EscapedRanges, testing::Values(
    EscapedRange{0x7F, 0xA0},      // DEL, the C1 controls and the no-break space
    EscapedRange{0xAD, 0xAD},      // soft hyphen
    EscapedRange{0x34F, 0x34F},    // combining grapheme joiner
    EscapedRange{0x5F5, 0x605},    // unassigned, then the Arabic number signs
    EscapedRange{0x61C, 0x61C},    // Arabic letter mark
    EscapedRange{0x115F, 0x1160},  // Hangul fillers
    EscapedRange{0x180B, 0x180F},  // Mongolian variation selectors and vowel separator
    EscapedRange{0x1FFF, 0x200F},  // unassigned, wide spaces, zero-width characters, LRM and RLM
    EscapedRange{0x2028, 0x202F},  // line and paragraph separators, embeddings and overrides
    EscapedRange{0x205F, 0x206F},  // medium mathematical space, word joiner, isolates
    EscapedRange{0x2FFC, 0x3000},  // unassigned, ideographic space
    EscapedRange{0x3164, 0x3164},  // Hangul filler
    EscapedRange{0xFEFD, 0xFF00},  // unassigned, byte-order mark
    EscapedRange{0xFFA0, 0xFFA0},  // halfwidth Hangul filler
    EscapedRange{0xFFEF, 0xFFFB},  // unassigned, interlinear annotation
    EscapedRange{0x13430, 0x1343F},  // Egyptian hieroglyph format controls
    EscapedRange{0x1D173, 0x1D17A}));  // musical format controls
// clang-format on

TEST(Utf8, ControlsAreNotShownRaw) {
  for (int byte = 0; byte < 0x20; ++byte)
    EXPECT_FALSE(console::is_shown_raw(std::string(1, static_cast<char>(byte)))) << byte;
  EXPECT_TRUE(console::is_shown_raw(" "));
  EXPECT_FALSE(console::is_shown_raw("\xe9"));          // a byte outside UTF-8
  EXPECT_FALSE(console::is_shown_raw("\xed\xa0\x80"));  // a surrogate
  EXPECT_TRUE(console::is_shown_raw("\xe6\xbc\xa2"));   // 漢
}

// The echo of a key: a combining mark alone would land on the question.
TEST(Utf8, ShowsAlone) {
  EXPECT_TRUE(console::shows_alone("y"));
  EXPECT_TRUE(console::shows_alone("\xe6\xbc\xa2"));   // 漢
  EXPECT_FALSE(console::shows_alone("\xcc\x81"));      // U+0301, a combining acute accent
  EXPECT_FALSE(console::shows_alone("\xe0\xa4\xbe"));  // U+093E, a spacing mark
  EXPECT_FALSE(console::shows_alone("\xe2\x80\xae"));  // U+202E
  EXPECT_FALSE(console::shows_alone("\x1b"));
}

// A single byte shows alone and raw where it is printable ASCII, and no
// other: none of those is escaped, none a mark.
TEST(Utf8, SingleBytesShowWherePrintable) {
  for (int byte = 0; byte < 256; ++byte) {
    const std::string character(1, static_cast<char>(byte));
    const bool printable = byte >= 0x20 && byte < 0x7F;
    EXPECT_EQ(console::is_shown_raw(character), printable) << byte;
    EXPECT_EQ(console::shows_alone(character), printable) << byte;
    if (printable) {
      EXPECT_EQ(console::quote_typed_text(character),
                byte == '"' || byte == '\\' ? "\"\\" + character + "\"" : "\"" + character + "\"");
    }
  }
  EXPECT_FALSE(console::shows_alone(""));
}

TEST(Utf8, CodePoints) {
  EXPECT_EQ(console::code_point_of("y"), U'y');
  EXPECT_EQ(console::code_point_of("\xc3\xa9"), 0xE9U);
  EXPECT_EQ(console::code_point_of("\xe2\x80\x8f"), 0x200FU);
  EXPECT_EQ(console::code_point_of("\xf0\x9f\x8e\xaf"), 0x1F3AFU);
}

}  // namespace
