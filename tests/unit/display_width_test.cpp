// SPDX-License-Identifier: MIT
// Display columns of characters and the clusters an editor moves over.

#include "console/text/display_width.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>
#include <string>

namespace {

struct WidthCase {
  char32_t code_point;
  int columns;
};

void PrintTo(const WidthCase& c, std::ostream* out) { *out << "U+" << std::hex << static_cast<unsigned>(c.code_point); }

class CharacterColumns : public testing::TestWithParam<WidthCase> {};

TEST_P(CharacterColumns, AsTheUnicodeCharacterDatabaseGivesThem) {
  EXPECT_EQ(console::character_columns(GetParam().code_point), GetParam().columns);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, CharacterColumns, testing::Values(
    WidthCase{U'a', 1}, WidthCase{U' ', 1}, WidthCase{U'~', 1},
    WidthCase{0x00, 0}, WidthCase{0x1B, 0}, WidthCase{0x7F, 0}, WidthCase{0x85, 0},  // controls
    WidthCase{0xE9, 1},                      // é
    WidthCase{0x0301, 0},                    // combining acute accent
    WidthCase{0x20DD, 0},                    // combining enclosing circle
    WidthCase{0x00AD, 1},                    // soft hyphen: drawn as a hyphen
    WidthCase{0x200B, 0}, WidthCase{0x200F, 0}, WidthCase{0x202E, 0}, WidthCase{0xFEFF, 0},  // format
    WidthCase{0x0600, 1},                    // Arabic number sign: drawn over the digits
    WidthCase{0x1100, 2}, WidthCase{0x1160, 0}, WidthCase{0x11A8, 0},  // Hangul Jamo
    WidthCase{0xAC00, 2},                    // a Hangul syllable
    WidthCase{0x6F22, 2}, WidthCase{0x5B57, 2},  // 漢 字
    WidthCase{0x3000, 2},                    // ideographic space
    WidthCase{0xFF15, 2},                    // fullwidth digit five
    WidthCase{0xFF61, 1},                    // halfwidth ideographic full stop
    WidthCase{0x1F3AF, 2},                   // direct hit (an emoji)
    WidthCase{0x4DBF, 2}, WidthCase{0x2FFFD, 2},  // unassigned, where the default is wide
    WidthCase{0x0378, 1},                    // unassigned elsewhere
    WidthCase{0xE000, 1},                    // private use
    WidthCase{0x3248, 1}, WidthCase{0x4DC0, 1}));  // not wide in the database (glibc makes them two)
// clang-format on

// glibc's wcwidth in C.UTF-8 beside the table over every code point. They
// differ only where glibc knows no width (-1: controls, surrogates, line and
// paragraph separators, and code points that its older Unicode version does
// not assign, which the table takes from Unicode 15) and where glibc widens
// U+3248..U+324F (East Asian Ambiguous) and the Yijing hexagrams
// U+4DC0..U+4DFF (Neutral), which the database does not make wide.
TEST(CharacterColumns, AgreeWithGlibcWhereItKnowsAWidth) {
#if !defined(__GLIBC__)
  GTEST_SKIP() << "glibc's wcwidth is not here";
#else
  const char* before = std::setlocale(LC_CTYPE, nullptr);
  const std::string saved = before != nullptr ? before : "C";
  if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) GTEST_SKIP() << "no C.UTF-8 locale";
  const auto widened_by_glibc = [](char32_t c) { return (c >= 0x3248 && c <= 0x324F) || (c >= 0x4DC0 && c <= 0x4DFF); };
  std::size_t unknown_to_glibc = 0;
  std::size_t differences = 0;
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    const int glibc = ::wcwidth(static_cast<wchar_t>(c));
    const int ours = console::character_columns(c);
    if (glibc < 0) {
      ++unknown_to_glibc;
      continue;
    }
    if (widened_by_glibc(c)) {
      EXPECT_EQ(glibc, 2);
      EXPECT_EQ(ours, 1);
      continue;
    }
    if (ours != glibc && ++differences <= 20)
      ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(c) << ": " << ours << ", glibc " << glibc;
  }
  std::setlocale(LC_CTYPE, saved.c_str());
  EXPECT_EQ(differences, 0U);
  // Most of the code space is unassigned; glibc knows a width for every assigned character.
  EXPECT_LT(unknown_to_glibc, 0x110000U);
#endif
}

TEST(TextColumns, CountsDisplayColumns) {
  EXPECT_EQ(console::text_columns(""), 0U);
  EXPECT_EQ(console::text_columns("150 3000"), 8U);
  EXPECT_EQ(console::text_columns("\xe6\xbc\xa2x\xe5\xad\x97"
                                  "56"),
            7U);                                         // 漢x字56
  EXPECT_EQ(console::text_columns("e\xcc\x81"), 1U);     // e and a combining acute
  EXPECT_EQ(console::text_columns("\xef\xbc\x95"), 2U);  // fullwidth 5
  // An emoji presentation sequence, U+263A U+FE0F, takes two; U+263A alone one.
  EXPECT_EQ(console::text_columns("1\xe2\x98\xba\xef\xb8\x8f"
                                  "2"),
            4U);
  EXPECT_EQ(console::text_columns("1\xe2\x98\xba"
                                  "2"),
            3U);
  EXPECT_EQ(console::text_columns("\xff"
                                  "1"),
            2U);  // a byte outside UTF-8 takes one
}

struct UnitCase {
  std::string text;
  std::size_t start;
  std::size_t end;
};

void PrintTo(const UnitCase& c, std::ostream* out) { *out << testing::PrintToString(c.text); }

class Units : public testing::TestWithParam<UnitCase> {};

// The first cluster of the text ends at `end`; the cluster before `end` starts at `start`.
TEST_P(Units, TakeACharacterWithTheMarksAfterIt) {
  const UnitCase& c = GetParam();
  EXPECT_EQ(console::cluster_end(c.text, c.start), c.end);
  EXPECT_EQ(console::cluster_start_before(c.text, c.end), c.start);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, Units, testing::Values(
    UnitCase{"ab", 0, 1},
    UnitCase{"\xc3\xa9z", 0, 2},                          // é
    UnitCase{"\xf0\x9f\x8e\xaf" "1", 0, 4},               // a 4-byte character
    UnitCase{"e\xcc\x81\xcc\xa3x", 0, 5},                 // e with two combining marks
    UnitCase{"\xe1\x84\x80\xe1\x85\xa1\xe1\x86\xa8" "1", 0, 9},  // Hangul Jamo L V T: one syllable
    UnitCase{"\xcc\x81" "a", 0, 2},                       // a mark with nothing before it
    UnitCase{"\xff\xcc\x81", 0, 3},                       // a byte outside UTF-8, then a mark
    UnitCase{"\xe2\x82" "1", 0, 1}));                     // a cut-short character: a byte alone
// clang-format on

TEST(Units, BackwardsFromTheEndOfALine) {
  const std::string line =
      "1\xe6\xbc\xa2"
      "e\xcc\x81";  // 1 漢 é (decomposed)
  EXPECT_EQ(console::cluster_start_before(line, line.size()), 4U);
  EXPECT_EQ(console::cluster_start_before(line, 4), 1U);
  EXPECT_EQ(console::cluster_start_before(line, 1), 0U);
}

}  // namespace

namespace {

struct ClusterCase {
  std::string cluster;
  int columns;  // as most terminals draw it
  bool in_doubt;
  int widest;
};

void PrintTo(const ClusterCase& c, std::ostream* out) { *out << testing::PrintToString(c.cluster); }

class Clusters : public testing::TestWithParam<ClusterCase> {};

TEST_P(Clusters, ColumnsAndWhetherTerminalsDisagree) {
  EXPECT_EQ(console::cluster_columns(GetParam().cluster), GetParam().columns);
  EXPECT_EQ(console::cluster_width_in_doubt(GetParam().cluster), GetParam().in_doubt);
  EXPECT_EQ(console::widest_cluster_columns(GetParam().cluster), GetParam().widest);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, Clusters, testing::Values(
    ClusterCase{"a", 1, false, 2},
    ClusterCase{"e\xcc\x81", 1, false, 2},                                   // e and a combining acute
    ClusterCase{"\xe6\xbc\xa2", 2, false, 2},                                // 漢
    ClusterCase{"\xf0\x9f\x87\xba\xf0\x9f\x87\xb8", 2, true, 4},             // the flag of the US
    ClusterCase{"\xf0\x9f\x87\xba", 1, true, 2},                             // a regional indicator alone
    ClusterCase{"\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd", 2, true, 4},             // a thumb with a skin tone
    ClusterCase{"\xe2\x9c\x94\xef\xb8\x8f", 2, true, 2},                     // a check mark with U+FE0F
    ClusterCase{"\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x91\xa7", 2, true, 6}));  // a family
// clang-format on

}  // namespace
