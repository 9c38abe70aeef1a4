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

// Feeds raw text to split_record and next_record and compares the fields that come back as plain
// strings. The splitting tables go through split, which fills a fresh record and copies its fields
// out with fields_of. The reader tests go through records_of, which puts the input in a temporary
// file and loops over next_record, so line numbers and refusals show as well. A default Dialect
// lets each record choose between commas and blanks; one from dialect_named fixes the delimiter.
// Flags such as quoted and stray are not in the strings, so tests of them call split_record
// directly.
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
           // Every blank around a field is trimmed, not the first alone.
           Case{"150  ,3000", {"150", "3000"}},
           Case{"150 \t \t,  3000\t ", {"150", "3000"}},
           Case{"\"150\"  ,3000  ", {"150", "3000"}},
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

// Blanks are dropped outside the quotes and kept inside them, and a doubled quote inside becomes
// one. Where the quotes do not enclose the whole field, they stay in the text, so a malformed
// field can be shown as it was typed.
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
  // The field text has lost its quotes by now, so only the flag tells "1" in quotes from a bare 2.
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
  EXPECT_EQ(split("150,5 \t ;3000  ", semicolon), (Fields{"150,5", "3000"}));
  EXPECT_EQ(split("150 5  \t3000  ", tab), (Fields{"150 5", "3000"}));
  EXPECT_EQ(split("150 3000", comma), (Fields{"150 3000"}));
  EXPECT_TRUE(console::takes_decimal_comma(semicolon));
  EXPECT_FALSE(console::takes_decimal_comma(comma));
  EXPECT_FALSE(console::dialect_named("|").has_value());
  EXPECT_EQ(*console::dialect_named("\t"), tab);
}

TEST(CsvRecord, QuotedFieldsSplitBackWhateverTheyHold) {
  // Fields that would not survive without quotes: outer blanks would be trimmed, and delimiters
  // and line ends would split. The empty field and the one made of two quotes must also stay
  // distinct.
  const Fields fields{"", " lead", "trail ", "a,b", "a;b", "tab\there", "\"quoted\"", "two\nlines", "#1", "\"\""};
  for (const std::string_view name : {",", ";", "tab"}) {
    const console::Dialect dialect = *console::dialect_named(name);
    SCOPED_TRACE(testing::PrintToString(std::string(name)));
    std::string joined;
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (i > 0) joined += dialect.delimiter;
      joined += '"';
      // Each quote inside is doubled. The last field, two quotes, is thus written as six: four for
      // its content and two around it.
      for (const char c : fields[i]) joined += c == '"' ? std::string("\"\"") : std::string(1, c);
      joined += '"';
    }
    EXPECT_EQ(split(joined, dialect), fields);
  }
}

TEST(CsvRecord, StrayDelimitersAreNoted) {
  console::CsvRecord record;
  // There is no comma and no blank, so the whole text is one field, and the ';' in it is noted
  // both on the field and on the record.
  console::split_record("150;3000", {}, record);
  ASSERT_EQ(record.fields.size(), 1U);
  EXPECT_EQ(record.fields[0].stray, ';');
  EXPECT_EQ(record.other_delimiter_outside_quotes, ';');
  // The comma separates here, so the tab stays inside the second field and is noted there only.
  // The record is reused, so the ';' of the previous call must not linger in the first field.
  console::split_record("150,5\t3000", {}, record);
  ASSERT_EQ(record.fields.size(), 2U);
  EXPECT_EQ(record.fields[0].stray, 0);
  EXPECT_EQ(record.fields[1].stray, '\t');
  // A ';' in quotes is content, not a stray delimiter, and both marks must be back at 0 after the
  // earlier calls.
  console::split_record("\"a;b\",1", {}, record);
  EXPECT_EQ(record.fields[0].stray, 0);
  EXPECT_EQ(record.other_delimiter_outside_quotes, 0);
  EXPECT_TRUE(record.comma_outside_quotes);
}

#ifdef O_BINARY
// Where the platform has a text mode, reading in it would translate line ends before the reader
// sees them.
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
    } else if (kind == console::RecordStatus::unclosed_quote) {
      shown += "<unclosed quote>";
    } else if (kind == console::RecordStatus::not_text) {
      records.push_back(shown + "<not text>");
      break;  // as a batch leaves such a file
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
}

TEST(CsvReader, AQuoteThatNeverClosesCostsItsOwnLineAlone) {
  struct Case {
    std::string input;
    std::vector<std::string> records;
  };
  for (const Case& c : {
           // The lines after it are read again, with their own numbers.
           Case{"1,\"a\n2,3\n4,5\n", {"1:<unclosed quote>", "2:[2][3]", "3:[4][5]"}},
           Case{"x,1\n\"b,160,3000\nc,170,3000", {"1:[x][1]", "2:<unclosed quote>", "3:[c][170][3000]"}},
           Case{"\"b\n", {"1:<unclosed quote>"}}, Case{"1,\"a", {"1:<unclosed quote>"}},
           // One among the lines read again is found the same way.
           Case{"\"a\n1,\"b\n2,3\n", {"1:<unclosed quote>", "2:<unclosed quote>", "3:[2][3]"}},
           // Quotes that close inside a field on a later line were opened by mistake too.
           Case{"\"b,1\nc,2\n\"d,3\ne,4\n", {"1:<unclosed quote>", "2:[c][2]", "3:<unclosed quote>", "4:[e][4]"}},
           // Quotes over lines that close at a field's end are one record.
           Case{"\"a\nb\",1\n2,3\n", {"1:[a\nb][1]", "3:[2][3]"}},
           Case{"\"a\"x,1\n", {"1:[\"a\"x][1]"}},  // on one line, a field as written
       }) {
    SCOPED_TRACE(testing::PrintToString(c.input));
    EXPECT_EQ(records_of(c.input), c.records);
  }
}

TEST(CsvReader, ANulByteIsNoText) {
  using namespace std::string_literals;
  EXPECT_EQ(records_of("1,2\n3\0,4\n5,6\n"s), (std::vector<std::string>{"1:[1][2]", "2:<not text>"}));
  // UTF-16 as Excel's "Unicode text" writes it.
  EXPECT_EQ(records_of("\xFF\xFEw\0,\0\n\0"s), (std::vector<std::string>{"1:<not text>"}));
  EXPECT_EQ(records_of("\"a\n\0\"\n"s), (std::vector<std::string>{"2:<not text>"}));
  // CR NUL is a line end, not a NUL in the text.
  EXPECT_EQ(records_of("1,2\r\0"
                       "3,4\n"s),
            (std::vector<std::string>{"1:[1][2]", "2:[3][4]"}));
}

TEST(CsvReader, TooLongRecordsAreSkippedWhole) {
  // Each half is about half the limit, but two of them exceed it by at least 19 bytes, even when
  // the division rounds down.
  const std::string half(console::longest_entry / 2 + 10, 'x');
  // Two lines in quotes, longer together than the longest entry: one
  // refusal, and reading goes on after the quotes close.
  EXPECT_EQ(records_of("\"" + half + "\n" + half + "\",1\n2,3\n"),
            (std::vector<std::string>{"1:<too long>", "3:[2][3]"}));
  const std::string longest(console::longest_entry + 1, 'y');
  EXPECT_EQ(records_of(longest + "\n4,5\n"), (std::vector<std::string>{"1:<too long>", "2:[4][5]"}));
}

TEST(CsvReader, FieldOverLinesAtTheLimitIsTaken) {
  // A field in quotes over two lines, its line end between them counted:
  // longest_entry characters in all are taken, one more refused.
  for (const std::size_t size : {console::longest_entry, console::longest_entry + 1}) {
    SCOPED_TRACE(size);
    const std::string first_line(console::longest_entry / 2, 'a');
    const std::string field = first_line + "\n" + std::string(size - first_line.size() - 1, 'b');
    ASSERT_EQ(field.size(), size);
    const std::vector<std::string> records = records_of("\"" + field + "\",1\n2,3\n");
    ASSERT_EQ(records.size(), 2U);
    if (size == console::longest_entry) {
      EXPECT_EQ(records[0], "1:[" + field + "][1]") << records[0].substr(0, 20);
    } else {
      EXPECT_EQ(records[0].substr(0, 40), "1:<too long>");
    }
    EXPECT_EQ(records[1], "3:[2][3]");
  }
}

TEST(CsvReader, TheLimitIsAFieldsNotItsLines) {
  // Two fields of the longest and an entry: a line longer than any entry, read whole.
  const std::string note(console::longest_entry, 'n');
  const std::string quoted(console::longest_entry - 10, 'q');
  EXPECT_EQ(records_of(note + "," + note + ",1\n2,3\n"),
            (std::vector<std::string>{"1:[" + note + "][" + note + "][1]", "2:[2][3]"}));
  EXPECT_EQ(records_of("\"" + quoted + "\n" + quoted + "\"\n"),
            (std::vector<std::string>{"1:<too long>"}));  // one field over two lines
  EXPECT_EQ(records_of("\"" + quoted + "\n\"," + note + ",1\n"),
            (std::vector<std::string>{"1:[" + quoted + "\n][" + note + "][1]"}));
  // One field of one character more, amid short ones; a record past longest_record.
  EXPECT_EQ(records_of("1," + note + "n,2\n3,4\n"), (std::vector<std::string>{"1:<too long>", "2:[3][4]"}));
  std::string wide;
  while (wide.size() <= console::longest_record) wide += note + ",";
  EXPECT_EQ(records_of(wide + "1\n3,4\n"), (std::vector<std::string>{"1:<too long>", "2:[3][4]"}));
}

// The limits count characters: a field of the longest in characters of
// one, three or four bytes is taken, one character more refused; a record
// over lines is refused past longest_record characters alone.
TEST(CsvReader, TheLimitsCountCharacters) {
  for (const std::string_view character : {"n", "\xE8\xA1\xA8", "\xF0\x9D\x84\x9E"}) {  // n, 表, 𝄞
    std::string longest;
    for (std::size_t i = 0; i < console::longest_entry; ++i) longest += character;
    SCOPED_TRACE(longest.size());
    const std::string more = longest + std::string(character);
    EXPECT_EQ(records_of("1," + longest + ",2\n3,4\n"),
              (std::vector<std::string>{"1:[1][" + longest + "][2]", "2:[3][4]"}));
    EXPECT_EQ(records_of("1," + more + ",2\n3,4\n"), (std::vector<std::string>{"1:<too long>", "2:[3][4]"}));
    EXPECT_EQ(records_of("\"" + more + "\",2\n3,4\n"), (std::vector<std::string>{"1:<too long>", "2:[3][4]"}));
    // Records of longest_record characters, quotes, delimiters and line
    // ends among them, on one line and over eight: taken; one more refused.
    const auto of = [&](std::size_t count) { return longest.substr(0, count * character.size()); };
    const std::size_t l = console::longest_entry;
    std::string line = longest;
    for (int i = 1; i < 7; ++i) line += "," + longest;
    std::string lines = "\"" + of(l - 1);
    for (int i = 1; i < 7; ++i) lines += "\n\",\"" + of(l - 1);
    for (const bool one_more : {false, true}) {
      const std::string last = of(l - 7) + (one_more ? std::string(character) : "");
      const std::vector<std::string> on_one = records_of(line + "," + last + "\n3,4\n");
      ASSERT_EQ(on_one.size(), 2U);
      EXPECT_EQ(on_one[0] == "1:<too long>", one_more);
      const std::string last_over_lines = of(l - 23) + (one_more ? std::string(character) : "");
      const std::vector<std::string> over_lines = records_of(lines + "\n\",\"" + last_over_lines + "\"\n3,4\n");
      ASSERT_EQ(over_lines.size(), 2U);
      EXPECT_EQ(over_lines[0] == "1:<too long>", one_more);
      EXPECT_EQ(over_lines[1], "9:[3][4]");
    }
  }
}

}  // namespace
