// SPDX-License-Identifier: MIT
#include "console/numbers/number_entry.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "support/every_text.hpp"

namespace {

using console::NumberEntry;
using console::NumberEntryStatus;

// One input with its expected outcome. The text is an owning string, so a case does not depend on
// the lifetime of the buffer it was built from.
struct EntryCase {
  std::string text;
  NumberEntryStatus status;
  // The refused cases put 0 here, and the test does not read it for them.
  float value;  // for NumberEntryStatus::number
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to show a case in its
// messages. The quotes keep the empty entry visible.
void PrintTo(const EntryCase& entry, std::ostream* out) { *out << '"' << entry.text << '"'; }

// The fixture has no state of its own; it only carries the parameter. The suites below feed the
// same test body, so a new case needs just a line in the suite that fits it, and the suite's name
// becomes part of the test's name.
class ParseNumber : public testing::TestWithParam<EntryCase> {};

// A refusal is checked by status alone, a number by status, sign and value. An entry too small for
// a float still counts as a number and gives a zero that keeps its sign: "-1e-46" must yield -0.0.
// Only the large end is refused, as with "3.40282357e38", which lies just past the point where
// rounding could still give the largest float.
TEST_P(ParseNumber, GivesStatusAndExactValue) {
  const EntryCase& expected = GetParam();
  const NumberEntry entry = console::parse_number(expected.text);
  // Stops this case on a wrong status, so that the value of a refused entry is not compared as if
  // it were a number.
  ASSERT_EQ(entry.status, expected.status);
  if (expected.status == NumberEntryStatus::number) {
    // Bit for bit, so that a zero's sign counts too.
    EXPECT_EQ(std::signbit(entry.value), std::signbit(expected.value));
    // This comparison alone would take -0.0F and 0.0F as equal. No tolerance is allowed: a result
    // one float away from the expected one fails.
    EXPECT_EQ(entry.value, expected.value);
  }
}

// This is 2^-149, about 1.4e-45, not the smallest normal float that min() would give. Half of it
// is about 7.006e-46 and decides the cases near zero: 1e-45 lies above the half and rounds up to
// this value, while 7e-46 lies just below and rounds to zero.
constexpr float smallest_subnormal = std::numeric_limits<float>::denorm_min();

// clang-format off
INSTANTIATE_TEST_SUITE_P(Grammar, ParseNumber, testing::Values(
    EntryCase{"150", NumberEntryStatus::number, 150.0F},
    EntryCase{"3000", NumberEntryStatus::number, 3000.0F},
    EntryCase{"+42", NumberEntryStatus::number, 42.0F},
    EntryCase{"-3.5", NumberEntryStatus::number, -3.5F},
    EntryCase{"42.5", NumberEntryStatus::number, 42.5F},
    EntryCase{".5", NumberEntryStatus::number, 0.5F},
    EntryCase{"+.5", NumberEntryStatus::number, 0.5F},
    EntryCase{"-.5", NumberEntryStatus::number, -0.5F},
    EntryCase{"-5.e-1", NumberEntryStatus::number, -0.5F},
    EntryCase{"5.", NumberEntryStatus::number, 5.0F},
    EntryCase{"1e3", NumberEntryStatus::number, 1000.0F},
    EntryCase{"2.5E-2", NumberEntryStatus::number, 0.025F},
    EntryCase{"1e+2", NumberEntryStatus::number, 100.0F},
    EntryCase{"007", NumberEntryStatus::number, 7.0F},
    EntryCase{"0", NumberEntryStatus::number, 0.0F},
    EntryCase{"-0", NumberEntryStatus::number, -0.0F},
    EntryCase{"-0.0e5", NumberEntryStatus::number, -0.0F},
    EntryCase{"", NumberEntryStatus::not_a_number, 0},
    EntryCase{"+", NumberEntryStatus::not_a_number, 0},
    EntryCase{"-", NumberEntryStatus::not_a_number, 0},
    EntryCase{".", NumberEntryStatus::not_a_number, 0},
    EntryCase{"-.", NumberEntryStatus::not_a_number, 0},
    EntryCase{"e5", NumberEntryStatus::not_a_number, 0},
    EntryCase{".e5", NumberEntryStatus::not_a_number, 0},
    EntryCase{"1e", NumberEntryStatus::not_a_number, 0},
    EntryCase{"1e+", NumberEntryStatus::not_a_number, 0},
    EntryCase{"1.2.3", NumberEntryStatus::not_a_number, 0},
    EntryCase{"++1", NumberEntryStatus::not_a_number, 0},
    EntryCase{"+-1", NumberEntryStatus::not_a_number, 0},
    EntryCase{"150abc", NumberEntryStatus::not_a_number, 0},
    EntryCase{"1,5", NumberEntryStatus::not_a_number, 0},
    EntryCase{"1 5", NumberEntryStatus::not_a_number, 0},
    EntryCase{"inf", NumberEntryStatus::not_a_number, 0},
    EntryCase{"-infinity", NumberEntryStatus::not_a_number, 0},
    EntryCase{"nan", NumberEntryStatus::not_a_number, 0},
    EntryCase{"0x1p3", NumberEntryStatus::not_a_number, 0},
    EntryCase{"0x10", NumberEntryStatus::not_a_number, 0},
    EntryCase{"1f", NumberEntryStatus::not_a_number, 0},
    EntryCase{"١٢", NumberEntryStatus::not_a_number, 0}));
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(Rounding, ParseNumber, testing::Values(
    // Whole numbers below 2^24 are exact, up to the last one; 2^24 + 1 is
    // halfway between two floats: ties go to the even one.
    EntryCase{"1", NumberEntryStatus::number, 1.0F},
    EntryCase{"-7", NumberEntryStatus::number, -7.0F},
    EntryCase{"8388609", NumberEntryStatus::number, 8388609.0F},
    EntryCase{"16777215", NumberEntryStatus::number, 16777215.0F},
    EntryCase{"1677721.5e1", NumberEntryStatus::number, 16777215.0F},
    EntryCase{"16777216", NumberEntryStatus::number, 16777216.0F},
    EntryCase{"16777217", NumberEntryStatus::number, 16777216.0F},
    EntryCase{"16777219", NumberEntryStatus::number, 16777220.0F},
    // Digits far past the halfway point still decide the rounding.
    EntryCase{"16777217.000000000000000000000000000001", NumberEntryStatus::number, 16777218.0F},
    EntryCase{"16777216.999999999999999999999999999999", NumberEntryStatus::number, 16777216.0F},
    EntryCase{"0.1", NumberEntryStatus::number, 0.1F},
    EntryCase{"4.99999998e-13", NumberEntryStatus::number, 5e-13F},
    EntryCase{"3.4028235e38", NumberEntryStatus::number, std::numeric_limits<float>::max()},
    EntryCase{"1e-40", NumberEntryStatus::number, 1e-40F},
    EntryCase{"1e-45", NumberEntryStatus::number, smallest_subnormal},
    EntryCase{"-1e-45", NumberEntryStatus::number, -smallest_subnormal}));
// clang-format on

// Up to 19 significant digits and exponents within 19 of them are
// converted in integers; past that, by the C library. Both sides of each edge.
// clang-format off
INSTANTIATE_TEST_SUITE_P(ShortForms, ParseNumber, testing::Values(
    // 1 + 2^-24 is halfway between 1 and the next float: 17 digits decide.
    EntryCase{"1.0000000596046448", NumberEntryStatus::number, 0x1.000002p0F},
    EntryCase{"1.0000000596046447", NumberEntryStatus::number, 1.0F},
    EntryCase{"33554431", NumberEntryStatus::number, 33554432.0F},
    EntryCase{"1234567890123456789e19", NumberEntryStatus::number, 1.234567890123456789e37F},
    EntryCase{"12345678901234567891e19", NumberEntryStatus::number, 1.2345678901234567891e38F},
    EntryCase{"1234567890123456789e-19", NumberEntryStatus::number, 0.1234567890123456789F},
    EntryCase{"0.0000000000000000001", NumberEntryStatus::number, 1e-19F},
    EntryCase{"0.000000000000000000015", NumberEntryStatus::number, 1.5e-20F},
    EntryCase{"1000000000000000000000", NumberEntryStatus::number, 1e21F},
    EntryCase{"1000000000000000000000.000", NumberEntryStatus::number, 1e21F},
    EntryCase{"10000000000000000001", NumberEntryStatus::number, 1e19F},
    EntryCase{"-0.00000000000000000000", NumberEntryStatus::number, -0.0F}));
// clang-format on

// Up to eight characters after the sign are read as one word: digits and a
// point at each end, every length, eight digits either side of 2^24, and
// bytes that are no digit near a digit's and above 0x7F, which must not
// pass for one.
// clang-format off
INSTANTIATE_TEST_SUITE_P(WordEdges, ParseNumber, testing::Values(
    EntryCase{"7", NumberEntryStatus::number, 7.0F},
    EntryCase{"-7", NumberEntryStatus::number, -7.0F},
    EntryCase{"12", NumberEntryStatus::number, 12.0F},
    EntryCase{"1.5", NumberEntryStatus::number, 1.5F},
    EntryCase{"1234", NumberEntryStatus::number, 1234.0F},
    EntryCase{"12.345", NumberEntryStatus::number, 12.345F},
    EntryCase{"1234567", NumberEntryStatus::number, 1234567.0F},
    EntryCase{"12345678", NumberEntryStatus::number, 12345678.0F},
    EntryCase{"-12345678", NumberEntryStatus::number, -12345678.0F},
    EntryCase{"123456789", NumberEntryStatus::number, 123456789.0F},
    EntryCase{"1234.567", NumberEntryStatus::number, 1234.567F},
    EntryCase{"-1234.567", NumberEntryStatus::number, -1234.567F},
    EntryCase{"1234.5678", NumberEntryStatus::number, 1234.5678F},
    EntryCase{".1234567", NumberEntryStatus::number, 0.1234567F},
    EntryCase{"-.1234567", NumberEntryStatus::number, -0.1234567F},
    EntryCase{"1234567.", NumberEntryStatus::number, 1234567.0F},
    EntryCase{"0.000001", NumberEntryStatus::number, 0.000001F},
    EntryCase{"0000000.", NumberEntryStatus::number, 0.0F},
    EntryCase{"-0000000", NumberEntryStatus::number, -0.0F},
    EntryCase{"1677721.6", NumberEntryStatus::number, 1677721.6F},
    EntryCase{"16777.217", NumberEntryStatus::number, 16777.217F},
    EntryCase{"1677.7217", NumberEntryStatus::number, 1677.7217F},
    EntryCase{"99999999", NumberEntryStatus::number, 99999999.0F},
    EntryCase{"9999999.9", NumberEntryStatus::number, 9999999.9F},
    EntryCase{"1..2", NumberEntryStatus::not_a_number, 0},
    EntryCase{"12345.6.", NumberEntryStatus::not_a_number, 0},
    EntryCase{"1234567/", NumberEntryStatus::not_a_number, 0},
    EntryCase{"1234567:", NumberEntryStatus::not_a_number, 0},
    EntryCase{"/1234567", NumberEntryStatus::not_a_number, 0},
    EntryCase{"12\xb0" "5", NumberEntryStatus::not_a_number, 0},
    EntryCase{"12\xb9" "5", NumberEntryStatus::not_a_number, 0},
    EntryCase{"\xba" "5", NumberEntryStatus::not_a_number, 0},
    EntryCase{"\xfe", NumberEntryStatus::not_a_number, 0},
    EntryCase{"5\xff" "9", NumberEntryStatus::not_a_number, 0},
    EntryCase{"1.\xff", NumberEntryStatus::not_a_number, 0},
    EntryCase{std::string("1\0", 2), NumberEntryStatus::not_a_number, 0},
    EntryCase{"1-", NumberEntryStatus::not_a_number, 0},
    EntryCase{"--1", NumberEntryStatus::not_a_number, 0},
    EntryCase{"1234e-2", NumberEntryStatus::number, 12.34F}));
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(Range, ParseNumber, testing::Values(
    EntryCase{"1e39", NumberEntryStatus::overflow, 0},
    EntryCase{"-1e39", NumberEntryStatus::overflow, 0},
    EntryCase{"3.40282357e38", NumberEntryStatus::overflow, 0},
    EntryCase{"1e99999999999999999999", NumberEntryStatus::overflow, 0},
    EntryCase{"1e-46", NumberEntryStatus::number, 0.0F},
    EntryCase{"-1e-46", NumberEntryStatus::number, -0.0F},
    EntryCase{"7e-46", NumberEntryStatus::number, 0.0F},
    EntryCase{"1e-99999999999999999999", NumberEntryStatus::number, 0.0F},
    EntryCase{"0.00000000000000000000000000000000000000000000001", NumberEntryStatus::number, 0.0F},
    EntryCase{"0e99999999999999999999", NumberEntryStatus::number, 0.0F},
    EntryCase{"123456789012345678901234567890123456789012", NumberEntryStatus::overflow, 0}));
// clang-format on

// Entries of up to 100,000 characters keep their exact value.
// A text held in a word, as a csv row's field is, read as the same text
// alone: the same status, value (bit for bit) and shortest flag, whatever
// the bytes above it. Every text of up to six of a few characters that
// matter: digits, a point, signs and an exponent.
TEST(ParseNumberInWord, NotesAsTheTextAlone) {
  std::vector<std::string> texts = test_support::every_text("09.-+e5", 6);
  texts.insert(texts.end(), {"1600.61", "2599.540", "12345678", "0.000005", "100000", "-1234567"});
  for (const std::string& text : texts) {
    if (text.empty()) continue;
    const console::NotedNumberEntry alone = console::parse_number_noting_shortest(text);
    for (const char above : {'\0', '7', '.', ','}) {
      std::string held = text;
      held.resize(8, above);
      std::uint64_t word = 0;
      std::memcpy(&word, held.data(), sizeof word);
      const console::NotedNumberEntry in_word = console::parse_number_in_word_noting_shortest(text, word);
      ASSERT_EQ(in_word.entry.status, alone.entry.status) << text;
      ASSERT_EQ(in_word.shortest, alone.shortest) << text;
      if (alone.entry.status == console::NumberEntryStatus::number) {
        ASSERT_EQ(std::bit_cast<std::uint32_t>(in_word.entry.value), std::bit_cast<std::uint32_t>(alone.entry.value))
            << text;
      }
    }
  }
}

// A csv field read from its eight bytes: its length is that of the digits
// and first point that start them, and what it reads is what that text
// alone reads (status, value bit for bit, shortest flag), whatever bytes
// follow. Every text of up to eight of a few characters, then each filler.
TEST(ParseNumberField, ReadsTheDigitsAndPointThatStartIt) {
  if constexpr (std::endian::native != std::endian::little) GTEST_SKIP() << "read in words on little-endian machines";
  std::vector<std::string> texts = test_support::every_text("019.,", 8);
  texts.insert(texts.end(), {"1234.567", "12345678", "16777217", "0.000012", "8388609", "1600.612", "99999999"});
  std::size_t read_numbers = 0;
  for (const std::string& text : texts) {
    for (const char filler : {',', '\n', 'x', '5', '.'}) {
      std::string held = text;
      held.resize(8, filler);
      std::size_t length = 0;
      bool point = false;
      while (length < held.size() &&
             ((held[length] >= '0' && held[length] <= '9') || (held[length] == '.' && !point))) {
        point = point || held[length] == '.';
        ++length;
      }
      std::uint64_t word = 0;
      std::memcpy(&word, held.data(), sizeof word);
      const console::NumberField field = console::parse_number_field_noting_shortest(held.data(), word);
      ASSERT_EQ(field.length, length) << held;
      const std::string start = held.substr(0, length);
      if (start.empty() || start == ".") {
        ASSERT_EQ(field.read.entry.status, NumberEntryStatus::not_a_number) << held;
        ASSERT_FALSE(field.read.shortest) << held;
        continue;
      }
      const console::NotedNumberEntry alone = console::parse_number_noting_shortest(start);
      ASSERT_EQ(field.read.entry.status, alone.entry.status) << held;
      ASSERT_EQ(std::bit_cast<std::uint32_t>(field.read.entry.value), std::bit_cast<std::uint32_t>(alone.entry.value))
          << held;
      ASSERT_EQ(field.read.shortest, alone.shortest) << held;
      ++read_numbers;
    }
  }
  EXPECT_GT(read_numbers, 1'000'000U);
}

// Entries of up to 100,000 characters keep their exact value.
TEST(ParseNumberLong, HundredThousandCharacters) {
  // Parentheses select the constructor taking a count and a character; braces would be read as a
  // list of characters. The count leaves room for the digits, point and exponent added below, so
  // the entries stay under 100,000 characters.
  const std::string zeros(99'980, '0');
  // 16777217 is a tie that would go to the even 16777216. The last digit, 99,981 places after the
  // point, lifts the entry above the tie, so the result must be 16777218; a parser that dropped
  // the tail would give the lower float.
  EXPECT_EQ(console::parse_number("16777217." + zeros + "1").value, 16777218.0F);
  EXPECT_EQ(console::parse_number("0." + zeros + "1").value, 0.0F);
  // The value is 1e-99981, far below the smallest float, yet it is a number and not a refusal.
  EXPECT_EQ(console::parse_number("0." + zeros + "1").status, NumberEntryStatus::number);
  // With no exponent written, the count of digits alone makes this 1e99980, which is out of range.
  EXPECT_EQ(console::parse_number("1" + zeros).status, NumberEntryStatus::overflow);
  // Leading zeros add nothing to the magnitude, so the length of an entry must not be taken for
  // its size.
  EXPECT_EQ(console::parse_number(zeros + "150").value, 150.0F);
  // The digits alone would overflow and the exponent alone would underflow; they cancel only when
  // they are combined before the range is judged.
  EXPECT_EQ(console::parse_number("1" + zeros + "e-99980").value, 1.0F);
  // The reverse case: the digits stand for 15 * 10^-99982, and the exponent 99983 turns that into
  // 15 * 10 = 150.
  EXPECT_EQ(console::parse_number("0." + zeros + "15e99983").value, 150.0F);
}

}  // namespace

namespace {

// A box's price over its count against its quotient typed in decimals
// (enough of them that the one rounding is the quotient's): a float division
// of the typed price gives another float for 42.99/100 and 42.99/3.
struct BoxCase {
  std::string box;
  std::string quotient;  // empty where the box is no number
};

void PrintTo(const BoxCase& entry, std::ostream* out) { *out << '"' << entry.box << '"'; }

class ParseBoxPrice : public testing::TestWithParam<BoxCase> {};

TEST_P(ParseBoxPrice, IsTheQuotientTyped) {
  const BoxCase& expected = GetParam();
  const NumberEntry entry = console::parse_box_price(expected.box);
  if (expected.quotient.empty()) {
    EXPECT_EQ(entry.status, NumberEntryStatus::not_a_number);
    return;
  }
  ASSERT_EQ(entry.status, NumberEntryStatus::number);
  const NumberEntry typed = console::parse_number(expected.quotient);
  ASSERT_EQ(typed.status, NumberEntryStatus::number);
  EXPECT_EQ(entry.value, typed.value);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Boxes, ParseBoxPrice, testing::Values(
    BoxCase{"42.99/100", "0.4299"},
    BoxCase{"89.99/1000", "0.08999"},
    BoxCase{"42.99/3", "14.33"},
    BoxCase{"42.99/7", "6.141428571428571428571428571428571428571"},
    BoxCase{"89.99/7", "12.85571428571428571428571428571428571428"},
    BoxCase{"1/3", "0.3333333333333333333333333333333333333333"},
    BoxCase{"25/1", "25"},
    BoxCase{"2e3/8", "250"},
    BoxCase{"1e-19/123456789", "8.100000073710000670761006103925155545719e-28"},
    BoxCase{"-4.5/2", "-2.25"},
    BoxCase{"4/0", ""},
    BoxCase{"42.99/", ""},
    BoxCase{"/100", ""},
    BoxCase{"42.99/1.5", ""},
    BoxCase{"42.99/100/2", ""},
    BoxCase{"42.99/1234567890", ""},
    BoxCase{"42.99/-5", ""},
    BoxCase{"4x/5", ""},
    BoxCase{"42.99", ""}));
// clang-format on

TEST(ParseBoxPriceOverflow, BeyondSinglePrecision) {
  EXPECT_EQ(console::parse_box_price("1e39/1").status, NumberEntryStatus::overflow);
  EXPECT_EQ(console::parse_box_price("1e39/10").status, NumberEntryStatus::overflow);
}

}  // namespace
