// SPDX-License-Identifier: MIT
#include "console/numbers/number_entry.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "console/numbers/powers_of_ten.hpp"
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

}  // namespace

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

NumberEntry parse_number(std::string_view text) {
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

}  // namespace console
