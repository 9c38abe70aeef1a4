// SPDX-License-Identifier: MIT
// Csv records as spreadsheets write them: quotes, "" in quotes, delimiters
// and line ends in quotes, comma or blanks per record, ';' and tab
// delimiters, and records over several lines read through a file.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <string_view>
#include <vector>

#include "console/command_line/csv_reader.hpp"
#include "support/temporary_folder.hpp"

namespace {

using namespace std::string_view_literals;

std::vector<std::string> fields_of(const console::CsvRecord& record) {
  std::vector<std::string> fields;
  for (std::size_t i = 0; i < record.fields.size(); ++i) fields.emplace_back(record.field(i));
  return fields;
}

std::vector<std::string> split(std::string_view raw, console::Dialect dialect = {}) {
  console::CsvRecord record;
  console::split_record(raw, dialect, record);
  return fields_of(record);
}

using Fields = std::vector<std::string>;

TEST(CsvRecord, CommaOrBlanksNeverBoth) {
  struct Case {
    std::string_view raw;
    Fields fields;
  };
  for (const Case& c : {
           Case{"150,3000", {"150", "3000"}},
           Case{" 150 , 3000 ", {"150", "3000"}},
           Case{"150 3000", {"150", "3000"}},
           Case{"150\t \t3000", {"150", "3000"}},
           // A comma outside quotes: commas alone separate.
           Case{"8 29,99", {"8 29", "99"}},
           Case{"a b,c", {"a b", "c"}},
           // A comma in quotes does not count.
           Case{"\"8,5\" 29", {"8,5", "29"}},
           Case{"1,,45", {"1", "", "45"}},
           Case{"1,25,", {"1", "25", ""}},
           Case{",", {"", ""}},
           Case{"", {}},
           Case{"  \t ", {}},
       }) {
    SCOPED_TRACE(testing::PrintToString(c.raw));
    EXPECT_EQ(split(c.raw), c.fields);
  }
}

TEST(CsvRecord, Quotes) {
  struct Case {
    std::string_view raw;
    Fields fields;
  };
  for (const Case& c : {
           Case{"\"weight\",\"velocity\"", {"weight", "velocity"}},
           Case{"\"Weight (gr)\" , \"Velocity [m/s]\"", {"Weight (gr)", "Velocity [m/s]"}},
           Case{"\"a \"\"b\"\" c\",1", {"a \"b\" c", "1"}},
           Case{"\"\",\"x\"", {"", "x"}},
           Case{"\"two\nlines\",1", {"two\nlines", "1"}},
           Case{"\"a b\" \"c\"", {"a b", "c"}},
           // A quote inside a field without quotes is a character of it.
           Case{"5\" bullet,1", {"5\" bullet", "1"}},
           // Text after closing quotes: the field as written.
           Case{"\"150\"x,1", {"\"150\"x", "1"}},
           // Quotes never closed: the field as written.
           Case{"1,\"abc", {"1", "\"abc"}},
       }) {
    SCOPED_TRACE(testing::PrintToString(c.raw));
    EXPECT_EQ(split(c.raw), c.fields);
  }
  console::CsvRecord record;
  console::split_record("\"1\",2", {}, record);
  EXPECT_TRUE(record.fields[0].quoted);
  EXPECT_FALSE(record.fields[1].quoted);
}

TEST(CsvRecord, DelimitersOfTheirOwn) {
  const console::Dialect semicolon = *console::dialect_named(";");
  const console::Dialect tab = *console::dialect_named("tab");
  const console::Dialect comma = *console::dialect_named(",");
  EXPECT_EQ(split("150,5;3000", semicolon), (Fields{"150,5", "3000"}));
  EXPECT_EQ(split(" 150,5 ; \"a;b\" ;", semicolon), (Fields{"150,5", "a;b", ""}));
  EXPECT_EQ(split("Weight (gr)\tVelocity (fps)", tab), (Fields{"Weight (gr)", "Velocity (fps)"}));
  EXPECT_EQ(split("150 5\t 3000 ", tab), (Fields{"150 5", "3000"}));
  EXPECT_EQ(split("150 3000", comma), (Fields{"150 3000"}));
  EXPECT_TRUE(console::takes_decimal_comma(semicolon));
  EXPECT_FALSE(console::takes_decimal_comma(comma));
  EXPECT_FALSE(console::dialect_named("|").has_value());
  EXPECT_EQ(*console::dialect_named("\t"), tab);
}

TEST(CsvRecord, QuotedFieldsSplitBackWhateverTheyHold) {
  const Fields fields{"", " lead", "trail ", "a,b", "a;b", "tab\there", "\"quoted\"", "two\nlines", "#1", "\"\""};
  for (const std::string_view name : {",", ";", "tab"}) {
    const console::Dialect dialect = *console::dialect_named(name);
    SCOPED_TRACE(testing::PrintToString(std::string(name)));
    std::string joined;
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (i > 0) joined += dialect.delimiter;
      joined += '"';
      for (const char c : fields[i]) joined += c == '"' ? std::string("\"\"") : std::string(1, c);
      joined += '"';
    }
    EXPECT_EQ(split(joined, dialect), fields);
  }
}

TEST(CsvRecord, StrayDelimitersAreNoted) {
  console::CsvRecord record;
  console::split_record("150;3000", {}, record);
  ASSERT_EQ(record.fields.size(), 1U);
  EXPECT_EQ(record.fields[0].stray, ';');
  EXPECT_EQ(record.other_delimiter_outside_quotes, ';');
  console::split_record("150,5\t3000", {}, record);
  ASSERT_EQ(record.fields.size(), 2U);
  EXPECT_EQ(record.fields[0].stray, 0);
  EXPECT_EQ(record.fields[1].stray, '\t');
  console::split_record("\"a;b\",1", {}, record);
  EXPECT_EQ(record.fields[0].stray, 0);
  EXPECT_EQ(record.other_delimiter_outside_quotes, 0);
  EXPECT_TRUE(record.comma_outside_quotes);
}

#ifdef O_BINARY
constexpr int read_as_bytes = O_RDONLY | O_BINARY;
#else
constexpr int read_as_bytes = O_RDONLY;
#endif

// The records of `input` read through a file, each as its line number and fields.
std::vector<std::string> records_of(const std::string& input, console::Dialect dialect = {}) {
  const test_support::TemporaryFolder folder{"csv_records"};
  const int fd = ::open(folder.write("input", input).c_str(), read_as_bytes);
  console::CsvReader reader;
  console::open_csv_reader(reader, dialect);
  console::CsvRecord record;
  std::vector<std::string> records;
  for (;;) {
    const console::RecordStatus kind = console::next_record(reader, fd, record);
    if (kind == console::RecordStatus::end) break;
    std::string shown = std::to_string(record.line_number) + ":";
    if (kind == console::RecordStatus::too_long) {
      shown += "<too long>";
    } else {
      for (const std::string& field : fields_of(record)) shown += "[" + field + "]";
    }
    records.push_back(shown);
  }
  ::close(fd);
  return records;
}

TEST(CsvReader, RecordsOverLinesWhateverTheirEnds) {
  for (const std::string_view end : {"\n"sv, "\r\n"sv, "\r"sv}) {
    SCOPED_TRACE(testing::PrintToString(std::string(end)));
    const std::string e(end);
    EXPECT_EQ(records_of("\xEF\xBB\xBF\"name\",\"weight\"" + e + "\"308" + e + "Win\",150" + e + "x,1" + e),
              (std::vector<std::string>{"1:[name][weight]", "2:[308\nWin][150]", "4:[x][1]"}));
  }
  // Quotes never closed run to the end of the input.
  EXPECT_EQ(records_of("1,\"a\n2,3\n"), (std::vector<std::string>{"1:[1][\"a\n2,3]"}));
}

TEST(CsvReader, TooLongRecordsAreSkippedWhole) {
  const std::string half(console::longest_entry / 2 + 10, 'x');
  // Two lines in quotes, longer together than the longest entry: one
  // refusal, and reading goes on after the quotes close.
  EXPECT_EQ(records_of("\"" + half + "\n" + half + "\",1\n2,3\n"),
            (std::vector<std::string>{"1:<too long>", "3:[2][3]"}));
  const std::string longest(console::longest_entry + 1, 'y');
  EXPECT_EQ(records_of(longest + "\n4,5\n"), (std::vector<std::string>{"1:<too long>", "2:[4][5]"}));
}

}  // namespace
