// SPDX-License-Identifier: MIT
#include "console/input.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using console::EntryKind;
using console::InputBuffer;

// A buffer holding `bytes` and nothing more to come, as at the end of a script.
InputBuffer holding(std::string_view bytes) {
  InputBuffer input;
  console::open_input(input);
  console::append_bytes(input, bytes);
  input.at_end = true;
  return input;
}

// A run is scanned a block at a time; the white space that ends it may sit
// anywhere in a block or at its edges, and control characters other than
// white space belong to the run.
TEST(TakeEntry, RunEndsAtTheFirstWhiteSpaceWherever) {
  for (const char space : {' ', '\t', '\r', '\n', '\v', '\f'}) {
    for (std::size_t length = 1; length <= 200; ++length) {
      SCOPED_TRACE(testing::Message() << "length " << length << ", space " << int{space});
      std::string run(length, 'x');
      run[length / 2] = '\x01';
      run[length - 1] = length % 3 == 0 ? '\x1b' : static_cast<char>(0xE9);
      InputBuffer input = holding(run + space + "150");
      const console::NextEntry first = console::take_entry(input);
      EXPECT_EQ(first.kind, EntryKind::entry);
      EXPECT_EQ(first.text, run);
      EXPECT_EQ(console::take_entry(input).text, "150");
    }
  }
}

TEST(SkipRun, DropsARunLongerThanTheBufferInPieces) {
  InputBuffer input;
  console::open_input(input);
  const std::string block(console::longest_entry, 'x');
  console::append_bytes(input, block);
  EXPECT_EQ(console::take_entry(input).kind, EntryKind::too_long);
  // The whole buffer is one run: skipped, and more is needed to find its end.
  EXPECT_FALSE(console::skip_run(input));
  console::append_bytes(input, std::string(1000, 'y') + "\x02y 42");
  input.at_end = true;
  EXPECT_TRUE(console::skip_run(input));
  const console::NextEntry next = console::take_entry(input);
  EXPECT_EQ(next.kind, EntryKind::entry);
  EXPECT_EQ(next.text, "42");
}

}  // namespace
