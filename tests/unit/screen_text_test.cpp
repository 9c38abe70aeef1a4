// SPDX-License-Identifier: MIT
#include "console/conversation/screen_text.hpp"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <string>
#include <string_view>

#include "console/command_line/table.hpp"
#include "console/numbers/number_format.hpp"
#include "console/text/utf8.hpp"
#include "game_weight/columns.hpp"
#include "powder_charge/columns.hpp"

namespace {

// Checks the text-building shortcuts against the slower or plainer route to the same result. Texts
// joined at compile time are compared with ordinary string concatenation, and texts split at their
// number fields are written into a console's output block and compared with what render_text
// yields for the same values. The two copy routines run between filler bytes, so a stray write
// shows. The last tests hold the results computed for a text equal to those the table shows for
// the same row, and check that printable ASCII shows alone.
constexpr std::string_view first = "\n\n  The start, ";
constexpr std::string_view second = "";
constexpr std::string_view third = "then a prompt: ";

TEST(JoinedText, HoldsTheTextsOneAfterTheOther) {
  EXPECT_EQ(console::joined_text<first>.view(), first);
  // The extra parentheses keep the commas of the template argument list from splitting the macro's
  // arguments.
  EXPECT_EQ((console::joined_text<first, second, third>.view()), std::string(first) + std::string(third));
}

// The pieces render_text hands over, joined.
std::string rendered(std::string_view text, std::span<const float> values) {
  std::string joined;
  // Each piece is appended during the callback, so nothing relies on a view staying valid after it
  // returns.
  console::render_text(text, values, [&joined](std::string_view piece) { joined += piece; });
  return joined;
}

// What write_fields writes from a script into standard output's block.
template <std::size_t Fields>
std::string written(const console::FieldText<Fields>& text, const std::array<float, Fields>& values) {
  console::Console console;
  console.output.block.reset(new char[console::output_block_size]);
  // Starting with three bytes in use makes write_fields append: a write at the block's start would
  // overwrite "abc", and a wrong count would change the length of the string returned.
  console.output.used = 3;
  std::copy_n("abc", 3, console.output.block.get());
  console::write_fields(console, text, values);
  // The string copies the used bytes before the local console, which holds the block, is
  // destroyed.
  return {console.output.block.get(), console.output.used};
}

// Texts whose fields stand in every place: at either end, side by side,
// after a "%" that is no field, and beside texts like fields that are not.
constexpr std::string_view two_fields = "%.2f is  %.3f";
// Only %.2f and %.3f count as fields here. "%.1f" and "%d" stay plain text, and "%%" is no escape:
// its first percent sign is text and its second opens the field "%.2f".
constexpr std::string_view three_fields = "100% %.1f %%.2f%.3f%.2f. %d %";
constexpr std::string_view one_field = "\n=====\n   is  %.2f pounds.\n=====\n";

// Values whose texts take from one character to the most a float takes.
constexpr std::array<float, 12> values{0.0F,
                                       -0.0F,
                                       0.005F,
                                       7.0F,
                                       -12.5F,
                                       303.75F,
                                       1234567.0F,
                                       1e12F,
                                       -1e18F,
                                       std::numeric_limits<float>::max(),
                                       -std::numeric_limits<float>::max(),
                                       std::numeric_limits<float>::denorm_min()};

// Pairing each value with each other one varies the lengths of neighbouring fields, so a later
// piece or number must land right after whatever length came before it. The splits are constexpr,
// so the cutting happens at compile time and only the writing at run time.
TEST(FieldText, WritesWhatRenderTextWrites) {
  static constexpr auto split_two = console::split_fields<2>(two_fields);
  static constexpr auto split_three = console::split_fields<3>(three_fields);
  static constexpr auto split_one = console::split_fields<1>(one_field);
  for (const float a : values) {
    for (const float b : values) {
      const std::array<float, 2> pair{a, b};
      EXPECT_EQ(written(split_two, pair), "abc" + rendered(two_fields, pair)) << a << ' ' << b;
      const std::array<float, 3> triple{b, a, b};
      EXPECT_EQ(written(split_three, triple), "abc" + rendered(three_fields, triple)) << a << ' ' << b;
    }
    const std::array<float, 1> single{a};
    EXPECT_EQ(written(split_one, single), "abc" + rendered(one_field, single)) << a;
  }
}

TEST(FieldText, CutsAtTheFieldsWithTheirDecimals) {
  static constexpr auto split = console::split_fields<3>(three_fields);
  // Three fields leave four pieces, one before each field and one after the last. Fields standing
  // side by side leave empty pieces between them.
  EXPECT_EQ(split.pieces[0], "100% %.1f %");
  EXPECT_EQ(split.pieces[1], "");
  EXPECT_EQ(split.pieces[2], "");
  EXPECT_EQ(split.pieces[3], ". %d %");
  EXPECT_EQ(split.decimals, (std::array<int, 3>{2, 3, 2}));
  // Each field takes four characters, so the 29 of the text leave 17: 11 in the first piece and 6
  // in the last.
  EXPECT_EQ(split.pieces_size, three_fields.size() - 12);
}

TEST(CopyShort, CopiesEachSizeAndNothingMore) {
  std::array<char, 48> from{};
  // The characters run from 'A' to 'p', all different and none a '.', so a shifted or repeated
  // copy cannot pass for the right one or for filler.
  for (std::size_t i = 0; i < from.size(); ++i) from[i] = static_cast<char>('A' + i);
  for (std::size_t size = 0; size <= from.size(); ++size) {
    std::array<char, 64> to{};
    to.fill('.');
    // Copying to the second byte leaves one filler byte in front and 63 - size behind, still 15 at
    // the largest size of 48.
    char* const end = console::copy_short(to.data() + 1, {from.data(), size});
    EXPECT_EQ(end, to.data() + 1 + size);
    EXPECT_EQ(std::string(to.data(), to.size()), "." + std::string(from.data(), size) + std::string(63 - size, '.'))
        << size;
  }
}

TEST(CopyText, CopiesTextsAroundEachStepAndNothingMore) {
  std::string from(1100, ' ');
  // The pattern repeats every 90 characters, which does not divide 256, so a stretch of 256 copied
  // from the wrong multiple of 256 within these sizes differs from the right one.
  for (std::size_t i = 0; i < from.size(); ++i) from[i] = static_cast<char>('!' + i % 90);
  for (const std::size_t size : {0U, 1U, 16U, 255U, 256U, 257U, 345U, 511U, 512U, 513U, 1000U}) {
    std::string to(1100, '.');
    char* const end = console::copy_text(to.data() + 1, std::string_view(from).substr(0, size));
    EXPECT_EQ(end, to.data() + 1 + size);
    EXPECT_EQ(to, "." + from.substr(0, size) + std::string(1099 - size, '.')) << size;
  }
}

// The entries of passes, in either units: ordinary loads, small and large.
constexpr std::array<std::array<float, 3>, 6> entries{{{150.0F, 3000.0F, 45.0F},
                                                       {9.72F, 800.0F, 2.9F},
                                                       {0.5F, 0.1F, 1e-3F},
                                                       {1e5F, 1e4F, 1e6F},
                                                       {55.0F, 3240.5F, 24.3F},
                                                       {1.0F, 25.0F, 0.0F}}};

// Results are compared exactly, with no tolerance, so both routes must round alike at each step,
// in both unit systems.
TEST(TextResults, AreTheResultsOfTheRowTheTextShows) {
  for (const console::Units units : {console::Units::imperial, console::Units::metric}) {
    for (const auto& each : entries) {
      const game_weight::GameWeightEntries load{.weight = each[0], .velocity = each[1]};
      const game_weight::Row row = game_weight::row_of(load, units);
      const console::ShownResults shown = console::shown_results(game_weight::table_of(units), row);
      const auto results = game_weight::text_results(load, units);
      // A differing count must end the test here, since the loop below indexes both sides by the
      // size of one.
      ASSERT_EQ(shown.count, results.size());
      for (std::size_t i = 0; i < results.size(); ++i) EXPECT_EQ(results[i], shown.values[i]);
    }
    for (const auto& each : entries) {
      // The third number of an entry is the cost and the second the charge. The zero in the last
      // entry is therefore a free supply, which gives a cost of zero, and no charge is zero, which
      // would fault in the division.
      const powder_charge::PowderEntries load{
          .powder_weight = each[0], .powder_cost = each[2], .charge_weight = each[1]};
      const powder_charge::Row row = powder_charge::row_of(load, units, nullptr, {});
      const console::ShownResults shown = console::shown_results(powder_charge::table_of(units, false, {}), row);
      const auto results = powder_charge::text_results(load, units);
      ASSERT_EQ(shown.count, results.size());
      for (std::size_t i = 0; i < results.size(); ++i) EXPECT_EQ(results[i], shown.values[i]);
    }
  }
}

// The echo of a key from a script takes a printable ASCII character as
// showing without asking shows_alone: it must say the same of each.
TEST(KeyEcho, EveryPrintableAsciiCharacterShowsAlone) {
  // The loop ends when c reaches 127, the largest value of a signed char, so the bound cannot be
  // raised to 127 without a wider counter.
  for (char c = ' '; c <= '~'; ++c) EXPECT_TRUE(console::shows_alone(std::string_view(&c, 1))) << c;
}

}  // namespace
