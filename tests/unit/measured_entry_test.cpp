// SPDX-License-Identifier: MIT
// Entries with their units: every spelling taken, each converted with the
// exact factors against an independent computation, and the refusals.

#include <gtest/gtest.h>

#include <string_view>

#include "console/numbers/measured_entry.hpp"
#include "console/numbers/unit_suffixes.hpp"

namespace {

using console::EntryUnits;
using console::MeasuredEntry;
using console::Quantity;
using console::Unit;

// The fields are the quantity, the unit a plain number is taken in and the unit the value is
// wanted in. Here both units are the same, so a number without a suffix comes back unchanged.
constexpr EntryUnits grains{Quantity::bullet_weight, Unit::grain, Unit::grain};
constexpr EntryUnits pounds{Quantity::powder_weight, Unit::pound, Unit::pound};
constexpr EntryUnits fps{Quantity::velocity, Unit::foot_per_second, Unit::foot_per_second};
// With no quantity there is no suffix to take, so "25g" is refused as no number at all instead of
// as an unknown unit.
constexpr EntryUnits price{std::nullopt, Unit::grain, Unit::grain};

TEST(MeasuredEntry, EverySpellingConverts) {
  struct Case {
    std::string_view text;
    EntryUnits units;
    long double expected;  // exactly, before its rounding to single precision
  };
  // The factors: 1 g = 1e8/6479891 gr, 1 lb = 16 oz = 453.59237 g, 1 ft = 0.3048 m.
  for (const Case& c : {
           Case{"150", grains, 150.0L},
           Case{"150gr", grains, 150.0L},
           Case{"150 GR", grains, 150.0L},
           // Every blank between the number and its unit, not the first alone.
           Case{"150  gr", grains, 150.0L},
           Case{"9.72 \t g", grains, 9.720000267028809L * 100000000.0L / 6479891.0L},
           Case{"9.72g", grains, 9.720000267028809L * 100000000.0L / 6479891.0L},
           Case{"3000fps", fps, 3000.0L},
           Case{"3000ft/s", fps, 3000.0L},
           Case{"914m/s", fps, 914.0L * 10000.0L / 3048.0L},
           Case{"914 mps", fps, 914.0L * 10000.0L / 3048.0L},
           Case{"1lb", pounds, 1.0L},
           Case{"8oz", pounds, 0.5L},
           Case{"1kg", pounds, 100000000.0L / 45359237.0L},
           Case{"454g", pounds, 454.0L * 100000.0L / 45359237.0L},
           Case{"1e1gr", grains, 10.0L},
           Case{"-2.5g", grains, -2.5L * 100000000.0L / 6479891.0L},
       }) {
    // PrintToString quotes the text and escapes its tab, so a failure shows exactly which blanks
    // stood before the unit.
    SCOPED_TRACE(testing::PrintToString(c.text));
    const MeasuredEntry entry = console::parse_measured(c.text, c.units);
    // A refused entry has no value worth comparing, so the test stops here instead of going on to
    // the next line.
    ASSERT_EQ(entry.status, console::MeasuredEntryStatus::number);
    // Equality is exact: one rounding of the long double must give the same float. The 9.72 rows
    // start from 9.720000267028809, the float nearest 9.72, because the typed number is rounded to
    // single precision before its factor is applied.
    EXPECT_EQ(entry.value, static_cast<float>(c.expected));
  }
}

TEST(MeasuredEntry, ToTheUnitWanted) {
  // A plain number is in the entry's default unit, converted to the one wanted.
  const EntryUnits grams_wanted{Quantity::bullet_weight, Unit::grain, Unit::gram};
  // 150 gr at 0.06479891 g each is 9.7198365 g, rounded once.
  EXPECT_EQ(console::parse_measured("150", grams_wanted).value, static_cast<float>(150.0L * 6479891.0L / 1e8L));
  // The typed unit is already the one wanted, so the value must be 9.72F itself; a detour through
  // grains could change its last bit.
  EXPECT_EQ(console::parse_measured("9.72g", grams_wanted).value, 9.72F);
  const EntryUnits kilograms{Quantity::powder_weight, Unit::kilogram, Unit::kilogram};
  EXPECT_EQ(console::parse_measured("16oz", kilograms).value, static_cast<float>(0.45359237L));
  EXPECT_EQ(console::parse_measured("500g", kilograms).value, 0.5F);
  // The decimal comma of a file separated by ';'.
  EXPECT_EQ(console::parse_measured("150,5", grains, true).value, 150.5F);
  // The decimal comma has to work with a suffix behind it too. It is taken only when the third
  // argument asks for it: without that, Refusals expects "150,5" to be no number.
  EXPECT_EQ(console::parse_measured("9,72g", EntryUnits{Quantity::bullet_weight, Unit::gram, Unit::gram}, true).value,
            9.72F);
}

TEST(MeasuredEntry, Refusals) {
  using Status = console::MeasuredEntryStatus;
  struct Case {
    std::string_view text;
    EntryUnits units;
    Status status;
    // The suffix as typed, for unknown_unit; the rows with another status expect it empty.
    std::string_view unit;
  };
  // The unit is judged before the range: "1e39xx" is an unknown unit although 1e39 is beyond a
  // float. The range is judged again after conversion: 3e38 fits a float, but 3e38 kg is about
  // 6.6e38 lb and overflows. A real unit of another quantity, such as kg for a bullet, counts as
  // unknown.
  for (const Case& c : {
           Case{"150x3000", grains, Status::not_a_number, ""},
           Case{"abc", grains, Status::not_a_number, ""},
           Case{"gr", grains, Status::not_a_number, ""},
           Case{"150,5", grains, Status::not_a_number, ""},
           Case{"1.234,5", grains, Status::not_a_number, ""},
           Case{"25usd", price, Status::not_a_number, ""},
           Case{"25g", price, Status::not_a_number, ""},
           Case{"150xy", grains, Status::unknown_unit, "xy"},
           Case{"150kg", grains, Status::unknown_unit, "kg"},
           Case{"3000gr", fps, Status::unknown_unit, "gr"},
           Case{"1e39", grains, Status::overflow, ""},
           Case{"1e39gr", grains, Status::overflow, ""},
           Case{"1e39xx", grains, Status::unknown_unit, "xx"},
           Case{"3e38kg", pounds, Status::overflow, ""},
       }) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    const MeasuredEntry entry = console::parse_measured(c.text, c.units);
    EXPECT_EQ(entry.status, c.status);
    EXPECT_EQ(entry.unit, c.unit);
  }
}

TEST(UnitSuffixes, SpellingsAndQuantities) {
  // The vectors compare in order, and the order is seen by users: the usage errors list the units
  // the same way, as in "(it takes gr, g)".
  EXPECT_EQ(console::spellings_of(Quantity::bullet_weight), (std::vector<std::string_view>{"gr", "g"}));
  EXPECT_EQ(console::spellings_of(Quantity::powder_weight), (std::vector<std::string_view>{"lb", "oz", "kg", "g"}));
  EXPECT_EQ(console::spellings_of(Quantity::velocity), (std::vector<std::string_view>{"fps", "ft/s", "mps", "m/s"}));
  EXPECT_EQ(console::unit_named("M/S"), Unit::metre_per_second);
  // A suffix must be a whole spelling, in either case; a longer word that begins with one is
  // refused.
  EXPECT_FALSE(console::unit_named("grains").has_value());
  EXPECT_EQ(console::spelling_of(Unit::foot_per_second), "fps");
  // The same factors as the metric conversions of the results.
  EXPECT_EQ(console::convert_unit(1.0F, Unit::kilogram, Unit::pound), static_cast<float>(1e8L / 45359237.0L));
  EXPECT_EQ(console::convert_unit(7000.0F, Unit::grain, Unit::pound), 1.0F);
  // A pound is 7000 gr and 16 oz, so an ounce is 7000 / 16 = 437.5 gr, which a float holds
  // exactly.
  EXPECT_EQ(console::convert_unit(1.0F, Unit::ounce, Unit::grain), 437.5F);
}

}  // namespace
