// SPDX-License-Identifier: MIT
// The generated text tables against the Unicode Character Database itself,
// read where Debian's unicode-data package puts it: the escaped set against
// the general categories and Default_Ignorable_Code_Point, and the grapheme
// clusters against every line of the Unicode Consortium's own
// GraphemeBreakTest.txt. Skipped where the files are not installed.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "console/text/grapheme.hpp"
#include "console/text/utf8.hpp"

namespace {

const std::string unicode_folder = "/usr/share/unicode/";
constexpr char32_t last_code_point = 0x10FFFF;

// The code point in UTF-8, by the product's own encoder (utf8_test.cpp pins its bytes).
std::string utf8_of(char32_t c) {
  std::string bytes;
  console::append_utf8(bytes, c);
  return bytes;
}

// The first two fields of a data line: its code point (or range) and value.
bool code_points_and_value(const std::string& line, char32_t& first, char32_t& last, std::string& value) {
  const std::string data = line.substr(0, line.find('#'));
  const std::size_t semicolon = data.find(';');
  if (semicolon == std::string::npos) return false;
  const std::string points = data.substr(0, semicolon);
  const std::size_t dots = points.find("..");
  first = static_cast<char32_t>(std::stoul(points, nullptr, 16));
  last = dots == std::string::npos ? first : static_cast<char32_t>(std::stoul(points.substr(dots + 2), nullptr, 16));
  std::istringstream rest(data.substr(semicolon + 1));
  rest >> value;
  return true;
}

TEST(UnicodeData, EscapedSetIsTheCategoriesAndTheDefaultIgnorables) {
  std::ifstream names(unicode_folder + "UnicodeData.txt");
  std::ifstream derived(unicode_folder + "DerivedCoreProperties.txt");
  if (!names || !derived) GTEST_SKIP() << "the Unicode Character Database is not installed (unicode-data)";
  std::vector<std::string> category(last_code_point + 1, "Cn");
  std::string line;
  char32_t range_first = 0;
  while (std::getline(names, line)) {
    std::vector<std::string> fields;
    std::istringstream split(line);
    for (std::string field; std::getline(split, field, ';');) fields.push_back(field);
    const auto code = static_cast<char32_t>(std::stoul(fields[0], nullptr, 16));
    if (fields[1].ends_with(", First>")) {
      range_first = code;
      continue;
    }
    const char32_t from = fields[1].ends_with(", Last>") ? range_first : code;
    for (char32_t c = from; c <= code; ++c) category[c] = fields[2];
  }
  std::vector<bool> ignorable(last_code_point + 1, false);
  while (std::getline(derived, line)) {
    char32_t first = 0;
    char32_t last = 0;
    std::string value;
    if (!code_points_and_value(line, first, last, value) || value != "Default_Ignorable_Code_Point") continue;
    for (char32_t c = first; c <= last; ++c) ignorable[c] = true;
  }
  std::size_t escaped = 0;
  for (char32_t c = 0x20; c <= last_code_point; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;  // no UTF-8 for a surrogate
    const std::string& general = category[c];
    const bool expected = general == "Cc" || general == "Cf" || general == "Zl" || general == "Zp" || general == "Co" ||
                          general == "Cn" || (general == "Zs" && c != 0x20) || ignorable[c];
    escaped += expected ? 1 : 0;
    ASSERT_EQ(console::is_shown_raw(utf8_of(c)), !expected) << std::hex << static_cast<unsigned>(c) << " " << general;
    // A mark is shown raw after a letter, and escaped alone.
    if (!expected && general[0] == 'M') {
      ASSERT_EQ(console::quote_typed_text(utf8_of(c), 40).substr(0, 3), "\"\\u")
          << std::hex << static_cast<unsigned>(c);
    }
  }
  EXPECT_GT(escaped, 900'000U);  // the unassigned and private-use planes among them
}

// Each line of GraphemeBreakTest.txt: code points with ÷ (a break) or ×
// (none) between them. The clusters found forward (cluster_end) and
// backward (cluster_start_before) break exactly at the ÷ marks.
TEST(UnicodeData, GraphemeClustersAsTheConsortiumsTestHasThem) {
  std::ifstream tests(unicode_folder + "auxiliary/GraphemeBreakTest.txt");
  if (!tests) GTEST_SKIP() << "GraphemeBreakTest.txt is not installed (unicode-data)";
  const std::string divide = "\xc3\xb7";    // ÷
  const std::string no_break = "\xc3\x97";  // ×
  std::string line;
  std::size_t tested = 0;
  while (std::getline(tests, line)) {
    const std::string data = line.substr(0, line.find('#'));
    if (data.find_first_not_of(" \t") == std::string::npos) continue;
    std::istringstream words(data);
    std::string text;
    std::vector<std::size_t> breaks;  // byte offsets of the ÷ marks inside the text
    for (std::string word; words >> word;) {
      if (word == divide) {
        breaks.push_back(text.size());
      } else if (word != no_break) {
        text += utf8_of(static_cast<char32_t>(std::stoul(word, nullptr, 16)));
      }
    }
    ASSERT_FALSE(breaks.empty()) << line;
    SCOPED_TRACE(line);
    std::vector<std::size_t> forward{0};
    for (std::size_t at = 0; at < text.size();) forward.push_back(at = console::cluster_end(text, at));
    EXPECT_EQ(forward, breaks);
    std::vector<std::size_t> backward{text.size()};
    for (std::size_t at = text.size(); at > 0;)
      backward.insert(backward.begin(), at = console::cluster_start_before(text, at));
    EXPECT_EQ(backward, breaks);
    ++tested;
  }
  EXPECT_GT(tested, 600U);
}

}  // namespace
