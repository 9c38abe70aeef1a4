// SPDX-License-Identifier: MIT
#include "console/numbers/number_entry.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using console::NumberEntry;
using Outcome = NumberEntry::Outcome;

struct EntryCase {
  std::string text;
  Outcome outcome;
  float value;  // for Outcome::number
};

void PrintTo(const EntryCase& entry, std::ostream* out) { *out << '"' << entry.text << '"'; }

class ParseNumber : public testing::TestWithParam<EntryCase> {};

TEST_P(ParseNumber, GivesOutcomeAndExactValue) {
  const EntryCase& expected = GetParam();
  const NumberEntry entry = console::parse_number(expected.text);
  ASSERT_EQ(entry.outcome, expected.outcome);
  if (expected.outcome == Outcome::number) {
    // Bit for bit, so that a zero's sign counts too.
    EXPECT_EQ(std::signbit(entry.value), std::signbit(expected.value));
    EXPECT_EQ(entry.value, expected.value);
  }
}

constexpr float smallest_subnormal = std::numeric_limits<float>::denorm_min();

// clang-format off
INSTANTIATE_TEST_SUITE_P(Grammar, ParseNumber, testing::Values(
    EntryCase{"150", Outcome::number, 150.0F},
    EntryCase{"3000", Outcome::number, 3000.0F},
    EntryCase{"+42", Outcome::number, 42.0F},
    EntryCase{"-3.5", Outcome::number, -3.5F},
    EntryCase{"42.5", Outcome::number, 42.5F},
    EntryCase{".5", Outcome::number, 0.5F},
    EntryCase{"+.5", Outcome::number, 0.5F},
    EntryCase{"-.5", Outcome::number, -0.5F},
    EntryCase{"-5.e-1", Outcome::number, -0.5F},
    EntryCase{"5.", Outcome::number, 5.0F},
    EntryCase{"1e3", Outcome::number, 1000.0F},
    EntryCase{"2.5E-2", Outcome::number, 0.025F},
    EntryCase{"1e+2", Outcome::number, 100.0F},
    EntryCase{"007", Outcome::number, 7.0F},
    EntryCase{"0", Outcome::number, 0.0F},
    EntryCase{"-0", Outcome::number, -0.0F},
    EntryCase{"-0.0e5", Outcome::number, -0.0F},
    EntryCase{"", Outcome::not_a_number, 0},
    EntryCase{"+", Outcome::not_a_number, 0},
    EntryCase{"-", Outcome::not_a_number, 0},
    EntryCase{".", Outcome::not_a_number, 0},
    EntryCase{"-.", Outcome::not_a_number, 0},
    EntryCase{"e5", Outcome::not_a_number, 0},
    EntryCase{".e5", Outcome::not_a_number, 0},
    EntryCase{"1e", Outcome::not_a_number, 0},
    EntryCase{"1e+", Outcome::not_a_number, 0},
    EntryCase{"1.2.3", Outcome::not_a_number, 0},
    EntryCase{"++1", Outcome::not_a_number, 0},
    EntryCase{"+-1", Outcome::not_a_number, 0},
    EntryCase{"150abc", Outcome::not_a_number, 0},
    EntryCase{"1,5", Outcome::not_a_number, 0},
    EntryCase{"1 5", Outcome::not_a_number, 0},
    EntryCase{"inf", Outcome::not_a_number, 0},
    EntryCase{"-infinity", Outcome::not_a_number, 0},
    EntryCase{"nan", Outcome::not_a_number, 0},
    EntryCase{"0x1p3", Outcome::not_a_number, 0},
    EntryCase{"0x10", Outcome::not_a_number, 0},
    EntryCase{"1f", Outcome::not_a_number, 0},
    EntryCase{"١٢", Outcome::not_a_number, 0}));
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(Rounding, ParseNumber, testing::Values(
    // Whole numbers below 2^24 are exact, up to the last one; 2^24 + 1 is
    // halfway between two floats: ties go to the even one.
    EntryCase{"1", Outcome::number, 1.0F},
    EntryCase{"-7", Outcome::number, -7.0F},
    EntryCase{"8388609", Outcome::number, 8388609.0F},
    EntryCase{"16777215", Outcome::number, 16777215.0F},
    EntryCase{"1677721.5e1", Outcome::number, 16777215.0F},
    EntryCase{"16777216", Outcome::number, 16777216.0F},
    EntryCase{"16777217", Outcome::number, 16777216.0F},
    EntryCase{"16777219", Outcome::number, 16777220.0F},
    // Digits far past the halfway point still decide the rounding.
    EntryCase{"16777217.000000000000000000000000000001", Outcome::number, 16777218.0F},
    EntryCase{"16777216.999999999999999999999999999999", Outcome::number, 16777216.0F},
    EntryCase{"0.1", Outcome::number, 0.1F},
    EntryCase{"4.99999998e-13", Outcome::number, 5e-13F},
    EntryCase{"3.4028235e38", Outcome::number, std::numeric_limits<float>::max()},
    EntryCase{"1e-40", Outcome::number, 1e-40F},
    EntryCase{"1e-45", Outcome::number, smallest_subnormal},
    EntryCase{"-1e-45", Outcome::number, -smallest_subnormal}));
// clang-format on

// Up to 19 significant digits and exponents within 19 of them are
// converted in integers; past that, by the C library. Both sides of each edge.
// clang-format off
INSTANTIATE_TEST_SUITE_P(ShortForms, ParseNumber, testing::Values(
    // 1 + 2^-24 is halfway between 1 and the next float: 17 digits decide.
    EntryCase{"1.0000000596046448", Outcome::number, 0x1.000002p0F},
    EntryCase{"1.0000000596046447", Outcome::number, 1.0F},
    EntryCase{"33554431", Outcome::number, 33554432.0F},
    EntryCase{"1234567890123456789e19", Outcome::number, 1.234567890123456789e37F},
    EntryCase{"12345678901234567891e19", Outcome::number, 1.2345678901234567891e38F},
    EntryCase{"1234567890123456789e-19", Outcome::number, 0.1234567890123456789F},
    EntryCase{"0.0000000000000000001", Outcome::number, 1e-19F},
    EntryCase{"0.000000000000000000015", Outcome::number, 1.5e-20F},
    EntryCase{"1000000000000000000000", Outcome::number, 1e21F},
    EntryCase{"1000000000000000000000.000", Outcome::number, 1e21F},
    EntryCase{"10000000000000000001", Outcome::number, 1e19F},
    EntryCase{"-0.00000000000000000000", Outcome::number, -0.0F}));
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(Range, ParseNumber, testing::Values(
    EntryCase{"1e39", Outcome::overflow, 0},
    EntryCase{"-1e39", Outcome::overflow, 0},
    EntryCase{"3.40282357e38", Outcome::overflow, 0},
    EntryCase{"1e99999999999999999999", Outcome::overflow, 0},
    EntryCase{"1e-46", Outcome::number, 0.0F},
    EntryCase{"-1e-46", Outcome::number, -0.0F},
    EntryCase{"7e-46", Outcome::number, 0.0F},
    EntryCase{"1e-99999999999999999999", Outcome::number, 0.0F},
    EntryCase{"0.00000000000000000000000000000000000000000000001", Outcome::number, 0.0F},
    EntryCase{"0e99999999999999999999", Outcome::number, 0.0F},
    EntryCase{"123456789012345678901234567890123456789012", Outcome::overflow, 0}));
// clang-format on

// Entries of up to 100,000 characters keep their exact value.
TEST(ParseNumberLong, HundredThousandCharacters) {
  const std::string zeros(99'980, '0');
  EXPECT_EQ(console::parse_number("16777217." + zeros + "1").value, 16777218.0F);
  EXPECT_EQ(console::parse_number("0." + zeros + "1").value, 0.0F);
  EXPECT_EQ(console::parse_number("0." + zeros + "1").outcome, Outcome::number);
  EXPECT_EQ(console::parse_number("1" + zeros).outcome, Outcome::overflow);
  EXPECT_EQ(console::parse_number(zeros + "150").value, 150.0F);
  EXPECT_EQ(console::parse_number("1" + zeros + "e-99980").value, 1.0F);
  EXPECT_EQ(console::parse_number("0." + zeros + "15e99983").value, 150.0F);
}

}  // namespace
