// SPDX-License-Identifier: MIT
#include "console/numbers/number_format.hpp"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "support/format_fixed.hpp"

namespace {

struct FormatCase {
  float value;
  int decimals;
  std::string shown;
};

void PrintTo(const FormatCase& c, std::ostream* out) { *out << c.shown; }

class FormatFixed : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatFixed, WritesFixedPointExactly) {
  EXPECT_EQ(test_support::format_fixed(GetParam().value, GetParam().decimals), GetParam().shown);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, FormatFixed, testing::Values(
    FormatCase{303.75F, 2, "303.75"},
    FormatCase{0.0F, 2, "0.00"},
    FormatCase{0.0F, 3, "0.000"},
    FormatCase{-0.0F, 2, "-0.00"},
    FormatCase{-2999.13F, 2, "-2999.13"},
    FormatCase{0.5F, 2, "0.50"},
    FormatCase{7.0F, 3, "7.000"},
    // Halfway cases of the exact binary value go to the even digit.
    FormatCase{703.125F, 2, "703.12"},
    FormatCase{2109.375F, 2, "2109.38"},
    FormatCase{0.125F, 2, "0.12"},
    FormatCase{0.375F, 2, "0.38"},
    FormatCase{0.0625F, 3, "0.062"},
    FormatCase{-0.0625F, 3, "-0.062"},
    // Not halfway once widened: 0.005f and 0.015f lie a little below, 0.025f a little above.
    FormatCase{0.005F, 2, "0.00"},
    FormatCase{0.015F, 2, "0.01"},
    FormatCase{0.025F, 2, "0.03"},
    FormatCase{1.0005F, 3, "1.000"},
    // The decimals of the float itself, not of the decimal it was typed as.
    FormatCase{0.1F, 3, "0.100"},
    FormatCase{16777216.0F, 2, "16777216.00"},
    FormatCase{1e18F, 2, "999999984306749440.00"},
    FormatCase{std::numeric_limits<float>::max(), 2, "340282346638528859811704183484516925440.00"},
    FormatCase{-std::numeric_limits<float>::max(), 3, "-340282346638528859811704183484516925440.000"},
    FormatCase{std::numeric_limits<float>::denorm_min(), 3, "0.000"},
    // Below 2^22 and from 2^-62 on, the results' own path: its largest
    // value, with every count of decimals, and the first values past it.
    FormatCase{4194303.75F, 0, "4194304"},
    FormatCase{4194303.75F, 1, "4194303.8"},  // a tie, to the even digit
    FormatCase{4194303.75F, 2, "4194303.75"},
    FormatCase{4194303.75F, 3, "4194303.750"},
    FormatCase{-4194303.75F, 3, "-4194303.750"},
    FormatCase{4194303.5F, 0, "4194304"},
    FormatCase{4194304.0F, 2, "4194304.00"},
    FormatCase{4194304.5F, 0, "4194304"},
    FormatCase{8388607.5F, 0, "8388608"},
    FormatCase{8388607.5F, 2, "8388607.50"},
    FormatCase{0x1p-62F, 3, "0.000"},
    FormatCase{0x1p-63F, 3, "0.000"},
    FormatCase{-0x1p-62F, 2, "-0.00"},
    FormatCase{-0.001F, 2, "-0.00"},
    // Halfway cases with no decimals and one, and roundings that add a digit.
    FormatCase{0.5F, 0, "0"},
    FormatCase{2.5F, 0, "2"},
    FormatCase{3.5F, 0, "4"},
    FormatCase{2097152.5F, 0, "2097152"},
    FormatCase{9.5F, 0, "10"},
    FormatCase{99.5F, 0, "100"},
    FormatCase{0.25F, 1, "0.2"},
    FormatCase{0.75F, 1, "0.8"},
    FormatCase{9.96875F, 1, "10.0"},
    FormatCase{9.875F, 2, "9.88"},
    FormatCase{9.999F, 2, "10.00"},
    FormatCase{0.9375F, 3, "0.938"},
    FormatCase{9.9996F, 3, "10.000"},
    FormatCase{999.9999F, 3, "1000.000"},
    FormatCase{0.0005F, 3, "0.001"},
    FormatCase{-0.0F, 0, "-0"},
    FormatCase{0.0F, 1, "0.0"}));
// clang-format on

// put_fixed's text at `to`, and where it ends.
template <int decimals>
std::string put_text_of(std::uint32_t bits) {
  std::array<char, console::fixed_room + 1> room{};
  room.back() = 'x';
  const char* const end = console::put_fixed<decimals>(room.data(), bits);
  EXPECT_EQ(room.back(), 'x') << "past its room";
  return std::string(room.data(), static_cast<std::size_t>(end - room.data()));
}

template <int decimals>
void expect_put_as_written(std::uint32_t bits) {
  float value = 0;
  std::memcpy(&value, &bits, sizeof value);
  ASSERT_EQ(put_text_of<decimals>(bits), test_support::format_fixed(value, decimals)) << "bits " << bits;
}

// Every float write_fixed's own path takes, at a stride, and the first and
// last of each exponent, of either sign: put_fixed writes its text.
TEST(PutFixed, WritesWhatWriteFixedWrites) {
  int in_range = 0;
  for (std::uint32_t field = 0; field < 256; ++field) {
    for (const std::uint32_t sign : {0U, 1U}) {
      const std::uint32_t first = (sign << 31) | (field << 23);
      if (!console::fixed_in_range(first)) continue;
      ++in_range;
      for (std::uint32_t fraction = 0; fraction < (1U << 23); fraction += 65521) {
        for (const std::uint32_t bits : {first | fraction, first | (0x7FFFFFU - fraction)}) {
          expect_put_as_written<0>(bits);
          expect_put_as_written<1>(bits);
          expect_put_as_written<2>(bits);
          expect_put_as_written<3>(bits);
        }
      }
    }
  }
  // The exponent fields 88 to 148, of both signs.
  EXPECT_EQ(in_range, 2 * 61);
  EXPECT_EQ(put_text_of<2>(std::bit_cast<std::uint32_t>(703.125F)), "703.12");
  EXPECT_EQ(put_text_of<3>(std::bit_cast<std::uint32_t>(-0.0004F)), "-0.000");
  EXPECT_EQ(put_text_of<0>(std::bit_cast<std::uint32_t>(4194303.5F)), "4194304");
}

// The pieces render_text hands over, joined.
std::string rendered(std::string_view text, std::initializer_list<float> values) {
  std::string joined;
  console::render_text(text, values, [&joined](std::string_view piece) { joined += piece; });
  return joined;
}

TEST(RenderText, ReplacesEachFieldInOrder) {
  EXPECT_EQ(rendered("is  %.2f pounds.", {303.75F}), "is  303.75 pounds.");
  EXPECT_EQ(rendered("$ %.3f.", {0.161F}), "$ 0.161.");
  EXPECT_EQ(rendered("%.2f and %.3f", {1.0F, 2.0F}), "1.00 and 2.000");
}

TEST(RenderText, LeavesOtherTextAsItStands) {
  EXPECT_EQ(rendered("100% sure %d %s %.1f %", {1.0F}), "100% sure %d %s %.1f %");
  EXPECT_EQ(rendered("no fields", {}), "no fields");
  // A field with no value left is not a place to read one from.
  EXPECT_EQ(rendered("%.2f %.2f", {1.0F}), "1.00 %.2f");
}

}  // namespace
