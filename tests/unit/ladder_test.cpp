// SPDX-License-Identifier: MIT
#include "console/numbers/ladder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/numbers/number_entry.hpp"

namespace {

using console::LadderFault;
using console::LadderKind;

// Walks the ladder from a fresh cursor until next_ladder_value returns false, so the result holds
// the values in the order the ladder gives them. Each one is copied into a string of its own,
// since the view is set anew on every turn and the list must not lean on what stood behind an
// earlier one.
std::vector<std::string> values_of(const console::Ladder& ladder) {
  std::vector<std::string> values;
  console::LadderCursor cursor{};
  std::string_view value;
  while (console::next_ladder_value(ladder, cursor, value)) values.emplace_back(value);
  return values;
}

// One ladder with the two forms its values are held to: the decimal text each step must give, and
// the float that text must then enter as. The two lists run in step, index by index, so a new row
// needs as many floats as values.
struct StepsCase {
  std::string text;
  std::vector<std::string> values;  // as number entry then reads them
  std::vector<float> floats;        // the same decimals, rounded once by the compiler
};

// GoogleTest finds this by argument-dependent lookup and uses it to show the parameter, so a
// failing row is named by its ladder text.
void PrintTo(const StepsCase& ladder, std::ostream* out) { *out << '"' << ladder.text << '"'; }

class LadderValues : public testing::TestWithParam<StepsCase> {};

// Two stages are checked apart: the ladder's stepping by its texts, then number entry by the
// floats those texts become. A failure in the first list points at the stepping, one in the loop
// at the rounding.
TEST_P(LadderValues, StepInDecimalAndRoundOnce) {
  const StepsCase& expected = GetParam();
  const console::LadderReading reading = console::read_ladder(expected.text);
  ASSERT_EQ(reading.fault, LadderFault::none);
  const std::vector<std::string> values = values_of(reading.ladder);
  EXPECT_EQ(values, expected.values);
  // The loop indexes both lists with one counter, so a difference in length has to end the test
  // here. The comparison before it does not stop, which leaves both whole lists in the failure
  // output.
  ASSERT_EQ(values.size(), expected.floats.size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    const console::NumberEntry entry = console::parse_number(values[i]);
    ASSERT_EQ(entry.status, console::NumberEntryStatus::number) << values[i];
    // Compared exactly, with no tolerance, because a value rounded twice could be off by just one
    // float. For example 16777219 lies halfway between the floats 16777218 and 16777220, and the
    // tie goes to the even one, 16777220, as the table expects.
    EXPECT_EQ(entry.value, expected.floats[i]) << values[i];
  }
}

// Each of these drifts when summed in binary: in double 0.1 + 0.1 + 0.1 is
// 0.30000000000000004, and in single precision ten steps of 0.1 from 0 pass
// 1 (1.0000001), so the last value would be lost.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Decimal, LadderValues, testing::Values(
    StepsCase{"0.1:0.5:0.1", {"0.1", "0.2", "0.3", "0.4", "0.5"}, {0.1F, 0.2F, 0.3F, 0.4F, 0.5F}},
    StepsCase{"0:1:0.1", {"0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "1"},
              {0.0F, 0.1F, 0.2F, 0.3F, 0.4F, 0.5F, 0.6F, 0.7F, 0.8F, 0.9F, 1.0F}},
    StepsCase{"40:42:0.5", {"40", "40.5", "41", "41.5", "42"}, {40.0F, 40.5F, 41.0F, 41.5F, 42.0F}},
    StepsCase{"2400:3200:400", {"2400", "2800", "3200"}, {2400.0F, 2800.0F, 3200.0F}},
    StepsCase{"3200:2400:-400", {"3200", "2800", "2400"}, {3200.0F, 2800.0F, 2400.0F}},
    StepsCase{"1:2:0.3", {"1", "1.3", "1.6", "1.9"}, {1.0F, 1.3F, 1.6F, 1.9F}},  // STOP not landed on
    StepsCase{"5:5:1", {"5"}, {5.0F}},
    StepsCase{"-0.2:0.2:0.1", {"-0.2", "-0.1", "0", "0.1", "0.2"}, {-0.2F, -0.1F, 0.0F, 0.1F, 0.2F}},
    StepsCase{"1.1:1.12:0.01", {"1.1", "1.11", "1.12"}, {1.1F, 1.11F, 1.12F}},
    StepsCase{"0.7:0.1:-0.3", {"0.7", "0.4", "0.1"}, {0.7F, 0.4F, 0.1F}},
    StepsCase{"1e3:3e3:1e3", {"1000", "2000", "3000"}, {1000.0F, 2000.0F, 3000.0F}},
    StepsCase{"1e-30:3e-30:1e-30", {"1e-30", "2e-30", "3e-30"}, {1e-30F, 2e-30F, 3e-30F}},
    StepsCase{"1e30:3e30:1e30", {"1e30", "2e30", "3e30"}, {1e30F, 2e30F, 3e30F}},
    StepsCase{"16777216:16777222:3", {"16777216", "16777219", "16777222"}, {16777216.0F, 16777220.0F, 16777222.0F}},
    StepsCase{"+.5:1.:.25", {"0.5", "0.75", "1"}, {0.5F, 0.75F, 1.0F}},
    StepsCase{"0.000001:0.000003:0.000001", {"0.000001", "0.000002", "0.000003"}, {1e-6F, 2e-6F, 3e-6F}}));
// clang-format on

TEST(LadderValues, BinarySumsWouldHaveDrifted) {
  // The reason for stepping in decimal, so that the table above tests something.
  float sum = 0.0F;
  for (int i = 0; i < 10; ++i) sum += 0.1F;
  EXPECT_NE(sum, 1.0F);
  // The first addition only doubles 0.1 and is exact; it is the second that rounds, to the double
  // just above the one nearest 0.3.
  double three_tenths = 0.1;
  three_tenths += 0.1;
  three_tenths += 0.1;
  EXPECT_NE(three_tenths, 0.3);
}

// A list is neither sorted nor checked item by item: 180 stays before 165, 1e39 is kept though it
// is beyond a float's range, and x is kept though it is no number. Each item comes back as its own
// text.
TEST(LadderValues, ListsGiveTheirItemsInOrder) {
  const console::LadderReading reading = console::read_ladder("150,180,165,1e39,0.5,0,x");
  ASSERT_EQ(reading.fault, LadderFault::none);
  EXPECT_EQ(reading.ladder.kind, LadderKind::list);
  EXPECT_EQ(values_of(reading.ladder), (std::vector<std::string>{"150", "180", "165", "1e39", "0.5", "0", "x"}));
}

// With neither a colon nor a comma the text is a ladder of one value, and it raises no fault even
// where it is not a number.
TEST(LadderValues, ASingleValueIsItsOwnText) {
  const console::LadderReading reading = console::read_ladder("abc");
  EXPECT_EQ(reading.fault, LadderFault::none);
  EXPECT_EQ(reading.ladder.kind, LadderKind::single);
  EXPECT_EQ(values_of(reading.ladder), std::vector<std::string>{"abc"});
}

// From 0.001 to 1000 by 0.001 is 999,999 steps and so 1,000,000 values. The floats just below 1000
// lie about 0.00006 apart, far less than the step, so the ladder is not refused as too fine. The
// values are counted as they come, without holding a million strings.
TEST(LadderValues, AMillionStepsKeepTheirDecimals) {
  const console::LadderReading reading = console::read_ladder("0.001:1000:0.001");
  ASSERT_EQ(reading.fault, LadderFault::none);
  console::LadderCursor cursor{};
  std::string_view value;
  std::size_t count = 0;
  std::string last;
  while (console::next_ladder_value(reading.ladder, cursor, value)) {
    ++count;
    // The 300,000th value is 0.001 + 299,999 × 0.001 = 300, and it must be written without
    // trailing zeros.
    if (count == 300'000) {
      EXPECT_EQ(value, "300");
    }
    // Copied on every turn, so that the last value is still at hand after the call that ends the
    // loop.
    last = value;
  }
  EXPECT_EQ(count, 1'000'000U);
  EXPECT_EQ(last, "1000");
}

// bad_part is the piece of the text the fault points at, such as the digits after the comma in
// 45,5. It is empty for faults that point at no single piece and for ladders that are accepted.
struct FaultCase {
  std::string text;
  LadderFault fault;
  std::string bad_part;
};

void PrintTo(const FaultCase& ladder, std::ostream* out) { *out << '"' << ladder.text << '"'; }

class LadderFaults : public testing::TestWithParam<FaultCase> {};

// The rows with LadderFault::none are near misses that must be accepted, so the table pins both
// sides of each limit. From 0 to 1 the floats are at most 2^-24 apart, about 6e-8: a step of 1e-7
// passes and one of 5e-8 is too fine.
TEST_P(LadderFaults, AreNamed) {
  const console::LadderReading reading = console::read_ladder(GetParam().text);
  EXPECT_EQ(reading.fault, GetParam().fault);
  EXPECT_EQ(reading.bad_part, GetParam().bad_part);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Usage, LadderFaults, testing::Values(
    FaultCase{"2400:3200", LadderFault::missing_part, ""},
    FaultCase{"2400::100", LadderFault::missing_part, ""},
    FaultCase{":3200:100", LadderFault::missing_part, ""},
    FaultCase{"2400:3200:", LadderFault::missing_part, ""},
    FaultCase{"150,,160", LadderFault::missing_part, ""},
    FaultCase{"150,", LadderFault::missing_part, ""},
    FaultCase{"1:2:3:4", LadderFault::too_many_parts, ""},
    FaultCase{"1:2:3:", LadderFault::too_many_parts, ""},
    FaultCase{"1:x:1", LadderFault::not_a_number, "x"},
    FaultCase{"1:2:1,5", LadderFault::not_a_number, "1,5"},
    FaultCase{"150,abc,160", LadderFault::none, ""},  // the caller reads each value as an entry
    FaultCase{"3,000", LadderFault::grouped_digits, "000"},
    FaultCase{"1,050,5", LadderFault::grouped_digits, "050"},
    FaultCase{"45,5", LadderFault::decimal_comma, "5"},
    FaultCase{"1,5", LadderFault::decimal_comma, "5"},
    FaultCase{"0,5", LadderFault::decimal_comma, "5"},
    FaultCase{"150,25", LadderFault::decimal_comma, "25"},
    FaultCase{"-1,25", LadderFault::decimal_comma, "25"},
    FaultCase{"2400,2800", LadderFault::none, ""},    // a second item of three digits or more is a list
    FaultCase{"150,165", LadderFault::none, ""},
    FaultCase{"150,165,180", LadderFault::none, ""},  // three items are no decimal
    FaultCase{"45,5.0", LadderFault::none, ""},       // the list of 45 and 5 written apart from a decimal
    FaultCase{"45.0,5", LadderFault::none, ""},
    FaultCase{"45,+5", LadderFault::none, ""},
    FaultCase{"150:151:1e-30", LadderFault::step_too_fine, ""},
    FaultCase{"151:150:-1e-30", LadderFault::step_too_fine, ""},
    FaultCase{"-2e7:0:1", LadderFault::step_too_fine, ""},          // at its START the step vanishes
    FaultCase{"16777200:16777300:1", LadderFault::step_too_fine, ""},  // beyond 2^24 a step of 1 repeats values
    FaultCase{"16777216:16777218:1", LadderFault::step_too_fine, ""},  // 16777217 enters as 16777216
    FaultCase{"8388000:8388607:1", LadderFault::none, ""},          // below 2^23 the spacing is at most 0.5
    FaultCase{"8388608:8388610:1", LadderFault::step_too_fine, ""},  // a step of the spacing itself could tie
    FaultCase{"0:1:1e-7", LadderFault::none, ""},                  // the spacing below 1 is 2^-24
    FaultCase{"0:1:5e-8", LadderFault::step_too_fine, ""},
    FaultCase{"1:2:0", LadderFault::zero_step, ""},
    FaultCase{"1:2:-0.0", LadderFault::zero_step, ""},
    FaultCase{"1:2:-1", LadderFault::step_away, ""},
    FaultCase{"3200:2400:400", LadderFault::step_away, ""},
    FaultCase{"1e-100:1e100:1", LadderFault::too_many_digits, ""},
    FaultCase{"150gr:10g:1gr", LadderFault::units_differ, "10g"},
    FaultCase{"150:160:5gr", LadderFault::units_differ, "5gr"},
    FaultCase{"150gr:160gr:5", LadderFault::units_differ, "5"},
    FaultCase{"gr:160gr:5gr", LadderFault::not_a_number, "gr"},
    FaultCase{"1abcdefghi:2abcdefghi:1abcdefghi", LadderFault::not_a_number, "1abcdefghi"}));
// clang-format on

// The unit of every part goes with each value, after its decimal digits;
// an exponent's "e" is the number's.
TEST(LadderUnits, EachValueCarriesTheUnit) {
  struct Case {
    std::string text;
    std::vector<std::string> values;
  };
  // The braced vector is a temporary that lives until the loop ends, so c stays valid through each
  // turn.
  for (const Case& c : std::vector<Case>{
           {"150gr:160gr:5gr", {"150gr", "155gr", "160gr"}},
           {"2400fps:2800fps:200fps", {"2400fps", "2600fps", "2800fps"}},
           {"731.5m/s:732m/s:0.25m/s", {"731.5m/s", "731.75m/s", "732m/s"}},
           {"9.72 g:10 g:0.28 g", {"9.72g", "10g"}},
           {"1e3:2e3:5e2", {"1000", "1500", "2000"}},
           {"-1e30gr:1e30gr:1e30gr", {"-1e30gr", "0gr", "1e30gr"}},
       }) {
    // Every row fails at the same lines, so the trace tells which ladder it was. A fault ends the
    // whole test, and the rows after it are not run.
    SCOPED_TRACE(c.text);
    const console::LadderReading reading = console::read_ladder(c.text);
    ASSERT_EQ(reading.fault, LadderFault::none);
    // In the row from 9.72 g to 10 g, 9.72 + 0.28 = 10.00 is written 10g: the trailing zeros go,
    // and so does the space before the unit. A value of zero keeps its unit too, as in 0gr.
    EXPECT_EQ(values_of(reading.ladder), c.values);
  }
}

}  // namespace
