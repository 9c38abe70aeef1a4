// SPDX-License-Identifier: MIT
// The typed bytes cut into keystrokes by next_keystroke, with the line-end
// rule: bytes read from a pipe that stands in for the terminal, in the
// pieces (reads) a terminal would send them, and a piece marked late where
// it comes long after the piece before.

#include "console/terminal/keystrokes.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "support/line_end_cases.hpp"

namespace {

using console::KeyName;

struct Piece {
  std::string bytes;
  bool late = false;  // long after the piece before: longer than a key's bytes may lag
};

struct KeystrokesCase {
  const char* what;
  std::vector<Piece> pieces;
  std::vector<std::string> keys;  // each keystroke's character, or <name> for a key without one
};

void PrintTo(const KeystrokesCase& c, std::ostream* out) { *out << c.what; }

std::string shown(const console::NextKeystroke& next) {
  switch (next.keystroke.name) {
    case KeyName::enter: return "<enter>";
    case KeyName::paste_begin: return "<paste>";
    case KeyName::paste_end: return "</paste>";
    case KeyName::character: return std::string(next.keystroke.key.text()) + (next.pasted ? "(pasted)" : "");
    default: return "<other " + testing::PrintToString(std::string(next.keystroke.key.text())) + ">";
  }
}

class Keystrokes : public testing::TestWithParam<KeystrokesCase> {
 protected:
  void SetUp() override {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    terminal.input_fd = ends[0];
    writer = ends[1];
  }
  void TearDown() override {
    ::close(terminal.input_fd);
    ::close(writer);
  }
  console::Terminal terminal;
  int writer = -1;
};

// Each piece written, then every keystroke it completes taken.
TEST_P(Keystrokes, CutAsATerminalSendsThem) {
  console::TypedBytes typed;
  std::vector<std::string> keys;
  for (const Piece& piece : GetParam().pieces) {
    if (piece.late) typed.cr_taken_at -= std::chrono::seconds(1);
    ASSERT_EQ(::write(writer, piece.bytes.data(), piece.bytes.size()), static_cast<ssize_t>(piece.bytes.size()));
    do {
      const console::NextKeystroke next = console::next_keystroke(typed, terminal);
      ASSERT_EQ(next.status, console::KeystrokeStatus::key);
      keys.push_back(shown(next));
    } while (console::keystroke_waiting(typed));
  }
  EXPECT_EQ(keys, GetParam().keys);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, Keystrokes, testing::Values(
    KeystrokesCase{"cr_lf_together", {{"1\r\n2"}}, {"1", "<enter>", "2"}},
    KeystrokesCase{"cr_nul_together", {{std::string("1\r\0" "2", 4)}}, {"1", "<enter>", "2"}},
    KeystrokesCase{"lf_alone", {{"1\n2"}}, {"1", "<enter>", "2"}},
    KeystrokesCase{"lf_then_cr_are_two", {{"\n\r"}}, {"<enter>", "<enter>"}},
    KeystrokesCase{"cr_cr_are_two", {{"\r\r"}}, {"<enter>", "<enter>"}},
    KeystrokesCase{"lf_in_the_next_read_soon", {{"1\r"}, {"\n2"}}, {"1", "<enter>", "2"}},
    KeystrokesCase{"lf_in_the_next_read_late", {{"1\r"}, {"\n2", true}}, {"1", "<enter>", "<enter>", "2"}},
    KeystrokesCase{"nul_late_is_a_key", {{"\r"}, {std::string(1, '\0'), true}},
                   {"<enter>", "<other \"\\0\">"}},
    KeystrokesCase{"cr_cr_in_a_paste_are_two", {{"\x1b[200~1\r\r2\x1b[201~"}},
                   {"<paste>", "1(pasted)", "<enter>", "<enter>", "2(pasted)", "</paste>"}},
    KeystrokesCase{"cr_cr_after_a_paste_are_two", {{"\x1b[200~1\x1b[201~\r\r"}},
                   {"<paste>", "1(pasted)", "</paste>", "<enter>", "<enter>"}}));
// clang-format on

// The line-end cases (line_end_cases.hpp) typed in two reads, cut between
// any two keystrokes (a terminal sends a keystroke's bytes together), the
// second read soon after the first: the keys are those of the bytes read at
// once. The pipe is closed behind the last read, so that a read that makes
// no key (the LF of a CR LF alone) ends the keys rather than waits.
class KeystrokesInTwoReads : public testing::TestWithParam<test_support::LineEndCase> {};

// Where each keystroke of `bytes` after the first begins.
std::vector<std::size_t> keystroke_starts(std::string_view bytes) {
  std::vector<std::size_t> starts;
  for (std::size_t at = console::decode_keystroke(bytes, false).length; at < bytes.size();
       at += console::decode_keystroke(bytes.substr(at), false).length) {
    starts.push_back(at);
  }
  return starts;
}

// The keys typed as `pieces`, one read each.
std::vector<std::string> keys_typed(const std::vector<std::string>& pieces) {
  int ends[2];
  if (::pipe(ends) != 0) {
    ADD_FAILURE() << "no pipe";
    return {};
  }
  console::Terminal terminal;
  terminal.input_fd = ends[0];
  int writer = ends[1];
  console::TypedBytes typed;
  std::vector<std::string> keys;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    // Soon after the CR taken last, however long the test took.
    typed.cr_taken_at = std::chrono::steady_clock::now();
    EXPECT_EQ(::write(writer, pieces[i].data(), pieces[i].size()), static_cast<ssize_t>(pieces[i].size()));
    const bool last = i + 1 == pieces.size();
    if (last) {
      ::close(writer);
      writer = -1;
    }
    for (;;) {
      const console::NextKeystroke next = console::next_keystroke(typed, terminal);
      if (next.status != console::KeystrokeStatus::key) {
        EXPECT_TRUE(last && next.status == console::KeystrokeStatus::closed);
        break;
      }
      keys.push_back(shown(next));
      if (!last && !console::keystroke_waiting(typed)) break;
    }
  }
  ::close(terminal.input_fd);
  return keys;
}

TEST_P(KeystrokesInTwoReads, KeysAsReadAtOnce) {
  const std::string& bytes = GetParam().bytes;
  EXPECT_EQ(keys_typed({bytes}), GetParam().keys);
  for (const std::size_t cut : keystroke_starts(bytes)) {
    SCOPED_TRACE(testing::Message() << "cut at " << cut);
    EXPECT_EQ(keys_typed({bytes.substr(0, cut), bytes.substr(cut)}), GetParam().keys);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, KeystrokesInTwoReads, testing::ValuesIn(test_support::line_end_cases()),
                         test_support::line_end_case_name);

}  // namespace

namespace {

struct ClusterKeyCase {
  const char* what;
  std::string typed;
  std::string key;   // the first keystroke with the rest of its cluster
  std::string next;  // the keystroke after it
};

void PrintTo(const ClusterKeyCase& c, std::ostream* out) { *out << c.what; }

class ClusterKeys : public testing::TestWithParam<ClusterKeyCase> {};

// A key at the question is the cluster typed; what follows it stays.
TEST_P(ClusterKeys, TakeTheRestOfTheCluster) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  console::Terminal terminal;
  terminal.input_fd = ends[0];
  const std::string& bytes = GetParam().typed;
  EXPECT_EQ(::write(ends[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  console::TypedBytes typed;
  console::NextKeystroke first = console::next_keystroke(typed, terminal);
  console::take_rest_of_cluster(typed, first.keystroke.key);
  const console::NextKeystroke next = console::next_keystroke(typed, terminal);
  ::close(ends[0]);
  ::close(ends[1]);
  EXPECT_EQ(first.keystroke.key.text(), GetParam().key);
  EXPECT_EQ(next.keystroke.key.text(), GetParam().next);
}

const std::string many_accents = [] {
  std::string text = "e";
  for (int i = 0; i < 20; ++i) text += "\xcc\x81";
  return text;
}();

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, ClusterKeys, testing::Values(
    ClusterKeyCase{"letter_alone", "yx", "y", "x"},
    ClusterKeyCase{"letter_and_accent", "y\xcc\x81" "150", "y\xcc\x81", "1"},
    ClusterKeyCase{"flag", "\xf0\x9f\x87\xba\xf0\x9f\x87\xb8" "1", "\xf0\x9f\x87\xba\xf0\x9f\x87\xb8", "1"},
    ClusterKeyCase{"enter_after", "n\r", "n", "\r"},
    // Beyond the key's 32 bytes the cluster is still taken whole.
    ClusterKeyCase{"longer_than_a_key", many_accents + "1", many_accents.substr(0, 31), "1"}));
// clang-format on

}  // namespace
