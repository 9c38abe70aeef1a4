// SPDX-License-Identifier: MIT
// A plain row read in the one scan of its line, against the record's reader
// and read_row_with over the same line: the same values, given, shortest
// texts and fields wherever the scan takes the line, and every line it
// leaves is one of those it must leave.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/command_line/csv_rows.hpp"
#include "console/command_line/line_stops.hpp"
#include "console/command_line/plain_row.hpp"
#include "console/numbers/number_entry.hpp"
#include "powder_charge/columns.hpp"
#include "support/every_text.hpp"

namespace {

// powder_charge's own: three entries, then the costs.
constexpr const console::ProgramOptions& program = powder_charge::options;
constexpr std::array<std::string_view, 1> results{"bullets"};
constexpr console::RowNames names{program.values(), program.entry_count, results};
constexpr std::array<bool, console::most_values> nothing_fixed{};

console::CsvRecord record_of(std::string_view raw, const console::Dialect& dialect = {}) {
  console::CsvRecord record;
  console::split_record(raw, dialect, record);
  return record;
}

struct Layout {
  console::RowLayout layout;
  console::RowReading reading;
  console::PlainRowPlan plan;
};

Layout layout_of(std::string_view header, bool metric = false, const console::Dialect& dialect = {},
                 console::Encoding encoding = console::Encoding::guessed, bool every_field_kept = true) {
  std::size_t missing = 0;
  Layout made{console::header_layout(record_of(header), names, {}, nothing_fixed, missing), {}, {}};
  made.reading = console::row_reading(made.layout, names, metric, console::takes_decimal_comma(dialect));
  // Every field kept, to be seen (a plan keeps any field it is given), or
  // the first alone, as a name, so that each entry's field is read in its word.
  std::vector<std::ptrdiff_t> kept(every_field_kept ? made.layout.columns.size() : 1);
  for (std::size_t i = 0; i < kept.size(); ++i) kept[i] = static_cast<std::ptrdiff_t>(i);
  made.plan = console::plain_row_plan(made.reading, dialect, encoding == console::Encoding::windows_1252, kept);
  return made;
}

// The same layout with the first field alone kept.
Layout name_kept_layout_of(std::string_view header) { return layout_of(header, false, {}, {}, false); }

// The kept fields of a line the plan took are the record's.
void expect_kept_fields(const Layout& made, std::span<const std::string_view> kept, const console::CsvRecord& record) {
  ASSERT_EQ(record.fields.size(), made.plan.fields);
  for (std::size_t i = 0; i < made.plan.fields; ++i) {
    if (made.plan.kept[i] == console::not_kept) continue;
    EXPECT_EQ(kept[made.plan.kept[i]], record.field(i)) << i;
  }
}

void expect_same_row(const console::RowValues& plain, const console::RowValues& full) {
  EXPECT_EQ(full.refusal, "");
  EXPECT_FALSE(full.overflow);
  EXPECT_EQ(plain.given, full.given);
  for (std::size_t i = 0; i < console::most_values; ++i) {
    // Bit for bit: a zero's sign too.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(plain.values[i]), std::bit_cast<std::uint32_t>(full.values[i])) << i;
  }
  ASSERT_EQ(plain.shortest_count, full.shortest_count);
  for (std::size_t i = 0; i < full.shortest_count; ++i) {
    EXPECT_EQ(plain.shortest[i], full.shortest[i]);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(plain.shortest_values[i]),
              std::bit_cast<std::uint32_t>(full.shortest_values[i]));
  }
}

TEST(PlainRow, ReadsALineAsTheRecordsReaderAndReadRowWithDo) {
  for (const Layout& made :
       {layout_of("name,powder,price,charge,primer"), name_kept_layout_of("name,powder,price,charge,primer")}) {
    ASSERT_TRUE(made.plan.usable);
    struct Case {
      std::string_view line;
      bool taken;
    };
    for (const Case& c : {
             Case{"Load 1,3.283,52.2,29,0.05", true},
             Case{"Load 1 , 3.283 ,52.2,  29  ,0.05", true},
             Case{"x,15.7,41,37.075,0", true},
             Case{"7,-0,0,00150,1e3", true},
             Case{"a,123456789,12345678,1.10,.5", true},  // longer than a word, leading zeros, trailing zeros
             Case{"a,16777217,0.000000001,5.,2.5E-2", true},
             Case{"a b c d e f g h i j k,1,2,3,4", true},
             Case{"a,1,2,3,4\r", false},  // a CR in a field: no number
             Case{"a,1,2,3,", false},     // an empty cost: the option's value
             Case{"a,1,2,3", false},      // a field missing
             Case{"a,,2,3,4", false},     // an empty entry within the line
             Case{"a,.,2,3,4", false},    // a point alone
             Case{"a,1,2,.,4", false},
             Case{"a,1,2,3,4,", false},  // a field too many, if empty
             Case{"a,1,2,3,4,5", false},
             Case{"a,-1,2,3,4", false},
             Case{"a,1gr,2,3,4", false},
             Case{"a,3.4e39,2,3,4", false},
             Case{"a,abc,2,3,4", false},
             Case{"a,42.99/100,2,3,4", false},
             Case{"\"a\",1,2,3,4", false},
             Case{"a\t,1,2,3,4", false},
             Case{"a;b,1,2,3,4", false},
             Case{"caf\xc3\xa9,1,2,3,4", true},
             Case{"caf\xe9,1,2,3,4", true},
             Case{"caf\xc3\xa9 \xc3\xa9t\xc3\xa9 de la f\xc3\xaate,1,2,3,4",
                  true},  // above ASCII in each half of two blocks
             Case{"a,1\xc2\xb7,2,3,4", false},
             Case{" a,1,2,3,4", false},
             Case{"#a,1,2,3,4", false},
             Case{"-a,1,2,3,4", false},
             Case{"", false},
             Case{"a 1 2 3 4", false},
             Case{"a,1,2,3,\x01", false},
         }) {
      SCOPED_TRACE(testing::PrintToString(c.line));
      const std::string bytes = std::string(c.line) + "\nnext,1,2,3,4\n";
      console::RowValues plain;
      std::array<std::string_view, console::most_plain_fields> fields;
      const std::size_t length = console::read_plain_row(bytes, made.plan, plain, fields).length;
      ASSERT_EQ(length, c.taken ? c.line.size() : std::string_view::npos);
      if (!c.taken) continue;
      const console::CsvRecord record = record_of(c.line);
      console::RowValues full;
      console::read_row_with(full, record, made.layout, made.reading, names);
      expect_same_row(plain, full);
      expect_kept_fields(made, fields, record);
    }
  }
}

TEST(PlainRow, ReadsEveryNumberOfAFewCharactersAsReadRowWithDoes) {
  // Every field of up to four of these, each as an entry: the word path's
  // point, sign and zeros, and the longest entries near a block's end.
  const std::vector<std::string> texts = test_support::every_text("09.-e", 4);
  for (const Layout& made : {layout_of("name,powder,price,charge"), name_kept_layout_of("name,powder,price,charge")}) {
    for (const std::string& text : texts) {
      for (const std::string& line :
           {"n," + text + ",1," + text, "n,1,12345678," + text, "name of it," + text + ",2,3"}) {
        SCOPED_TRACE(testing::PrintToString(line));
        console::RowValues plain;
        std::array<std::string_view, console::most_plain_fields> fields;
        const std::string bytes = line + "\n";  // the shortest texts are views into it
        const std::size_t length = console::read_plain_row(bytes, made.plan, plain, fields).length;
        console::RowValues full;
        const console::CsvRecord record = record_of(line);
        console::read_row_with(full, record, made.layout, made.reading, names);
        // Left to the reader only where it refuses the row, or finds a number over single precision.
        ASSERT_EQ(length == std::string_view::npos, !full.refusal.empty() || full.overflow);
        if (length != std::string_view::npos) expect_same_row(plain, full);
      }
    }
  }
}

TEST(PlainRow, ReadsAnEntryInItsWordWithAnyByteAsReadRowWithDoes) {
  // Each byte at each place of an entry of one to nine characters, in a
  // field before others and in the last, at the buffer's end or before
  // another line: taken, as read_row_with reads it, wherever that reader
  // takes the row and the line has none of the bytes a plain row leaves.
  const Layout made = name_kept_layout_of("name,powder,price,charge");
  for (const std::string_view base : {"123456789", "3.1415926", "0.0500000"}) {
    for (std::size_t size = 1; size <= base.size(); ++size) {
      for (std::size_t place = 0; place < size; ++place) {
        for (int byte = 0; byte < 256; ++byte) {
          // A field's end and the line's: the sizes end each entry at each place.
          if (byte == ',' || byte == '\n') continue;
          std::string text(base.substr(0, size));
          text[place] = static_cast<char>(byte);
          const bool leaves = byte <= '\n' || byte == '"' || byte == ';';
          const std::size_t first = text.find_first_not_of(' ');
          const std::string_view trimmed =
              first == std::string::npos ? std::string_view()
                                         : std::string_view(text).substr(first, text.find_last_not_of(' ') + 1 - first);
          for (const std::string& line : {"a name," + text + ",2,3", "n,1.5,2," + text}) {
            for (const std::string_view after : {"\n", "\nnext,1,2,3\n"}) {
              SCOPED_TRACE(testing::PrintToString(line) + " " + std::to_string(place));
              const std::string bytes = line + std::string(after);
              console::RowValues plain;
              std::array<std::string_view, console::most_plain_fields> fields;
              const std::size_t length = console::read_plain_row(bytes, made.plan, plain, fields).length;
              const console::CsvRecord record = record_of(line);
              console::RowValues full;
              console::read_row_with(full, record, made.layout, made.reading, names);
              // A unit or a price the reader may take; a plain row's entry is a plain number.
              const console::NumberEntry entry = console::parse_number(trimmed);
              const bool plain_number = entry.status == console::NumberEntryStatus::number && !(entry.value < 0.0F);
              const bool read = full.refusal.empty() && !full.overflow && !leaves && plain_number;
              ASSERT_EQ(length, read ? line.size() : std::string_view::npos);
              if (!read) continue;
              expect_same_row(plain, full);
              expect_kept_fields(made, fields, record);
            }
          }
        }
      }
    }
  }
}

TEST(PlainRow, TakesANameWithAnyByteButThoseItLeaves) {
  // Each byte in a name, at each place of a block and across two: a control
  // above LF, a blank or a byte above ASCII is ordinary (the last noted);
  // the controls up to LF, a quote, a ';' and a comma (a field too many)
  // leave the line.
  const Layout made = layout_of("name,powder,price,charge");
  for (int byte = 0; byte < 256; ++byte) {
    const char c = static_cast<char>(byte);
    const bool leaves = byte <= '\n' || c == '"' || c == ';' || c == ',';
    for (std::size_t place = 1; place < 2 * console::line_block_size + 1; ++place) {
      std::string line(place, 'n');
      line += c;
      line += "n,1.5,2,30";
      const std::string bytes = line + "\n";
      std::array<std::string_view, console::most_plain_fields> fields;
      console::RowValues plain;
      const console::PlainLine read = console::read_plain_row(bytes, made.plan, plain, fields);
      ASSERT_EQ(read.length, leaves ? std::string_view::npos : line.size()) << byte << " at " << place;
      if (leaves) continue;
      EXPECT_EQ(read.ascii, byte < 0x80);
      EXPECT_EQ(fields[0], line.substr(0, place + 2));
      EXPECT_EQ(plain.values[program.value_index("powder")], 1.5F);
    }
  }
}

TEST(PlainRow, IsPlannedOnlyForCommasAndPlainNumbers) {
  EXPECT_TRUE(layout_of("powder,price,charge").plan.usable);
  EXPECT_TRUE(layout_of("powder,price,charge", true).plan.usable);     // metric: still the units wanted
  EXPECT_FALSE(layout_of("powder,price,charge,reloads").plan.usable);  // a whole number's check
  EXPECT_FALSE(layout_of("powder (kg),price,charge").plan.usable);     // a unit of its own: converted
  EXPECT_FALSE(layout_of("powder,price,charge", false, {';', false}).plan.usable);
  EXPECT_FALSE(layout_of("powder,price,charge", false, {}, console::Encoding::windows_1252).plan.usable);
  const Layout made = layout_of("note,powder,price,charge,name");
  ASSERT_TRUE(made.plan.usable);
  EXPECT_EQ(made.plan.fields, 5U);
  EXPECT_EQ(made.plan.entries[0], console::no_entry);
  EXPECT_EQ(made.plan.entries[4], console::no_entry);
  // The kept cells by their fields; a cell of no field is none of them.
  const std::array<std::ptrdiff_t, 3> kept{4, -1, 0};
  const console::PlainRowPlan plan = console::plain_row_plan(made.reading, {}, false, kept);
  EXPECT_EQ(plan.kept[0], 2);
  EXPECT_EQ(plan.kept[4], 0);
  for (const std::size_t field : {1U, 2U, 3U}) EXPECT_EQ(plan.kept[field], console::not_kept) << field;
  // An entry's field that is no kept cell is read in its word; past the last field, none.
  const Layout named = name_kept_layout_of("name,powder,price,charge");
  EXPECT_EQ(named.plan.kinds[0], console::PlainField::scanned);
  for (const std::size_t field : {1U, 2U, 3U}) EXPECT_EQ(named.plan.kinds[field], console::PlainField::number) << field;
  EXPECT_EQ(named.plan.kinds[4], console::PlainField::beyond);
}

TEST(PlainRow, ReadsALineShorterThanAWord) {
  // No field has its word within the bytes: each is scanned.
  const Layout made = name_kept_layout_of("powder,price,charge");
  for (const std::string_view bytes : {"1,2,3\n", "1,2,3.5\n", "1,22,3.5\n"}) {
    console::RowValues row;
    std::array<std::string_view, console::most_plain_fields> fields;
    const std::string_view line = bytes.substr(0, bytes.size() - 1);
    ASSERT_EQ(console::read_plain_row(bytes, made.plan, row, fields).length, line.size()) << line;
    console::RowValues full;
    const console::CsvRecord record = record_of(line);
    console::read_row_with(full, record, made.layout, made.reading, names);
    expect_same_row(row, full);
    expect_kept_fields(made, fields, record);
  }
}

// A row hands its line to be written back whole only where the line holds
// its kept cells, in their order, then its entries' shortest texts, each
// as it is written: untrimmed, a kept one not led by a '#' (which is
// written in quotes).
TEST(PlainRow, HandsItsLineWhereItHoldsItsCellsAsWritten) {
  struct Case {
    std::string_view header;
    std::vector<std::ptrdiff_t> kept;  // the field of each kept cell
    std::string_view line;
    bool whole;
  };
  const std::vector<std::ptrdiff_t> name{0};
  for (const Case& c : {
           Case{"name,powder,price,charge", name, "Load 1,3.283,52.2,29", true},
           Case{"name,powder,price,charge", name, "caf\xc3\xa9,1,2,3", true},
           Case{"name,powder,price,charge", name, "Load 1,3.283,52.20,29", false},  // not the shortest text
           Case{"name,powder,price,charge", name, "Load 1,1e3,52.2,29", false},
           Case{"name,powder,price,charge", name, "Load 1,0150,52.2,29", false},
           Case{"name,powder,price,charge", name, "Load 1, 3.283,52.2,29", false},  // trimmed
           Case{"name,powder,price,charge", name, "Load 1 ,3.283,52.2,29", false},
           Case{"name,powder,price,charge", name, "Load 1,3.283,52.2,29 ", false},
           Case{"name,powder,price,charge", {}, "Load 1,3.283,52.2,29", false},  // a field passed over
           Case{"powder,price,charge", {}, "3.283,52.2,29", true},
           Case{"powder,name,price,charge", {1}, "3.283,a,52.2,29", false},  // a kept cell among the entries
           Case{"name,note,powder,price,charge", {0, 1}, "a,b,1,2,3", true},
           Case{"name,note,powder,price,charge", {0, 1}, "a,,1,2,3", true},
           Case{"name,note,powder,price,charge", {0, 1}, "a,#b,1,2,3", false},
           Case{"name,note,powder,price,charge", {1, 0}, "a,b,1,2,3", false},  // kept in another order
           Case{"name,powder,price,charge", {0, 5}, "a,1,2,3", false},         // a kept cell of no field
       }) {
    SCOPED_TRACE(testing::PrintToString(c.line));
    Layout made = layout_of(c.header);
    made.plan = console::plain_row_plan(made.reading, {}, false, c.kept);
    ASSERT_TRUE(made.plan.usable);
    const std::string bytes = std::string(c.line) + "\nnext,1,2,3,4\n";
    console::RowValues row;
    std::array<std::string_view, console::most_plain_fields> fields;
    ASSERT_EQ(console::read_plain_row(bytes, made.plan, row, fields).length, c.line.size());
    EXPECT_EQ(row.line_fields, c.whole ? c.line : std::string_view());
    if (c.whole) {
      EXPECT_EQ(row.line_fields.data(), bytes.data());
    }
  }
  // The record's reader hands none.
  const Layout made = name_kept_layout_of("name,powder,price,charge");
  console::RowValues row;
  row.line_fields = "a,1,2,3";
  console::read_row_with(row, record_of("a,1,2,3"), made.layout, made.reading, names);
  EXPECT_EQ(row.line_fields, "");
}

TEST(PlainRow, LeavesALineWithoutItsLineEndOrLongerThanAnEntry) {
  const Layout made = layout_of("name,powder,price,charge");
  console::RowValues row;
  std::array<std::string_view, console::most_plain_fields> fields;
  EXPECT_EQ(console::read_plain_row("a,1,2,3", made.plan, row, fields).length, std::string_view::npos);
  const std::string long_name(console::longest_entry, 'a');
  EXPECT_EQ(console::read_plain_row(long_name + ",1,2,3\n", made.plan, row, fields).length, std::string_view::npos);
}

}  // namespace
