// SPDX-License-Identifier: MIT
// A batch's standard input cut into lines whatever their ends and lengths.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <string_view>
#include <vector>

#include "console/command_line/batch_reader.hpp"
#include "support/temporary_folder.hpp"

namespace {

using namespace std::string_view_literals;

// The lines of `input`, read through a file as standard input would be.
// The file read as its bytes stand: Windows opens it in text mode unless
// told, and its C library would join CR LF before the reader sees them.
#ifdef O_BINARY
constexpr int read_as_bytes = O_RDONLY | O_BINARY;
#else
constexpr int read_as_bytes = O_RDONLY;
#endif

std::vector<std::string> lines_of(const std::string& input) {
  const test_support::TemporaryFolder folder{"batch_lines"};
  const int fd = ::open(folder.write("input", input).c_str(), read_as_bytes);
  console::LineReader reader;
  console::open_line_reader(reader);
  std::vector<std::string> lines;
  for (;;) {
    const console::Line line = console::next_line(reader, fd);
    if (line.status == console::BatchLineStatus::end) break;
    lines.push_back(line.status == console::BatchLineStatus::too_long
                        ? "<too long " + std::to_string(reader.line_number) + ">"
                        : std::string(line.text));
  }
  ::close(fd);
  return lines;
}

TEST(BatchLine, LinesWhateverTheirEnds) {
  EXPECT_EQ(lines_of("a\nb\r\n\r\nc"), (std::vector<std::string>{"a", "b", "", "c"}));
  EXPECT_EQ(lines_of("\xEF\xBB\xBFweight\n150 3000\n"), (std::vector<std::string>{"weight", "150 3000"}));
  EXPECT_EQ(lines_of(""), std::vector<std::string>{});
  // A byte-order mark elsewhere stays: it is not a number.
  EXPECT_EQ(lines_of("1\n\xEF\xBB\xBF"
                     "2\n"),
            (std::vector<std::string>{"1",
                                      "\xEF\xBB\xBF"
                                      "2"}));
}

TEST(BatchLine, EveryLineEndEndsOneLine) {
  // LF, CR LF, CR NUL and a lone CR, each giving the same lines.
  for (const std::string_view end : {"\n"sv, "\r\n"sv, "\r\0"sv, "\r"sv}) {
    SCOPED_TRACE(testing::PrintToString(std::string(end)));
    const std::string e(end);
    EXPECT_EQ(lines_of("weight velocity" + e + "# c" + e + e + "150 3000" + e + "151 3001"),
              (std::vector<std::string>{"weight velocity", "# c", "", "150 3000", "151 3001"}));
    EXPECT_EQ(lines_of("150 3000" + e), (std::vector<std::string>{"150 3000"}));
    // A line end split by the end of the first read (its CR the read's last byte): one line end still.
    const std::string before(console::input_block_size - 4, 'x');
    EXPECT_EQ(lines_of(before.substr(0, 100) + "\n" + before.substr(101) + "abc" + e + "def" + e),
              (std::vector<std::string>{before.substr(0, 100), before.substr(101) + "abc", "def"}));
  }
  // A CR before a CR LF is a line end of its own.
  EXPECT_EQ(lines_of("1\r\r\n2"), (std::vector<std::string>{"1", "", "2"}));
}

TEST(BatchLine, LinesAcrossBlocksAndTooLong) {
  // Lines that straddle the block's end, then one longer than the longest.
  std::string input;
  std::vector<std::string> expected;
  for (int i = 0; input.size() < 2 * console::input_block_size; ++i) {
    expected.push_back(std::to_string(i) + std::string(static_cast<std::size_t>(i % 97), 'x'));
    input += expected.back() + "\n";
  }
  input += std::string(console::longest_entry + 10, 'y') + "\nlast";
  expected.push_back("<too long " + std::to_string(expected.size() + 1) + ">");
  expected.push_back("last");
  EXPECT_EQ(lines_of(input), expected);
  // The longest line is whole, one byte more is too long, its line end split from it or not.
  const std::string longest(console::longest_entry, 'z');
  EXPECT_EQ(lines_of(longest + "\nok\n"), (std::vector<std::string>{longest, "ok"}));
  EXPECT_EQ(lines_of(longest + "z\r\nok\n"), (std::vector<std::string>{"<too long 1>", "ok"}));
  EXPECT_EQ(lines_of(longest + "zz\r\nok\n"), (std::vector<std::string>{"<too long 1>", "ok"}));
  EXPECT_EQ(lines_of("a\n" + longest + longest), (std::vector<std::string>{"a", "<too long 2>"}));
}

// The limit counts characters: a line of the longest in characters of
// three or four bytes is whole, longer than the buffer's read block; one
// character more is too long.
TEST(BatchLine, TheLimitCountsCharacters) {
  for (const std::string_view character : {"\xE8\xA1\xA8"sv, "\xF0\x9D\x84\x9E"sv}) {  // 表, 𝄞
    std::string longest;
    for (std::size_t i = 0; i < console::longest_entry; ++i) longest += character;
    SCOPED_TRACE(longest.size());
    EXPECT_EQ(lines_of(longest + "\nok\n"), (std::vector<std::string>{longest, "ok"}));
    EXPECT_EQ(lines_of("ok\r\n" + longest), (std::vector<std::string>{"ok", longest}));
    EXPECT_EQ(lines_of(longest + std::string(character) + "\nok\n"), (std::vector<std::string>{"<too long 1>", "ok"}));
  }
}

}  // namespace
