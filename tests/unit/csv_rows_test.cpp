// SPDX-License-Identifier: MIT
// What a batch line holds: skipped lines, headers, and a row checked whole
// before anything is computed, against a table of lines with and without
// a header.

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/command_line/csv_rows.hpp"
#include "powder_charge/columns.hpp"

namespace {

// powder_charge's own: three entries, then bullet, primer, case and reloads.
constexpr const console::ProgramOptions& program = powder_charge::options;
constexpr std::array<std::string_view, 1> results{"bullets"};
constexpr console::RowNames names{program.values(), program.entry_count, results};
constexpr std::size_t bullet = program.value_index("bullet");
constexpr std::size_t reloads = program.value_index("reloads");
constexpr std::array<bool, console::most_values> nothing_fixed{};

// Splits with the default dialect, so a line with a comma outside quotes is split at commas and
// any other at blanks.
console::CsvRecord record_of(std::string_view raw) {
  console::CsvRecord record;
  console::split_record(raw, {}, record);
  return record;
}

TEST(CsvRows, WhatALineHolds) {
  using console::RecordUse;
  struct Case {
    std::string_view line;
    bool first;
    RecordUse use;
    std::size_t header_fields = 0;  // the fields of the header above it, where there is one
  };
  for (const Case& c : {
           Case{"1 25 45", true, RecordUse::row}, Case{"", false, RecordUse::skipped},
           Case{" \t ", true, RecordUse::skipped}, Case{",,,", true, RecordUse::skipped},
           Case{"# powder, price, charge", true, RecordUse::skipped}, Case{"  #1 25 45", false, RecordUse::skipped},
           Case{"powder_lb,price,charge_gr", true, RecordUse::header},
           Case{"\"powder\",\"price\"", true, RecordUse::header},
           Case{"\"\",\"powder\"", true, RecordUse::header},  // R's row names come first
           Case{"\"Load\";\"Weight (gr)\"", true, RecordUse::header},
           Case{"powder_lb,price,charge_gr", false, RecordUse::row}, Case{"-1,25,45", true, RecordUse::row},
           Case{"\" powder\",\"price\"", true, RecordUse::header},  // blanks inside the quotes of a name
           Case{"\"\t\",\"price\"", true, RecordUse::header}, Case{"\" 1\",\"25\"", true, RecordUse::row},
           // Under a header, a line starting with # is a row where it has the header's fields.
           Case{"#2 Sierra,25,45", false, RecordUse::row, 3}, Case{"  #2,25,45", false, RecordUse::row, 3},
           Case{"# a note", false, RecordUse::skipped, 3}, Case{"# a note, two", false, RecordUse::skipped, 3},
           Case{"# a, long, note, here", false, RecordUse::skipped, 3},
           Case{"# split at blanks", false, RecordUse::skipped, 3}, Case{"# one", false, RecordUse::skipped, 1},
           Case{"#2 Sierra,25,45", true, RecordUse::skipped},  // before a header, always a comment
       }) {
    SCOPED_TRACE(testing::PrintToString(c.line));
    EXPECT_EQ(console::use_of(record_of(c.line), c.first, c.header_fields), c.use);
  }
}

TEST(CsvRows, ARowCheckedWholeWithoutAHeader) {
  struct Case {
    std::string_view line;
    std::string refusal;
    std::vector<float> entries;  // where it is taken
    bool overflow = false;
  };
  const console::RowLayout plain = console::plain_layout(names, nothing_fixed);
  for (const Case& c : {
           Case{"1 25 45", "", {1, 25, 45}},
           Case{"1,25,45", "", {1, 25, 45}},
           Case{" 1 , 25,\t45 ", "", {1, 25, 45}},
           Case{"1\t\t25  45", "", {1, 25, 45}},
           Case{"1e3,+.5,5.", "", {1000, 0.5, 5}},
           Case{"-1e3,+.5,5.", "the powder cannot be negative: \"-1e3\"", {}},
           Case{"-0,+.5,5.", "", {-0.0F, 0.5, 5}},
           Case{"1,25,45,", "", {1, 25, 45}},  // a trailing empty column
           Case{"16oz 25 45gr", "", {1, 25, 45}},
           Case{"1,,45", "an empty entry between commas", {}},
           Case{",1,25,45", "an empty entry between commas", {}},
           Case{"1 25", "the charge is missing", {}},
           Case{"1 25 45 7", "one entry too many: \"7\"", {}},
           // The first field refused names itself, whatever comes after.
           Case{"1x25 45", "not a number for the powder: \"1x25\"", {}},
           Case{"8 29,99", "not a number for the powder: \"8 29\"", {}},
           Case{"1e39 abc 45", "not a number for the price: \"abc\"", {}},
           Case{"1 25 45xy", "unknown unit \"xy\" for the charge: \"45xy\" (it takes gr, g)", {}},
           Case{"1;25;45", "not a number for the powder: \"1;25;45\"; for ';' between entries use --delimiter=';'", {}},
           // Beyond single precision, once the line is whole.
           Case{"1e39 25 45", "", {0, 25, 45}, true},
       }) {
    SCOPED_TRACE(testing::PrintToString(c.line));
    const console::RowValues row = console::read_row(record_of(c.line), plain, names, false, false);
    EXPECT_EQ(row.refusal, c.refusal);
    if (c.refusal.empty()) {
      EXPECT_EQ(row.overflow, c.overflow);
    }
    for (std::size_t i = 0; i < c.entries.size(); ++i) {
      if (c.overflow && i == 0) continue;
      EXPECT_EQ(row.values[i], c.entries[i]) << i;
      EXPECT_TRUE(row.given[i]);
    }
  }
}

TEST(CsvRows, ARowUnderAHeader) {
  std::size_t missing = 0;
  const console::RowLayout layout = console::header_layout(
      record_of("name,charge_g,Powder (oz),price,bullets,bullet,reloads"), names, {}, nothing_fixed, missing);
  EXPECT_EQ(missing, names.entry_count);
  const console::RowValues row = console::read_row(record_of("308,2.916,16,25,999,,5"), layout, names, false, false);
  EXPECT_EQ(row.refusal, "");
  EXPECT_EQ(row.values[0], 1.0F);
  EXPECT_EQ(row.values[2], console::convert_unit(2.916F, console::Unit::gram, console::Unit::grain));
  EXPECT_FALSE(row.given[bullet]);  // an empty cost is the option's, or the default
  EXPECT_EQ(row.values[reloads], 5.0F);
  EXPECT_EQ(console::read_row(record_of("308,,16,25"), layout, names, false, false).refusal,
            "not a number for the charge: \"\"");
  EXPECT_EQ(console::read_row(record_of("308,2,16"), layout, names, false, false).refusal, "the price is missing");
  EXPECT_EQ(console::read_row(record_of("308,2,16,25,,,0"), layout, names, false, false).refusal,
            "--reloads is a whole number from 1 to 16,777,216, not \"0\"");
  // A header without a column for an entry, unless an option gives it.
  console::header_layout(record_of("powder,charge"), names, {}, nothing_fixed, missing);
  EXPECT_EQ(missing, 1U);
  std::array<bool, console::most_values> price_given{};
  price_given[1] = true;
  console::header_layout(record_of("powder,charge"), names, {}, price_given, missing);
  EXPECT_EQ(missing, names.entry_count);
  // The message says what to do: name the column, or split the header otherwise.
  EXPECT_EQ(console::no_column_message(program.values()[0], 0),
            "no column for the powder (powder, powder_lb, powder_kg, \"Powder (oz)\", ...); name its column with "
            "--column=powder=HEADER");
  EXPECT_TRUE(console::no_column_message(program.values()[0], ';')
                  .ends_with("--column=powder=HEADER, or split the header at ';' with --delimiter=';'"));
  EXPECT_TRUE(console::no_column_message(program.values()[0], '\t')
                  .ends_with(", or split the header at tab with --delimiter=tab"));
  EXPECT_TRUE(console::no_column_message(program.values()[0], ',')
                  .ends_with(", or split the header at ',' with --delimiter=','"));
}

}  // namespace
