// SPDX-License-Identifier: MIT
#include "console/numbers/number_entry.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "console/numbers/byte_words.hpp"
#include "console/numbers/powers_of_ten.hpp"
#include "console/numbers/shortest_float.hpp"
#include "console/numbers/working.hpp"

namespace console {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::size_t skip_digits(std::string_view text, std::size_t at) {
  while (at < text.size() && is_digit(text[at])) ++at;
  return at;
}

// Whether the whole text is an entry of the grammar in number_entry.hpp.
bool matches_grammar(std::string_view text) {
  std::size_t at = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  const std::size_t mantissa_begin = at;
  at = skip_digits(text, at);
  std::size_t digit_count = at - mantissa_begin;
  if (at < text.size() && text[at] == '.') {
    const std::size_t fraction_begin = ++at;
    at = skip_digits(text, at);
    digit_count += at - fraction_begin;
  }
  if (digit_count == 0) return false;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    const std::size_t exponent_digits = at;
    at = skip_digits(text, at);
    if (at == exponent_digits) return false;
  }
  return at == text.size();
}

// An entry of at most 19 significant digits (leading and trailing zeros
// aside, however many) whose value is those digits times 10^-19 to 10^19,
// exactly, in integers: the digits fit 64 bits, their product with a power
// of ten fits 128, and a quotient by one keeps at least 64 bits and a
// remainder, so the one rounding to single precision is exact. Nothing where
// the entry has more significant digits or its exponent is larger (or on
// overflow at the rounding: the caller asks strtof, which says so too).
// With a `count` other than 1 the value is the entry's over it, rounded
// once: the count's product with a power of ten fits 128 bits, and the
// numerator moved up to bit 127 leaves a quotient of more than 32 bits and
// a remainder, as many as one rounding to single precision needs.
std::optional<float> exact_short_entry(std::string_view text, std::uint32_t count = 1) {
  constexpr int most_digits = 19;
  static_assert(powers_of_ten.size() == most_digits + 1);

  std::size_t at = 0;
  const bool negative = text[0] == '-';
  if (text[0] == '+' || text[0] == '-') ++at;
  std::uint64_t digits = 0;
  int taken = 0;           // significant digits in `digits`
  long long exponent = 0;  // of the last digit taken
  bool after_point = false;
  for (; at < text.size() && text[at] != 'e' && text[at] != 'E'; ++at) {
    if (text[at] == '.') {
      after_point = true;
      continue;
    }
    const int digit = text[at] - '0';
    if (taken == most_digits) {
      if (digit != 0) return std::nullopt;  // more significant digits than fit
      if (!after_point) ++exponent;         // a trailing zero of the integer part
      continue;
    }
    if (after_point) --exponent;
    if (digits == 0 && digit == 0) continue;  // a leading zero
    digits = digits * 10 + static_cast<std::uint64_t>(digit);
    ++taken;
  }
  if (at < text.size()) {
    ++at;
    const bool exponent_negative = text[at] == '-';
    if (text[at] == '+' || text[at] == '-') ++at;
    // Saturated far beyond any float, and beyond the digits of the longest
    // entry, which an exponent may balance: "1" and 1000 zeros "e-1000" is 1.
    constexpr long long saturation = 1'000'000'000;
    long long written = 0;
    for (; at < text.size(); ++at) written = std::min(written * 10 + (text[at] - '0'), saturation);
    exponent += exponent_negative ? -written : written;
  }
  if (digits == 0) return negative ? -0.0F : 0.0F;
  // Trailing zeros of the digits belong to the exponent.
  while (digits % 10 == 0) {
    digits /= 10;
    ++exponent;
  }
  if (exponent > most_digits || exponent < -most_digits) return std::nullopt;

  Rounded rounded{};
  if (count != 1) {
    const uint128 whole = uint128{digits} * powers_of_ten[static_cast<std::size_t>(std::max(exponent, 0LL))];
    const uint128 below = uint128{count} * powers_of_ten[static_cast<std::size_t>(std::max(-exponent, 0LL))];
    const int shift = 128 - bit_length(whole);
    const uint128 numerator = whole << shift;
    rounded = round_to(single_format, numerator / below, -shift, numerator % below != 0);
  } else if (exponent >= 0) {
    const uint128 whole = uint128{digits} * powers_of_ten[static_cast<std::size_t>(exponent)];
    // A whole number below 2^24, as most entries are, is a float exactly:
    // its bits moved up to fill the significand, with nothing to round.
    if (whole < (uint128{1} << 24)) {
      const auto small = static_cast<std::uint64_t>(whole);
      const int shift = 24 - static_cast<int>(std::bit_width(small));
      return single_from({small << shift, -shift, false}, negative);
    }
    rounded = round_to(single_format, whole, 0, false);
  } else {
    // The digits moved up to bit 127 before dividing, so that the quotient
    // keeps at least 64 bits.
    const int shift = 64 + std::countl_zero(digits);
    const uint128 numerator = uint128{digits} << shift;
    const std::uint64_t divisor = powers_of_ten[static_cast<std::size_t>(-exponent)];
    rounded = round_to(single_format, numerator / divisor, -shift, numerator % divisor != 0);
  }
  if (rounded.overflow) return std::nullopt;
  return single_from(rounded, negative);
}

// The digits of a box's count: a whole number from 1 with at most nine digits.
std::optional<std::uint32_t> count_of(std::string_view text) {
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  std::uint32_t count = 0;
  for (const char c : text) count = count * 10 + static_cast<std::uint32_t>(c - '0');
  if (count == 0) return std::nullopt;
  return count;
}

// seven_digits_shortest_below of each count of decimals a typed decimal has.
constexpr std::array<std::uint32_t, 11> seven_digits_bounds = [] {
  std::array<std::uint32_t, 11> bounds{};
  for (std::size_t decimals = 0; decimals < bounds.size(); ++decimals)
    bounds[decimals] = static_cast<std::uint32_t>(seven_digits_shortest_below(decimals));
  return bounds;
}();

// Of a plain decimal's digits, as one integer, its length and its count of
// decimals (0 to 10): whether it has at most six significant digits and is
// no longer than their scientific notation ("e+05" and a point after the
// first of several), or seven below seven_digits_shortest_below (never
// longer than theirs in at most twelve characters). Zero is short as "0"
// alone.
[[gnu::noinline]] bool is_short_enough(std::uint64_t digits, std::size_t size, std::size_t decimals) {
  if (digits == 0) return size == 1;
  while (digits % 10 == 0) digits /= 10;
  if (digits >= 1'000'000) return digits < seven_digits_bounds[decimals] && size <= 7 + 1 + 4;
  if (digits >= 100'000) return size <= 6 + 1 + 4;  // six significant digits, as in 1600.61: none to count
  std::size_t significant = 1;
  for (std::uint64_t bound = 10; digits >= bound; bound *= 10) ++significant;
  return size <= significant + (significant > 1 ? 1 : 0) + 4;
}

// The powers of ten that are floats exactly, 10^0 to 10^10 (5^10 < 2^24).
constexpr std::array<float, 11> float_powers_of_ten = {1e0F, 1e1F, 1e2F, 1e3F, 1e4F, 1e5F,
                                                       1e6F, 1e7F, 1e8F, 1e9F, 1e10F};

constexpr std::uint64_t exact_below = std::uint64_t{1} << 24;

// Whether a typed decimal (typed_decimal below) is its value's shortest
// text, from what its scan counted: `characters` after the sign, the
// integer of its `digits`, `whole_digits` before the point, and the first
// and the last character.
[[gnu::always_inline]] inline bool is_shortest_typed(bool negative, std::uint64_t digits, std::size_t characters,
                                                     std::size_t whole_digits, bool has_point, std::size_t decimals,
                                                     char first, char last) {
  // Below 10^5 without a leading zero, as people type them, the digits are
  // short enough already: a whole number of five digits at most, or one
  // with decimals whose every digit is significant.
  const bool short_at_once = digits < 100'000 && first != '0';
  return !negative && whole_digits >= 1 && (!has_point || (decimals > 0 && last != '0')) &&
         (short_at_once ||
          (whole_digits <= 7 && (whole_digits == 1 || first != '0') && is_short_enough(digits, characters, decimals)));
}

// Whole numbers of six to eight digits: is_short_enough but for the seven
// digits below 10^7 whose last is not 0, short where below 2^23.
[[gnu::noinline]] bool is_short_whole_number(std::uint32_t digits, std::size_t characters) {
  if (characters == 7 && digits % 10 != 0) return digits < seven_digits_bounds[0];
  return characters <= 7 && is_short_enough(digits, characters, 0);
}

// The least digits of "0." and `decimals` (1 to 7) that are no longer than
// their scientific notation: two zeros after the point at most, or three
// before two digits or more ("0.001", "0.00012", not "0.0001").
constexpr std::array<std::uint32_t, 8> least_after_zero_point = {0, 1, 1, 1, 10, 10, 100, 1000};

// is_shortest_typed of a text of at most eight characters after its sign,
// with a point: its digits then number seven at most, all significant
// after a first one from 1, so that only decimals after "0." need
// counting. Its last character a digit from 1 is one after the point.
[[gnu::always_inline]] inline bool is_shortest_word_decimal(std::uint32_t digits, std::size_t whole_digits,
                                                            std::size_t decimals, char first, char last) {
  if (static_cast<unsigned char>(last - '1') >= 9) return false;
  if (static_cast<unsigned char>(first - '1') < 9) return true;
  return first == '0' && whole_digits == 1 && digits >= least_after_zero_point[decimals];
}

// The same of a whole number: counted from six digits on.
[[gnu::always_inline]] inline bool is_shortest_word_whole(std::uint32_t digits, std::size_t characters, char first) {
  if (first == '0') return characters == 1;
  return characters <= 5 || is_short_whole_number(digits, characters);
}

// The first `count` bytes at `at`, one to eight, as an integer with the
// first in its lowest byte and zeros above the last: from four bytes on,
// two loads of four that overlap, so that no byte past them is read.
std::uint64_t bytes_of(const char* at, std::size_t count) {
  if (count >= 4) {
    std::uint32_t low = 0;
    std::uint32_t high = 0;
    std::memcpy(&low, at, 4);
    std::memcpy(&high, at + count - 4, 4);
    return low | std::uint64_t{high} << (8 * (count - 4));
  }
  const auto byte = [at](std::size_t i) { return std::uint64_t{static_cast<unsigned char>(at[i])}; };
  return byte(0) | byte(count / 2) << (8 * (count / 2)) | byte(count - 1) << (8 * (count - 1));
}

// The integer of eight decimal digits, one a byte from 0 to 9, the first in
// the lowest byte: pairs of digits, then fours, then all eight, each step a
// multiplication whose parts stay within their lanes.
std::uint32_t eight_digits_value(std::uint64_t digits) {
  digits = digits * (10 * 0x100 + 1) >> 8;
  digits = (digits & 0x00FF00FF00FF00FF) * (100 * 0x10000 + 1) >> 16;
  return static_cast<std::uint32_t>((digits & 0x0000FFFF0000FFFF) * (10000 * 0x1'0000'0000ULL + 1) >> 32);
}

// The decimals people type ("150", "42.5", "-0.308"): a minus sign or none,
// digits with a point among or after them, at most 18 digits in all, whose
// integer is below 2^24 and with at most 10 decimals. That integer and
// 10^decimals are both floats exactly, so their quotient in single
// precision, which IEEE 754 rounds once to nearest with ties to even, is the
// decimal rounded once (Clinger's fast path; with a wider evaluation of
// floats the quotient is rounded twice, innocuously, as 64 >= 2 * 24 + 2).
// Nothing for any other text, which the exact integer path takes.
// `shortest`: the text is the value's shortest text (shortest_text.cpp's
// rule, from what the scan counted): no sign, a whole part of 1 to 7
// digits without a leading zero but a lone one, decimals ending in a digit
// from 1, at most six significant digits or seven where their float's gap
// is narrower than their last one's weight, and no longer than the
// scientific notation of them; found only where asked, as only a batch
// row writes its entries back.
template <bool find_shortest>
std::optional<float> typed_decimal(std::string_view text, bool* shortest) {
  constexpr int most_digits = 18;
  const char* at = text.data();
  const char* const end = at + text.size();
  const bool negative = at < end && *at == '-';
  if (negative) ++at;
  const char* const digits_begin = at;
  std::uint64_t digits = 0;
  const char* point = nullptr;
  for (; at < end; ++at) {
    const auto digit = static_cast<unsigned>(*at - '0');
    if (digit < 10) {
      digits = digits * 10 + digit;
    } else if (*at == '.' && point == nullptr) {
      point = at;
    } else {
      return std::nullopt;
    }
  }
  const auto characters = end - digits_begin;
  const int digit_count = static_cast<int>(characters) - (point != nullptr ? 1 : 0);
  if (digit_count == 0 || digit_count > most_digits || digits >= exact_below) return std::nullopt;
  const auto decimals = point != nullptr ? static_cast<std::size_t>(end - point - 1) : 0;
  if (decimals >= float_powers_of_ten.size()) return std::nullopt;
  const float value = static_cast<float>(digits) / float_powers_of_ten[decimals];
  if constexpr (find_shortest) {
    const auto whole_digits = static_cast<std::size_t>((point != nullptr ? point : end) - digits_begin);
    *shortest = is_shortest_typed(negative, digits, static_cast<std::size_t>(characters), whole_digits,
                                  point != nullptr, decimals, *digits_begin, end[-1]);
  }
  return negative ? -value : value;
}

// A text that is no typed decimal: the grammar, the exact integer path,
// then strtof. Apart, so that a typed decimal's path keeps a small frame.
[[gnu::noinline]] NumberEntry parse_other_number(std::string_view text) {
  if (!matches_grammar(text)) return {NumberEntryStatus::not_a_number, 0.0F};
  if (const std::optional<float> value = exact_short_entry(text)) return {NumberEntryStatus::number, *value};
  // Longer entries and large exponents: strtof rounds correctly on every
  // library these programs build with, and reads the decimal point of the C
  // locale, which a program that never calls setlocale keeps. It needs a
  // terminated string.
  const std::string terminated(text);
  const float value = std::strtof(terminated.c_str(), nullptr);
  // Beyond the largest float strtof gives infinity; below the smallest
  // subnormal, a zero of the entry's sign.
  if (std::isinf(value)) return {NumberEntryStatus::overflow, 0.0F};
  return {NumberEntryStatus::number, value};
}

// typed_decimal, then parse_other_number, for any other text than
// read_word_number's; `shortest` is written where asked (find_shortest).
template <bool find_shortest>
[[gnu::noinline]] NumberEntry read_long_number(std::string_view text, bool* shortest) {
  if (const std::optional<float> value = typed_decimal<find_shortest>(text, shortest)) {
    return {NumberEntryStatus::number, *value};
  }
  return parse_other_number(text);
}

// typed_decimal of one to eight characters after the sign, taken as one
// integer on a little-endian machine: which bytes are no digit, the point
// there cut out, and the digits' integer at once. It takes the same texts
// and gives the same value and `shortest` as typed_decimal's scan: at most
// eight digits, at most seven decimals. `word` holds the characters after
// the sign from its lowest byte on, and any bytes above them.

// Of a word's bytes less '0' each (a digit's byte its value, 0 to 9), the
// top bit of each that is no digit, one above 9 or with its own top bit. A
// carry goes up from a byte of 0x8A or more, no digit, and may mark another
// above it: the lowest mark stands, and one mark alone is the one byte that
// is no digit.
std::uint64_t no_digit_marks(std::uint64_t values) {
  return ((values + byte_ones * (0x80 - 10)) | values) & byte_ones * 0x80;
}

// read_word_number's work from its text's `values`, moved up to the top
// with zeros under them, and their no_digit_marks, `others`.
template <bool find_shortest>
[[gnu::always_inline]] inline NumberEntry read_word_values(std::string_view text, std::uint64_t values,
                                                           std::uint64_t others, std::size_t characters, bool negative,
                                                           bool* shortest) {
  const char* const digits_begin = text.data() + (negative ? 1 : 0);
  // The byte of the point, counted from the lowest; 7, the last
  // character's, without one (no decimals).
  unsigned point = 7;
  if (others != 0) {
    // One other byte alone, a point (read from the text, whose bytes
    // start 8 - characters bytes up), with a digit beside it: taken out,
    // and the bytes below it moved up into its place (those of the mark's
    // bits and below).
    point = static_cast<unsigned>(std::countr_zero(others)) / 8;
    if ((others & (others - 1)) != 0 || digits_begin[point + characters - 8] != '.' || characters == 1) {
      return parse_other_number(text);
    }
    values ^= (values ^ values << 8) & (others ^ (others - 1));
  }
  const std::uint32_t digits = eight_digits_value(values);
  if (digits >= exact_below) return parse_other_number(text);
  const std::size_t decimals = 7 - point;
  const float value = static_cast<float>(digits) / float_powers_of_ten[decimals];
  if constexpr (find_shortest) {
    const char first = digits_begin[0];
    *shortest = !negative && (others != 0 ? is_shortest_word_decimal(digits, characters - decimals - 1, decimals, first,
                                                                     digits_begin[characters - 1])
                                          : is_shortest_word_whole(digits, characters, first));
  }
  return {NumberEntryStatus::number, negative ? -value : value};
}

template <bool find_shortest>
[[gnu::always_inline]] inline NumberEntry read_word_number(std::string_view text, std::uint64_t word,
                                                           std::size_t characters, bool negative, bool* shortest) {
  // The text moved up to the top, under it zeros, leading zero digits.
  const auto below_text = static_cast<int>(8 * (8 - characters));
  const std::uint64_t values = (word ^ byte_ones * '0') << below_text;
  return read_word_values<find_shortest>(text, values, no_digit_marks(values), characters, negative, shortest);
}

template <bool find_shortest>
[[gnu::always_inline]] inline NumberEntry read_number(std::string_view text, bool* shortest) {
  const bool negative = !text.empty() && text[0] == '-';
  const std::size_t characters = text.size() - (negative ? 1 : 0);
  if (std::endian::native != std::endian::little || characters - 1 >= 8) {
    return read_long_number<find_shortest>(text, shortest);
  }
  const std::uint64_t word = bytes_of(text.data() + (negative ? 1 : 0), characters);
  return read_word_number<find_shortest>(text, word, characters, negative, shortest);
}

}  // namespace

NumberEntry parse_number(std::string_view text) { return read_number<false>(text, nullptr); }

NumberEntry parse_number_in_word(std::string_view text, std::uint64_t word) {
  if constexpr (std::endian::native != std::endian::little) {
    return parse_number(text);
  } else {
    const bool negative = (word & 0xFF) == '-';
    const std::size_t characters = text.size() - (negative ? 1 : 0);
    if (characters == 0) return read_long_number<false>(text, nullptr);
    return read_word_number<false>(text, negative ? word >> 8 : word, characters, negative, nullptr);
  }
}

NotedNumberEntry parse_number_noting_shortest(std::string_view text) {
  bool shortest = false;
  const NumberEntry entry = read_number<true>(text, &shortest);
  return {entry, shortest};
}

NotedNumberEntry parse_number_in_word_noting_shortest(std::string_view text, std::uint64_t word) {
  if constexpr (std::endian::native != std::endian::little) {
    return parse_number_noting_shortest(text);
  } else {
    bool shortest = false;
    const bool negative = (word & 0xFF) == '-';
    const std::size_t characters = text.size() - (negative ? 1 : 0);
    if (characters == 0) return {read_long_number<true>(text, &shortest), shortest};
    const NumberEntry entry =
        read_word_number<true>(text, negative ? word >> 8 : word, characters, negative, &shortest);
    return {entry, shortest};
  }
}

NumberField parse_number_field_noting_shortest(const char* begin, std::uint64_t word) {
  if constexpr (std::endian::native != std::endian::little) {
    return {{}, 0};
  } else {
    const std::uint64_t values = word ^ byte_ones * '0';
    // Below the lowest mark every byte is a digit, and neither a digit nor
    // the point carries: the lowest mark is exact, and so is the next where
    // the lowest is the point's.
    const std::uint64_t marks = no_digit_marks(values);
    // The byte of the lowest mark, 8 for none; a point there is read from
    // the text (one of the eight bytes).
    const std::size_t point = static_cast<unsigned>(std::countr_zero(marks)) / 8;
    // Each path sets these, returned at one place so that they stay in registers.
    NumberEntry entry{NumberEntryStatus::not_a_number, 0.0F};
    bool shortest = false;
    std::size_t length = point;
    if (point < 8 && begin[point] == '.') {
      length = static_cast<unsigned>(std::countr_zero(marks & (marks - 1))) / 8;
      // A point alone is no number.
      if (length != 1) {
        // The digits above the point moved down into its place, those below
        // it kept (the mark's bits and below, less a byte: the bytes below
        // the point), then all moved up to the top, under them zeros.
        const std::uint64_t below_point = (marks ^ (marks - 1)) >> 8;
        const std::uint64_t moved = values >> 8;
        const std::uint64_t digit_values = (((values ^ moved) & below_point) ^ moved) << (8 * (9 - length));
        // Seven digits at most, below 2^24.
        const std::uint32_t digits = eight_digits_value(digit_values);
        const std::size_t decimals = length - 1 - point;
        entry = {NumberEntryStatus::number, static_cast<float>(digits) / float_powers_of_ten[decimals]};
        shortest = is_shortest_word_decimal(digits, point, decimals, begin[0], begin[length - 1]);
      }
    } else if (length != 0) {
      // A whole number, ended by the lowest mark (an empty field is none).
      const std::uint32_t digits = eight_digits_value(values << (8 * (8 - length)));
      if (digits >= exact_below) [[unlikely]] {
        entry = parse_other_number({begin, length});
      } else {
        entry = {NumberEntryStatus::number, static_cast<float>(digits)};
        shortest = is_shortest_word_whole(digits, length, begin[0]);
      }
    }
    return {{entry, shortest}, length};
  }
}

// Off the conversation's path: compiled for size (cold).
[[gnu::cold]] NumberEntry parse_box_price(std::string_view text) {
  const std::size_t slash = text.find('/');
  if (slash == std::string_view::npos) return {NumberEntryStatus::not_a_number, 0.0F};
  const std::string_view price = text.substr(0, slash);
  const std::optional<std::uint32_t> count = count_of(text.substr(slash + 1));
  if (!count || !matches_grammar(price)) return {NumberEntryStatus::not_a_number, 0.0F};
  if (*count == 1) return parse_number(price);
  if (const std::optional<float> value = exact_short_entry(price, *count)) return {NumberEntryStatus::number, *value};
  // More digits than are divided exactly: beyond single precision, or no number here.
  const bool overflow = parse_number(price).status == NumberEntryStatus::overflow;
  return {overflow ? NumberEntryStatus::overflow : NumberEntryStatus::not_a_number, 0.0F};
}

}  // namespace console
