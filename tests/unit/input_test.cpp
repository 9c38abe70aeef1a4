// SPDX-License-Identifier: MIT
#include "console/streams/input.hpp"

#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <bit>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

using console::InputBuffer;
using console::NextEntryStatus;

std::string repeated(std::string_view character, std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += character;
  return text;
}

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
      EXPECT_EQ(first.status, NextEntryStatus::entry);
      EXPECT_EQ(first.text, run);
      EXPECT_EQ(console::take_entry(input).text, "150");
    }
  }
}

// Eight bytes at a time, a byte below 0x21 found first and then looked up:
// a byte just either side of that edge, or a control character, before the
// white space at each place in the first words.
TEST(TakeEntry, RunEndsAtWhiteSpaceAfterAnyByteBelowIt) {
  for (const char other : {'\0', '\x01', '\x1f', '!', '\x7f', '\x80', '\xa0', '\xa1', '\xff'}) {
    for (std::size_t length = 1; length <= 20; ++length) {
      for (std::size_t at = 0; at < length; ++at) {
        SCOPED_TRACE(testing::Message() << "length " << length << ", byte " << int{other} << " at " << at);
        std::string run(length, '5');
        run[at] = other;
        InputBuffer input = holding(run + "\n" + "150");
        const console::NextEntry first = console::take_entry(input);
        EXPECT_EQ(first.status, NextEntryStatus::entry);
        EXPECT_EQ(first.text, run);
        EXPECT_EQ(console::take_entry(input).text, "150");
      }
    }
  }
}

// take_number_entry is take_entry then parse_number, for every entry: short
// ones read in their word, with a sign or none, numbers or not, one that
// fills the word or is longer, and at the end of the bytes.
TEST(TakeNumberEntry, IsTakeEntryThenParseNumber) {
  const std::string texts[] = {"87.244 ",
                               "1600.61\n",
                               "-3.5\t",
                               "-",
                               "+5 ",
                               "5. ",
                               ".5 ",
                               ". ",
                               "1.2.3 ",
                               "abc ",
                               "1e3 ",
                               "-1234.5\n",
                               "1234.567 ",
                               "12345678\n",
                               "\x01"
                               "5 ",
                               "5\x01 ",
                               "\xc3\xa9 ",
                               "16777217 ",
                               "12345678",
                               "-1234.567 ",
                               "123456789 ",
                               "1234567x ",
                               "-0 ",
                               "7",
                               "-7",
                               "1234567",
                               "  \n 42 ",
                               "\n\n",
                               ""};
  for (const std::string& text : texts) {
    for (const std::string& after : {std::string(), std::string("150 3000\n"), std::string("y\n")}) {
      SCOPED_TRACE(testing::Message() << "\"" << text << after << "\"");
      InputBuffer by_entry = holding(text + after);
      InputBuffer by_number = holding(text + after);
      for (int i = 0; i < 3; ++i) {
        const console::NextEntry entry = console::take_entry(by_entry);
        const console::NextNumberEntry number = console::take_number_entry(by_number);
        ASSERT_EQ(number.next.status, entry.status);
        EXPECT_EQ(number.next.text, entry.text);
        EXPECT_EQ(by_number.begin, by_entry.begin);
        EXPECT_EQ(by_number.mid_line, by_entry.mid_line);
        if (entry.status != NextEntryStatus::entry) break;
        const console::NumberEntry parsed = console::parse_number(entry.text);
        EXPECT_EQ(number.number.status, parsed.status);
        if (parsed.status == console::NumberEntryStatus::number) {
          EXPECT_EQ(std::bit_cast<std::uint32_t>(number.number.value), std::bit_cast<std::uint32_t>(parsed.value));
        }
      }
    }
  }
}

TEST(SkipRun, DropsARunLongerThanTheBufferInPieces) {
  InputBuffer input;
  console::open_input(input);
  const std::string block(console::input_block_size, 'x');
  console::append_bytes(input, block);
  EXPECT_EQ(console::take_entry(input).status, NextEntryStatus::too_long);
  // The whole buffer is one run: skipped, and more is needed to find its end.
  EXPECT_FALSE(console::skip_run(input));
  console::append_bytes(input, std::string(1000, 'y') + "\x02y 42");
  input.at_end = true;
  EXPECT_TRUE(console::skip_run(input));
  const console::NextEntry next = console::take_entry(input);
  EXPECT_EQ(next.status, NextEntryStatus::entry);
  EXPECT_EQ(next.text, "42");
}

// The longest entry is taken whole, followed by more or at the end of the
// input; one byte more is too long, and its run is skipped.
TEST(TakeEntry, LongestEntryWholeAndOneMoreTooLong) {
  const std::string longest(console::longest_entry, '7');
  for (const std::string& after : {std::string(" 42"), std::string("\n42"), std::string()}) {
    SCOPED_TRACE(testing::Message() << "followed by \"" << after << "\"");
    InputBuffer whole = holding(longest + after);
    const console::NextEntry entry = console::take_entry(whole);
    EXPECT_EQ(entry.status, NextEntryStatus::entry);
    EXPECT_EQ(entry.text.size(), console::longest_entry);

    // Too long before the rest has come: the buffer holds no more than this.
    InputBuffer longer;
    console::open_input(longer);
    console::append_bytes(longer, longest + "7");
    const console::NextEntry refused = console::take_entry(longer);
    EXPECT_EQ(refused.status, NextEntryStatus::too_long);
    EXPECT_TRUE(refused.text.starts_with("777"));
    EXPECT_FALSE(console::skip_run(longer));
    console::append_bytes(longer, after);
    longer.at_end = true;
    EXPECT_TRUE(console::skip_run(longer));
    const console::NextEntry next = console::take_entry(longer);
    EXPECT_EQ(next.status, after.empty() ? NextEntryStatus::end_of_input : NextEntryStatus::entry);
    if (!after.empty()) {
      EXPECT_EQ(next.text, "42");
    }
  }
}

// A script's key after the entry "150": the first character after blanks
// on the entry's line, else on the next, whole (a byte outside UTF-8
// alone), with the rest of its line dropped; Enter where the next line is
// empty; none at the end of input.
TEST(TakeScriptKey, FirstCharacterThenTheRestOfItsLineDropped) {
  struct Case {
    std::string after;  // the bytes after the entry
    console::KeyTakeStatus status;
    std::string key;
    std::string left;  // unread afterwards
  };
  using console::KeyTakeStatus;
  // clang-format off
  const Case cases[] = {
      {"\ny\n5",               KeyTakeStatus::key,  "y",            "5"},
      {" y\n5",                KeyTakeStatus::key,  "y",            "5"},
      {" \t y yes\n5",         KeyTakeStatus::key,  "y",            "5"},
      {"\n \tn no\n5",         KeyTakeStatus::key,  "n",            "5"},
      {"\n\n5",                KeyTakeStatus::key,  "\n",           "5"},
      {"  \n  \n5",            KeyTakeStatus::key,  "\n",           "5"},
      {"\n\xc3\xa9\n5",         KeyTakeStatus::key,  "\xc3\xa9",      "5"},
      {"\n\xe6\xbc\xa2x\n5",     KeyTakeStatus::key,  "\xe6\xbc\xa2",  "5"},
      {"\n\xe9x\n5",            KeyTakeStatus::key,  "\xe9",          "5"},
      {"\n\xe6\xbc",            KeyTakeStatus::key,  "\xe6",          ""},
      {"\ny",                  KeyTakeStatus::key,  "y",            ""},
      {"\ny\n",                KeyTakeStatus::key,  "y",            ""},
      {"\n",                   KeyTakeStatus::none, "",             ""},
      {"\n   ",                KeyTakeStatus::none, "",             ""},
      {"",                     KeyTakeStatus::none, "",             ""}};
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "after \"" << c.after << "\"");
    InputBuffer input = holding("150" + c.after);
    ASSERT_EQ(console::take_entry(input).text, "150");
    console::ScriptKeyProgress progress;
    const console::KeyTake taken = console::take_script_key(input, progress);
    EXPECT_EQ(taken.status, c.status);
    EXPECT_EQ(taken.key.text(), c.key);
    EXPECT_EQ(taken.key.bytes, console::key_of(c.key).bytes);  // nothing left behind its bytes
    EXPECT_EQ(std::string_view(input.bytes.get() + input.begin, input.end - input.begin), c.left);
  }
}

// A key that has not all come yet is waited for, a character cut short by
// the end of what was read too.
TEST(TakeScriptKey, WaitsForTheRestOfTheKey) {
  for (const std::string_view key : {"y", "\xe6\xbc\xa2"}) {
    for (std::size_t cut = 0; cut < key.size(); ++cut) {
      SCOPED_TRACE(testing::Message() << key << " cut at " << cut);
      InputBuffer input;
      console::open_input(input);
      console::append_bytes(input, "150\n" + std::string(key.substr(0, cut)));
      ASSERT_EQ(console::take_entry(input).text, "150");
      console::ScriptKeyProgress progress;
      EXPECT_EQ(console::take_script_key(input, progress).status, console::KeyTakeStatus::needs_more);
      console::append_bytes(input, std::string(key.substr(cut)) + " and more");
      EXPECT_EQ(console::take_script_key(input, progress).status, console::KeyTakeStatus::needs_more);
      console::append_bytes(input, "\n5");
      const console::KeyTake taken = console::take_script_key(input, progress);
      EXPECT_EQ(taken.status, console::KeyTakeStatus::key);
      EXPECT_EQ(taken.key.text(), key);
      EXPECT_EQ(console::take_entry(input).status, NextEntryStatus::needs_more);
    }
  }
}

// A line typed at a terminal that does not fit the buffer: no entry in it is
// cut short and taken as a shorter one.
TEST(AppendLine, LineLongerThanTheBuffer) {
  struct Case {
    std::string line;
    std::vector<std::string_view> entries;  // taken in order; "too long" for a refusal
  };
  const std::string longest(console::longest_entry, '7');
  const std::string widest = repeated("\xF0\x9D\x84\x9E", console::longest_entry);  // 𝄞, four bytes each
  const std::string beyond(console::long_line_block_size + 10, '8');
  // clang-format off
  const Case cases[] = {
      {longest,                         {longest}},
      {"  " + longest + "  ",           {longest}},
      {widest,                          {widest}},
      {"150 " + beyond,                 {"150"}},
      {"150 3000 " + longest + "9",     {"150", "3000", "too long"}},
      {"150 3000 " + widest + "9",      {"150", "3000"}},
      {beyond,                          {"too long"}},
      {std::string(600'000, ' ') + "150", {"150"}},
  };
  // clang-format on
  for (const Case& test : cases) {
    SCOPED_TRACE(testing::Message() << "line of " << test.line.size() << " bytes");
    InputBuffer input;
    console::open_input(input);
    console::append_line(input, test.line);
    for (const std::string_view expected : test.entries) {
      const console::NextEntry next = console::take_entry(input);
      if (expected == "too long") {
        EXPECT_EQ(next.status, NextEntryStatus::too_long);
        ASSERT_TRUE(console::skip_run(input));
      } else {
        EXPECT_EQ(next.status, NextEntryStatus::entry);
        EXPECT_EQ(next.text, expected);
      }
    }
    EXPECT_EQ(console::take_entry(input).status, NextEntryStatus::needs_more);
  }
}

#if !defined(_WIN32)
// Input that arrives in the pieces given, one read each: a socket of
// packets, where each read returns one packet.
class InPieces : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET, 0, ends), 0); }
  void TearDown() override {
    ::close(ends[0]);
    ::close(ends[1]);
  }
  void send_pieces(std::initializer_list<std::string_view> pieces) {
    for (const std::string_view piece : pieces) {
      ASSERT_EQ(::write(ends[1], piece.data(), piece.size()), static_cast<ssize_t>(piece.size()));
    }
    ::shutdown(ends[1], SHUT_WR);
  }
  // The entries, as take_entry gives them, each after reads as needed.
  std::vector<std::string> entries() {
    InputBuffer input;
    console::open_input(input);
    std::vector<std::string> taken;
    for (;;) {
      const console::NextEntry next = console::take_entry(input);
      if (next.status == NextEntryStatus::needs_more) {
        console::read_more(input, ends[0]);
        continue;
      }
      if (next.status != NextEntryStatus::entry) return taken;
      taken.emplace_back(next.text);
    }
  }
  int ends[2] = {-1, -1};
};

TEST_F(InPieces, ByteOrderMarkSplitAcrossReadsIsDropped) {
  send_pieces({"\xEF", "\xBB",
               "\xBF"
               "150\n"});
  EXPECT_EQ(entries(), std::vector<std::string>{"150"});
}

TEST_F(InPieces, EntrySplitAcrossReadsIsOne) {
  send_pieces({"15", "0 30", "00\n"});
  EXPECT_EQ(entries(), (std::vector<std::string>{"150", "3000"}));
}

// A CR that ends one read and the LF or NUL that begins the next are one line end.
TEST_F(InPieces, LineEndSplitAcrossReadsIsOne) {
  using namespace std::string_view_literals;
  send_pieces({"150\r"sv, "\n"sv,
               "\0"
               "3000\r"sv,
               "\0"sv});
  InputBuffer input;
  console::open_input(input);
  std::string all;
  while (console::read_more(input, ends[0])) {
  }
  all.assign(input.bytes.get() + input.begin, input.end - input.begin);
  EXPECT_EQ(all, std::string("150\n\0"
                             "3000\n",
                             10));
}

// The entries take_entry finds in `bytes` read from a file as from a pipe,
// "too long" for a refusal, whose run is then skipped. A buffer that can
// neither take an entry nor read more fails the test rather than loop.
std::vector<std::string> entries_read(const std::string& bytes) {
  std::FILE* const file = std::tmpfile();
  EXPECT_NE(file, nullptr);
  if (file == nullptr) return {};
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fflush(file);
  std::rewind(file);
  InputBuffer input;
  console::open_input(input);
  std::vector<std::string> taken;
  for (;;) {
    const console::NextEntry next = console::take_entry(input);
    if (next.status == NextEntryStatus::needs_more) {
      if (console::read_more(input, ::fileno(file)) || input.at_end) continue;
      ADD_FAILURE() << "the buffer is full and holds no entry";
      break;
    }
    if (next.status == NextEntryStatus::end_of_input) break;
    if (next.status == NextEntryStatus::entry) {
      taken.emplace_back(next.text);
      continue;
    }
    taken.emplace_back("too long");
    while (!console::skip_run(input)) console::read_more(input, ::fileno(file));
  }
  std::fclose(file);
  return taken;
}

// The limit counts characters, of one byte or several: the longest entry is
// taken whole, through a pipe and as typed, and one character more is too
// long. An entry of many-byte characters is longer than the read block.
TEST(TakeEntry, TheLimitCountsCharacters) {
  for (const std::string_view character : {"7", "\xE8\xA1\xA8", "\xF0\x9D\x84\x9E"}) {  // 7, 表, 𝄞
    for (const std::size_t count : {console::longest_entry, console::longest_entry + 1}) {
      SCOPED_TRACE(testing::Message() << count << " of " << character);
      const std::string run = repeated(character, count);
      const std::string taken = count == console::longest_entry ? run : "too long";
      EXPECT_EQ(entries_read(run + " 42\n"), (std::vector<std::string>{taken, "42"}));
      EXPECT_EQ(entries_read("42\n" + run), (std::vector<std::string>{"42", taken}));

      InputBuffer typed;
      console::open_input(typed);
      console::append_line(typed, run);
      const console::NextEntry next = console::take_entry(typed);
      EXPECT_EQ(next.status, count == console::longest_entry ? NextEntryStatus::entry : NextEntryStatus::too_long);
    }
  }
}

#endif

}  // namespace
