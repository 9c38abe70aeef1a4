// SPDX-License-Identifier: MIT
// A program's columns and the text blocks checked against them, and the
// options built from them.

#include <gtest/gtest.h>

#include <array>
#include <string_view>

#include "console/command_line/options.hpp"
#include "console/command_line/table.hpp"
#include "game_weight/columns.hpp"
#include "powder_charge/columns.hpp"

namespace {

using console::Column;
using console::Role;
using console::Shown;

// Checks three uses of a column table: matching a text block's number fields to the results shown,
// finding a column by name, and building a program's options. One small table serves all three
// tests, so its order, roles and last flag feed each expected index and count. The flag marks a
// result that is shown only with costs.
constexpr std::array<Column, 5> columns{{
    {Role::entry, "a_in", "a_mm", Shown::entry, {"a", "INCHES", "the a"}},
    {Role::result, "two", "two", Shown::two_decimals},
    {Role::cost, "fee", "fee", Shown::entry, {"fee", "COST", "the fee"}},
    {Role::result, "three", "three", Shown::three_decimals},
    {Role::result, "total", "total", Shown::three_decimals, {}, true},
}};

TEST(Table, ATextFitsWhereItsFieldsAreTheResultsShown) {
  struct Case {
    std::string_view text;
    bool with_costs;
    bool fits;
  };
  // Fields must match the shown results in number, order and decimals. Without costs those are
  // "two" then "three", so "%.2f" then "%.3f" fits; with costs "total" needs one more "%.3f".
  // Entry and cost columns take no field.
  for (const Case& c : {Case{"%.2f and %.3f", false, true}, Case{"%.2f %.3f %.3f", true, true},
                        Case{"%.2f %.3f", true, false},        // the cost's result has no field
                        Case{"%.2f %.3f %.3f", false, false},  // one field too many
                        Case{"%.3f %.3f", false, false},       // the first has two decimals
                        Case{"%.2f", false, false}, Case{"no field", false, false},
                        Case{"100% %.2f, %d %.3f", false, true}}) {  // other "%" are text
    SCOPED_TRACE(c.text);
    EXPECT_EQ(console::text_fits_columns(c.text, columns, c.with_costs), c.fits);
  }
}

TEST(Table, ColumnsFoundByName) {
  EXPECT_EQ(console::column_named(columns, "a_in"), 0U);
  // The index counts columns of every role, so "fee" is 2 here.
  EXPECT_EQ(console::column_named(columns, "fee"), 2U);
  EXPECT_EQ(console::column_named(powder_charge::columns, "cost_per_round"), 9U);
  EXPECT_EQ(console::column_named(powder_charge::columns, "can_load"), powder_charge::columns.size() - 1);
}

TEST(Table, OptionsComeFromTheColumnsThenTheCommonOnes) {
  // Being constexpr, the options are built at compile time.
  constexpr console::ProgramOptions program = console::program_options("x", columns);
  EXPECT_EQ(program.entry_count, 1U);
  EXPECT_EQ(program.value_count, 2U);
  // Results give no option, leaving "a" and "fee" ahead of the common ones. The assertion stops
  // the test before the indexing below could pass the end.
  ASSERT_EQ(program.options().size(), 2 + console::common_options.size());
  EXPECT_EQ(program.options()[0].name, "a");
  EXPECT_EQ(program.options()[0].kind, console::OptionKind::entry);
  EXPECT_EQ(program.options()[1].name, "fee");
  EXPECT_EQ(program.options()[1].kind, console::OptionKind::cost);
  EXPECT_EQ(program.options()[2].name, console::common_options[0].name);
  // Values are numbered without the result columns, so "fee" is 1 here though its column is 2.
  EXPECT_EQ(program.value_index("fee"), 1U);

  // The programs' entries, in the prompts' order.
  ASSERT_EQ(game_weight::options.entries().size(), 2U);
  EXPECT_EQ(game_weight::options.entries()[0].name, "weight");
  EXPECT_EQ(game_weight::options.entries()[1].name, "velocity");
  const console::ProgramOptions& powder = powder_charge::options;
  EXPECT_EQ(powder.entry_count, 3U);
  EXPECT_EQ(powder.value_count, 7U);
  // Rules are looked up by value index, not column index.
  EXPECT_TRUE(powder.rules[powder.value_index("reloads")].whole_from_one);
}

}  // namespace
