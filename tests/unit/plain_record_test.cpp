// SPDX-License-Identifier: MIT
// A line without quotes split where it lies, against the full reader's
// splitting of the same line: the same fields, strays and notes, in every
// dialect, over every line of a few characters that matter.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "console/command_line/csv_reader.hpp"
#include "console/command_line/plain_record.hpp"
#include "support/every_text.hpp"

namespace {

struct Split {
  std::vector<std::string> fields;
  std::vector<char> strays;
  bool comma = false;
  char other = 0;
  bool at_blanks = false;

  bool operator==(const Split&) const = default;
};

Split split_of(const console::CsvRecord& record) {
  Split split{{}, {}, record.comma_outside_quotes, record.other_delimiter_outside_quotes, record.split_at_blanks};
  for (std::size_t i = 0; i < record.fields.size(); ++i) {
    split.fields.emplace_back(record.field(i));
    split.strays.push_back(record.fields[i].stray);
  }
  return split;
}

const std::vector<console::Dialect> dialects{console::Dialect{}, console::Dialect{',', false},
                                             console::Dialect{';', false}, console::Dialect{'\t', false}};

TEST(PlainRecord, SplitsEveryShortLineAsTheFullReaderDoes) {
  // Every line of up to five of these: a digit, blanks, and each delimiter.
  const std::vector<std::string> lines = test_support::every_text("1 \t,;", 5);
  for (const console::Dialect& dialect : dialects) {
    for (const std::string& line : lines) {
      const std::string bytes = line + "\nnext line";
      console::CsvRecord plain;
      ASSERT_EQ(console::split_plain_record(bytes, dialect, plain), line.size());
      console::CsvRecord full;
      console::split_record(line, dialect, full);
      EXPECT_EQ(split_of(plain), split_of(full))
          << testing::PrintToString(line) << " with " << console::delimiter_name(dialect.delimiter);
      EXPECT_EQ(plain.raw, line);
    }
  }
}

TEST(PlainRecord, SplitsLinesOverSeveralBlocksAsTheFullReaderDoes) {
  // Lines of up to three blocks and a few bytes, a stop at any place in a
  // block or across two: controls taken with the stops and ordinary all
  // the same, and bytes above ASCII, which the record notes.
  const std::string alphabet = std::string("1a \t,;\x01\x08\x0b\x1f\x7f\x80\xe9\xff") + "\xc3\xa9";
  std::mt19937 random(20270103);
  for (int round = 0; round < 4000; ++round) {
    const std::size_t length = random() % 52;
    std::string line;
    for (std::size_t i = 0; i < length; ++i) line += alphabet[random() % alphabet.size()];
    // The next line beyond the block the line ends in, or nothing after it.
    const std::string bytes = line + (round % 2 == 0 ? "\nnext,line;\tof\xe9 more bytes than a block" : "\n");
    for (const console::Dialect& dialect : dialects) {
      console::CsvRecord plain;
      ASSERT_EQ(console::split_plain_record(bytes, dialect, plain), line.size()) << testing::PrintToString(line);
      console::CsvRecord full;
      console::split_record(line, dialect, full);
      EXPECT_EQ(split_of(plain), split_of(full))
          << testing::PrintToString(line) << " with " << console::delimiter_name(dialect.delimiter);
      const bool ascii =
          std::all_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
      EXPECT_EQ(plain.ascii, ascii) << testing::PrintToString(line);
    }
  }
}

TEST(PlainRecord, FieldsAreViewsIntoTheLine) {
  const std::string bytes = "Sierra 150 , 150.5,3000\n";
  console::CsvRecord record;
  ASSERT_EQ(console::split_plain_record(bytes, {}, record), bytes.size() - 1);
  ASSERT_EQ(record.fields.size(), 3U);
  EXPECT_EQ(record.field(0), "Sierra 150");
  EXPECT_EQ(record.field(0).data(), bytes.data());
  EXPECT_EQ(record.field(2).data(), bytes.data() + bytes.find("3000"));
}

TEST(PlainRecord, LeavesToTheFullReaderWhatIsNotAPlainLine) {
  const struct {
    std::string bytes;
    const char* why;
  } cases[] = {
      {"\"Sierra\",150\n", "a quote"},
      {"150,3\"000\n", "a quote inside a field"},
      {std::string("150,\0", 5) + "3000\n", "a NUL byte"},
      {"Sierra 150 of the bench,150.5,3000 \"\n", "a quote in the third block"},
      {std::string("Sierra 150 of the bench\0", 24) + "150.5,3000\n", "a NUL byte in the second block"},
      {"Sierra 150 of the bench,150.5,3000", "no line end in three blocks"},
      {"150,3000", "no line end yet"},
      {std::string(console::longest_entry + 1, '1') + "\n", "a line longer than an entry"},
  };
  for (const auto& c : cases) {
    console::CsvRecord record;
    EXPECT_EQ(console::split_plain_record(c.bytes, {}, record), std::string::npos) << c.why;
  }
  // The longest line that is an entry is still plain.
  const std::string longest = std::string(console::longest_entry, '1') + "\n";
  console::CsvRecord record;
  EXPECT_EQ(console::split_plain_record(longest, {}, record), console::longest_entry);
}

}  // namespace
