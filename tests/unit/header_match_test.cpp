// SPDX-License-Identifier: MIT
// A header's fields matched to the entries: a table of the spellings taken
// and of those kept as other columns, --column, and the names a message lists.

#include <gtest/gtest.h>

#include <array>
#include <string_view>
#include <vector>

#include "console/command_line/header_match.hpp"

namespace {

using console::ColumnRole;
using console::Quantity;
using console::Unit;

// Checks how match_header gives each field of a header a role and, for an entry, its index and
// unit. Two sets of names serve as input: this one, where several entries have no quantity, and
// the game one, where both have. The tests run single fields through match_one, or whole headers
// with renamed columns through match_header itself. Expected entry numbers are positions in these
// arrays, so reordering an array changes what the tests must expect.
constexpr std::array<console::EntryColumn, 7> entries{{{"powder", Quantity::powder_weight},
                                                       {"price", std::nullopt},
                                                       {"charge", Quantity::bullet_weight},
                                                       {"bullet", std::nullopt},
                                                       {"primer", std::nullopt},
                                                       {"case", std::nullopt},
                                                       {"reloads", std::nullopt}}};
constexpr std::array<std::string_view, 3> results{"bullets", "cost_per_bullet", "cost_per_round"};
constexpr console::HeaderNames names{entries, results};

// Weight is entry 0 and velocity entry 1; the option tests below refer to them by these numbers.
constexpr std::array<console::EntryColumn, 2> game_entries{
    {{"weight", Quantity::bullet_weight}, {"velocity", Quantity::velocity}}};
// Each result stands here once per unit, with the unit as part of the name, so a result is matched
// as a whole name and not as a name and a unit.
constexpr std::array<std::string_view, 6> game_results{"ogw_varment_lb",    "ogw_varment_kg", "ogw_large_game_lb",
                                                       "ogw_large_game_kg", "energy_ftlbf",   "energy_j"};
constexpr console::HeaderNames game_names{game_entries, game_results};

// Matches a header of one field. With no renamed columns given, the entries go by their own names.
console::HeaderColumn match_one(std::string_view field, const console::HeaderNames& header_names,
                                std::span<const console::ColumnName> renamed = {}) {
  const std::array<std::string_view, 1> fields{field};
  return console::match_header(fields, header_names, renamed)[0];
}

TEST(HeaderMatch, SpellingsTaken) {
  struct Case {
    std::string_view field;
    const console::HeaderNames* names;
    std::size_t entry;
    // Empty where the field names no unit, even if the entry has a quantity: "weight" gives none,
    // "weight_gr" gives grain.
    std::optional<Unit> unit;
  };
  // Case and outer blanks do not count, and a unit may follow an underscore or stand in round or
  // square brackets, with or without blanks around it. "Weight [ g ]" is therefore entry 0 in
  // grams, and both "velocity_mps" and "velocity_m/s" are entry 1 in metres per second.
  for (const Case& c : {
           Case{"weight", &game_names, 0, std::nullopt},
           Case{"WEIGHT", &game_names, 0, std::nullopt},
           Case{"  Weight ", &game_names, 0, std::nullopt},
           Case{"weight_gr", &game_names, 0, Unit::grain},
           Case{"weight_g", &game_names, 0, Unit::gram},
           Case{"Weight (gr)", &game_names, 0, Unit::grain},
           Case{"Weight(g)", &game_names, 0, Unit::gram},
           Case{"Weight [ g ]", &game_names, 0, Unit::gram},
           Case{"velocity", &game_names, 1, std::nullopt},
           Case{"velocity_fps", &game_names, 1, Unit::foot_per_second},
           Case{"velocity_mps", &game_names, 1, Unit::metre_per_second},
           Case{"Velocity (ft/s)", &game_names, 1, Unit::foot_per_second},
           Case{"Velocity [m/s]", &game_names, 1, Unit::metre_per_second},
           Case{"velocity_m/s", &game_names, 1, Unit::metre_per_second},
           Case{"powder", &names, 0, std::nullopt},
           Case{"powder_lb", &names, 0, Unit::pound},
           Case{"powder_kg", &names, 0, Unit::kilogram},
           Case{"Powder (oz)", &names, 0, Unit::ounce},
           Case{"powder_g", &names, 0, Unit::gram},
           Case{"Price", &names, 1, std::nullopt},
           Case{"charge_gr", &names, 2, Unit::grain},
           Case{"charge_g", &names, 2, Unit::gram},
           Case{"Charge (gr)", &names, 2, Unit::grain},
           Case{"bullet", &names, 3, std::nullopt},
           Case{"Primer", &names, 4, std::nullopt},
           Case{"case", &names, 5, std::nullopt},
           Case{"reloads", &names, 6, std::nullopt},
       }) {
    // PrintToString puts the field in quotes, so blanks around it show in a failure.
    SCOPED_TRACE(testing::PrintToString(c.field));
    const console::HeaderColumn column = match_one(c.field, *c.names);
    EXPECT_EQ(column.role, ColumnRole::entry);
    EXPECT_EQ(column.entry, c.entry);
    EXPECT_EQ(column.unit, c.unit);
  }
}

TEST(HeaderMatch, OtherColumns) {
  struct Case {
    std::string_view field;
    const console::HeaderNames* names;
    ColumnRole role;
  };
  // A unit counts only if the entry's quantity takes it: "weight_kg" is kept although "powder_kg"
  // is an entry, since a bullet's weight is not taken in kilograms. Price has no quantity, so
  // "price (g)" is kept as well. A field that is empty or all blanks is nothing rather than kept.
  for (const Case& c : {
           // Results, in either units, are recomputed.
           Case{"ogw_varment_lb", &game_names, ColumnRole::result},
           Case{"Energy_J", &game_names, ColumnRole::result},
           Case{"cost_per_round", &names, ColumnRole::result},
           // Never a guess: what is not spelled as above is kept.
           Case{"weight_kg", &game_names, ColumnRole::kept},
           Case{"Bullet Weight", &game_names, ColumnRole::kept},
           Case{"weights", &game_names, ColumnRole::kept},
           Case{"MV", &game_names, ColumnRole::kept},
           Case{"price_usd", &names, ColumnRole::kept},
           Case{"price (g)", &names, ColumnRole::kept},
           Case{"range_yd", &game_names, ColumnRole::kept},
           Case{"name", &game_names, ColumnRole::kept},
           Case{"", &game_names, ColumnRole::nothing},
           Case{"  ", &game_names, ColumnRole::nothing},
       }) {
    SCOPED_TRACE(testing::PrintToString(c.field));
    EXPECT_EQ(match_one(c.field, *c.names).role, c.role);
  }
}

TEST(HeaderMatch, ColumnsNamedByOption) {
  // Each pair is an entry's index and the header name that stands for it, in no particular order:
  // velocity comes before weight here.
  const std::array<console::ColumnName, 2> renamed{{{1, "MV (fps)"}, {0, "Bullet Weight"}}};
  const std::array<std::string_view, 5> fields{"mv (fps)", "Bullet Weight", "velocity", "bullet weight (g)", "MV2"};
  const std::vector<console::HeaderColumn> columns = console::match_header(fields, game_names, renamed);
  // "mv (fps)" matches "MV (fps)" whatever the case, and the unit is read from the brackets.
  EXPECT_EQ(columns[0].role, ColumnRole::entry);
  EXPECT_EQ(columns[0].entry, 1U);
  EXPECT_EQ(columns[0].unit, Unit::foot_per_second);
  EXPECT_EQ(columns[1].role, ColumnRole::entry);
  EXPECT_EQ(columns[1].entry, 0U);
  // Neither the option's name nor the field gives a unit, so none is made up.
  EXPECT_EQ(columns[1].unit, std::nullopt);
  // Once named by the option, the entry's own name is another column.
  EXPECT_EQ(columns[2].role, ColumnRole::kept);
  // The option's name takes a unit after it just as an entry's own name does. Columns 1 and 3 now
  // both stand for entry 0: match_header reports each of them and does not settle the duplicate.
  EXPECT_EQ(columns[3].role, ColumnRole::entry);
  EXPECT_EQ(columns[3].unit, Unit::gram);
  // A longer field that merely begins like the option's name is no match.
  EXPECT_EQ(columns[4].role, ColumnRole::kept);
  // The name's unit where the field has none; the field's where it has one.
  const std::array<std::string_view, 1> plain{"MV"};
  // The option said "MV (fps)" and the header only "MV": the names match without their units, and
  // feet per second comes from the option.
  const console::HeaderColumn mv = console::match_header(plain, game_names, renamed)[0];
  EXPECT_EQ(mv.role, ColumnRole::entry);
  EXPECT_EQ(mv.unit, Unit::foot_per_second);
  const std::array<console::ColumnName, 1> metres{{{1, "MV"}}};
  const std::array<std::string_view, 1> with_unit{"MV [m/s]"};
  // The other way round: the option's "MV" has no unit, so the field's own [m/s] decides.
  EXPECT_EQ(console::match_header(with_unit, game_names, metres)[0].unit, Unit::metre_per_second);
}

TEST(HeaderMatch, NamesTakenForAMessage) {
  // An entry with a quantity lists its bare name, two names with a unit suffix, and one bracketed
  // form, quoted because it contains a space. The dots stand for further spellings, such as
  // "powder_g" for the powder entry.
  EXPECT_EQ(console::names_taken(game_entries[1]), "velocity, velocity_fps, velocity_mps, \"Velocity (ft/s)\", ...");
  EXPECT_EQ(console::names_taken(game_entries[0]), "weight, weight_gr, weight_g, \"Weight (gr)\", ...");
  EXPECT_EQ(console::names_taken(entries[0]), "powder, powder_lb, powder_kg, \"Powder (oz)\", ...");
  // Without a quantity there are no units to add, so the bare name is the whole list and no dots
  // follow.
  EXPECT_EQ(console::names_taken(entries[1]), "price");
}

}  // namespace
