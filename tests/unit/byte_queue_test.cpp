// SPDX-License-Identifier: MIT
// The byte queue on its own, and the script's side of it: the lines its
// input gives, however the bytes are split across refills. The typed side
// of the same cases is in keystrokes_test.cpp.

#include "console/text/byte_queue.hpp"

#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <string>
#include <string_view>
#include <vector>

#include "console/streams/input.hpp"
#include "support/line_end_cases.hpp"

namespace {

using console::ByteQueue;

// The byte behind a CR that ended a line, or no byte yet.
TEST(ByteQueue, PastCrLineEnd) {
  struct Case {
    bool after_cr;
    std::string_view next;  // the queued byte at `at`, or none
    bool taken;             // the byte is the rest of the line end
    bool still_after_cr;    // a later byte may still be
  };
  using namespace std::string_view_literals;
  // clang-format off
  const Case cases[] = {
      {false, "\n",    false, false},
      {false, "\0"sv,  false, false},
      {true,  "\n",    true,  false},
      {true,  "\0"sv,  true,  false},
      {true,  "\r",    false, false},
      {true,  "x",     false, false},
      {true,  "",      false, true},
      {false, "",      false, false},
  };
  // clang-format on
  for (const Case& test : cases) {
    SCOPED_TRACE(testing::Message() << "after_cr " << test.after_cr << ", next " << testing::PrintToString(test.next));
    const std::string block = "ab" + std::string(test.next);
    ByteQueue queue{1, block.size(), test.after_cr};
    EXPECT_EQ(console::completes_queued_cr(queue, block.data(), 2), test.taken);
    EXPECT_EQ(console::past_cr_line_end(queue, block.data(), 2), test.taken ? 3u : 2u);
    EXPECT_EQ(queue.after_cr, test.still_after_cr);
    EXPECT_EQ(queue.begin, 1u);
  }
}

TEST(ByteQueue, MoveToFrontAndCutOut) {
  std::string block = "xyabcdef";
  ByteQueue queue{2, 7, true};
  console::move_to_front(queue, block.data());
  EXPECT_EQ(console::unread_bytes(queue, block.data()), "abcde");
  EXPECT_EQ(queue.begin, 0u);
  EXPECT_TRUE(queue.after_cr);
  console::cut_out(queue, block.data(), 1, 3);
  EXPECT_EQ(console::unread_bytes(queue, block.data()), "ae");
  // Nothing to move: the bytes stay where they are.
  console::move_to_front(queue, block.data());
  EXPECT_EQ(console::unread_bytes(queue, block.data()), "ae");
}

// The lines taken, the buffer refilled by `refill` whenever they need more
// (false where nothing more came).
template <typename Refill>
std::vector<std::string> lines_taken(console::InputBuffer& input, Refill refill) {
  std::vector<std::string> lines;
  for (;;) {
    const console::NextLine next = console::take_line(input);
    if (next.status == console::NextLineStatus::line) {
      lines.emplace_back(next.text);
      continue;
    }
    // At the end of the input what is left of a line is taken whole.
    if (next.status == console::NextLineStatus::needs_more) {
      if (refill() || input.at_end) continue;
      ADD_FAILURE() << "the buffer filled up";
    }
    return lines;
  }
}

// The pieces of `bytes` cut at each of `cuts`, in order.
std::vector<std::string> pieces_of(const std::string& bytes, const std::vector<std::size_t>& cuts) {
  std::vector<std::string> pieces;
  std::size_t from = 0;
  for (const std::size_t cut : cuts) {
    pieces.push_back(bytes.substr(from, cut - from));
    from = cut;
  }
  pieces.push_back(bytes.substr(from));
  return pieces;
}

// Every way to cut a case for one test: in two at each place, and a piece
// a byte.
std::vector<std::vector<std::size_t>> every_cut(std::size_t size) {
  std::vector<std::vector<std::size_t>> cuts;
  std::vector<std::size_t> each_byte;
  for (std::size_t at = 1; at < size; ++at) {
    cuts.push_back({at});
    each_byte.push_back(at);
  }
  cuts.push_back(each_byte);
  return cuts;
}

class ScriptLineEnds : public testing::TestWithParam<test_support::LineEndCase> {};

// The pieces appended to the buffer one after another, as a terminal's
// line mode hands them over.
TEST_P(ScriptLineEnds, AppendedInPieces) {
  for (const std::vector<std::size_t>& cuts : every_cut(GetParam().bytes.size())) {
    SCOPED_TRACE(testing::Message() << "cut at " << testing::PrintToString(cuts));
    const std::vector<std::string> pieces = pieces_of(GetParam().bytes, cuts);
    console::InputBuffer input;
    console::open_input(input);
    std::size_t next_piece = 0;
    const std::vector<std::string> lines = lines_taken(input, [&] {
      if (next_piece == pieces.size()) {
        input.at_end = true;
        return false;
      }
      console::append_bytes(input, pieces[next_piece++]);
      return true;
    });
    EXPECT_EQ(lines, GetParam().lines);
  }
}

#if !defined(_WIN32)
// The pieces read from a socket of packets, one read each, as a script's
// input comes through a pipe in the pieces its writer wrote.
TEST_P(ScriptLineEnds, ReadInPieces) {
  for (const std::vector<std::size_t>& cuts : every_cut(GetParam().bytes.size())) {
    SCOPED_TRACE(testing::Message() << "cut at " << testing::PrintToString(cuts));
    int ends[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET, 0, ends), 0);
    for (const std::string& piece : pieces_of(GetParam().bytes, cuts)) {
      EXPECT_EQ(::write(ends[1], piece.data(), piece.size()), static_cast<ssize_t>(piece.size()));
    }
    ::shutdown(ends[1], SHUT_WR);
    console::InputBuffer input;
    console::open_input(input);
    const std::vector<std::string> lines = lines_taken(input, [&] { return console::read_more(input, ends[0]); });
    ::close(ends[0]);
    ::close(ends[1]);
    EXPECT_EQ(lines, GetParam().lines);
  }
}
#endif

INSTANTIATE_TEST_SUITE_P(Table, ScriptLineEnds, testing::ValuesIn(test_support::line_end_cases()),
                         test_support::line_end_case_name);

}  // namespace
