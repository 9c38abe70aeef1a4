// SPDX-License-Identifier: MIT
// The fewest characters that read back: a table of the cases that matter,
// every text read back through number entry, and where the C++ library has
// it, std::to_chars on a spread of floats over the whole range.

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "console/numbers/number_entry.hpp"
#include "console/numbers/shortest_float.hpp"

namespace {

std::string shortest(float value) {
  console::ShortestText text;
  return std::string(console::write_shortest(value, text));
}

TEST(ShortestFloat, KnownValues) {
  struct Case {
    float value;
    const char* text;
  };
  // clang-format off
  for (const Case& c : {
      Case{150.0F, "150"}, Case{3000.0F, "3000"}, Case{0.5F, "0.5"}, Case{42.5F, "42.5"}, Case{18.99F, "18.99"},
      Case{4.2F, "4.2"}, Case{0.1F, "0.1"}, Case{0.0F, "0"}, Case{-0.0F, "-0"}, Case{-150.0F, "-150"},
      Case{30000.0F, "30000"}, Case{300000.0F, "3e+05"}, Case{1e8F, "1e+08"}, Case{1e12F, "1e+12"},
      Case{16777216.0F, "16777216"}, Case{123456792.0F, "123456792"}, Case{0.001F, "0.001"},
      Case{0.0001F, "1e-04"}, Case{3e-5F, "3e-05"}, Case{1.5e-12F, "1.5e-12"}, Case{5e-13F, "5e-13"},
      Case{std::numeric_limits<float>::max(), "3.4028235e+38"},
      Case{std::numeric_limits<float>::min(), "1.1754944e-38"},
      Case{std::numeric_limits<float>::denorm_min(), "1e-45"},
      Case{0.3F, "0.3"}, Case{1.0F / 3.0F, "0.33333334"}, Case{33554432.0F, "33554432"},
      Case{4194304.5F, "4194304.5"}, Case{0.06479891F, "0.06479891"},
      // Up to three decimals: below 2^14 one rounding to thousandths, its
      // zeros dropped; from 2^14 on, where gaps pass 0.001, fewest first.
      Case{16383.999F, "16383.999"}, Case{16383.99F, "16383.99"}, Case{16383.9F, "16383.9"},
      Case{16383.75F, "16383.75"}, Case{16384.002F, "16384.002"}, Case{16384.25F, "16384.25"},
      Case{16384.125F, "16384.125"}, Case{12345.67F, "12345.67"}, Case{2841.059F, "2841.059"},
      Case{-2841.059F, "-2841.059"}, Case{4000.5F, "4000.5"}, Case{0.002F, "0.002"}, Case{0.01F, "0.01"},
      Case{0.05F, "0.05"}, Case{0.0625F, "0.0625"}}) {
    // clang-format on
    SCOPED_TRACE(c.text);
    EXPECT_EQ(shortest(c.value), c.text);
  }
}

// Every float of a spread over all bit patterns, the powers of two and
// their neighbours (where the gap below is half the gap above) among them.
template <class Check>
void for_spread_of_floats(Check&& check) {
  for (std::uint64_t bits = 0; bits < 0x7F800000ULL; bits += 4093)
    check(std::bit_cast<float>(static_cast<std::uint32_t>(bits)));
  for (std::uint32_t field = 0; field < 255; ++field) {
    for (const std::uint32_t fraction : {0U, 1U, 2U, 0x7FFFFFU, 0x7FFFFEU}) {
      const std::uint32_t bits = field << 23 | fraction;
      check(std::bit_cast<float>(bits));
      check(-std::bit_cast<float>(bits));
    }
  }
}

TEST(ShortestFloat, ReadsBackThroughNumberEntry) {
  for_spread_of_floats([](float value) {
    const std::string text = shortest(value);
    const console::NumberEntry entry = console::parse_number(text);
    ASSERT_EQ(entry.status, console::NumberEntryStatus::number) << text;
    ASSERT_EQ(std::bit_cast<std::uint32_t>(entry.value), std::bit_cast<std::uint32_t>(value)) << text;
  });
}

#if defined(__cpp_lib_to_chars) || (defined(_LIBCPP_VERSION) && _LIBCPP_VERSION >= 14000)
TEST(ShortestFloat, AgreesWithToChars) {
  for_spread_of_floats([](float value) {
    char text[64];
    const std::to_chars_result result = std::to_chars(text, text + sizeof text, value);
    ASSERT_EQ(shortest(value), std::string(text, result.ptr)) << std::hex << std::bit_cast<std::uint32_t>(value);
  });
}

// Typed entries with up to three decimals take a short way of their own:
// every one of them up to 1,000, and its neighbours.
TEST(ShortestFloat, AgreesWithToCharsOnTypedDecimals) {
  for (int thousandths = 1; thousandths <= 1'000'000; ++thousandths) {
    const float typed = static_cast<float>(thousandths) / 1000.0F;
    for (const float value : {std::nextafter(typed, 0.0F), typed, std::nextafter(typed, 3000.0F)}) {
      char text[64];
      const std::to_chars_result result = std::to_chars(text, text + sizeof text, value);
      ASSERT_EQ(shortest(value), std::string(text, result.ptr)) << std::hex << std::bit_cast<std::uint32_t>(value);
    }
  }
}
#else
TEST(ShortestFloat, AgreesWithToChars) { GTEST_SKIP() << "this C++ library has no std::to_chars for float"; }
#endif

}  // namespace

namespace {

// Whether `text` reads as a number whose shortest text is `text` itself.
bool writes_back_as_itself(const std::string& text) {
  const console::NumberEntry entry = console::parse_number(text);
  return entry.status == console::NumberEntryStatus::number && shortest(entry.value) == text;
}

}  // namespace

// A batch writes a field back as it stands only where it already is its
// value's shortest text: taken or not, the text written is the same.
TEST(ShortestText, TakesOnlyTheShortestWriterOwnText) {
  struct Case {
    const char* text;
    bool taken;
  };
  // clang-format off
  for (const Case& c : {
      Case{"150", true}, Case{"3000.5", true}, Case{"0.5", true}, Case{"0.001", true}, Case{"0", true},
      Case{"30000", true}, Case{"1234560", true}, Case{"0.00012", true}, Case{"123.456", true},
      Case{"150.0", false}, Case{"1e2", false}, Case{"0150", false}, Case{"-0", false}, Case{"-150", false},
      Case{"+150", false}, Case{"150.", false}, Case{".5", false}, Case{"00", false}, Case{"0.0", false},
      Case{"300000", false}, Case{"0.0001", false}, Case{"10000000", false},
      Case{"150gr", false}, Case{"150,5", false}, Case{"1.5.0", false}, Case{"", false}, Case{" 150", false},
      Case{"16777217", false},
      // Seven digits, where the float's gap is below the last digit's
      // weight: every decimal of up to nine, below 2^23 whole, below 2^-10
      // with ten decimals.
      Case{"1234.567", true}, Case{"0.1234567", true}, Case{"1600.612", true}, Case{"236.8765", true},
      Case{"9999.999", true}, Case{"1000.001", true}, Case{"1.000001", true}, Case{"999999.9", true},
      Case{"8191.999", true}, Case{"8192.001", true}, Case{"16383.99", true}, Case{"16384.01", true},
      Case{"1000001", true}, Case{"8388607", true}, Case{"8388608", false}, Case{"8388609", false},
      Case{"9999999", false}, Case{"0.0001234567", true}, Case{"0.0009765624", true},
      Case{"0.0009765625", false}, Case{"0.0009999999", false}, Case{"0.00012345678", false},
      Case{"1234560", true}, Case{"1234.5670", false}, Case{"123456.70", false}, Case{"1234567.5", false},
      Case{"01234.567", false}, Case{"-1234.567", false}, Case{"1234567e0", false}}) {
    // clang-format on
    SCOPED_TRACE(c.text);
    EXPECT_EQ(console::is_shortest_text(c.text), c.taken);
    // Number entry notes the same on its way.
    const console::NotedNumberEntry read = console::parse_number_noting_shortest(c.text);
    EXPECT_EQ(read.entry.status == console::NumberEntryStatus::number && read.shortest, c.taken);
    // Where it is taken, the shortest writer writes the text itself.
    if (c.taken) {
      EXPECT_TRUE(writes_back_as_itself(c.text));
    }
  }
}

// Every decimal of up to five digits and a spread of six and seven, with a
// point anywhere, zeros in front and behind among them: taken, it is what
// the shortest writer writes for it.
TEST(ShortestText, EveryTakenDecimalIsItsShortest) {
  long taken = 0;
  for (int digits = 1; digits <= 7; ++digits) {
    int limit = 1;
    for (int i = 0; i < digits; ++i) limit *= 10;
    for (int number = 0; number < limit; number += digits == 7 ? 101 : digits == 6 ? 7 : 1) {
      std::string text = std::to_string(number);
      text.insert(0, static_cast<std::size_t>(digits) - text.size(), '0');
      for (std::size_t point = 0; point <= text.size(); ++point) {
        std::string pointed = text;
        if (point < text.size()) pointed.insert(point, ".");
        if (!console::is_shortest_text(pointed)) continue;
        ++taken;
        ASSERT_TRUE(writes_back_as_itself(pointed)) << pointed;
      }
    }
  }
  EXPECT_GT(taken, 100'000);
}

// Number entry finds the same on its way where asked (NotedNumberEntry::shortest): every
// decimal of up to six digits with a point anywhere or none, with a sign
// or not, and a spread of seven and eight digits.
TEST(ShortestText, NumberEntryFindsItOnItsWay) {
  long agreed = 0;
  for (int digits = 1; digits <= 8; ++digits) {
    int limit = 1;
    for (int i = 0; i < digits; ++i) limit *= 10;
    const int step = digits == 8 ? 9973 : digits == 7 ? 97 : 1;
    for (int number = 0; number < limit; number += step) {
      std::string text = std::to_string(number);
      text.insert(0, static_cast<std::size_t>(digits) - text.size(), '0');
      for (std::size_t point = 0; point <= text.size() + 1; ++point) {
        std::string pointed = text;
        if (point <= text.size()) pointed.insert(point, ".");
        for (const std::string& entry : {pointed, "-" + pointed, "+" + pointed, pointed + "e1"}) {
          const console::NotedNumberEntry read = console::parse_number_noting_shortest(entry);
          ASSERT_EQ(read.entry.status == console::NumberEntryStatus::number && read.shortest,
                    console::is_shortest_text(entry))
              << entry;
          ++agreed;
        }
      }
    }
  }
  EXPECT_GT(agreed, 4'000'000);
}
