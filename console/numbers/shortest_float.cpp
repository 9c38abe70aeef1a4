// SPDX-License-Identifier: MIT
#include "console/numbers/shortest_float.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "console/numbers/bit_cast.hpp"
#include "console/numbers/decimal_digits.hpp"
#include "console/numbers/powers_of_ten.hpp"
#include "console/numbers/working.hpp"

namespace console {
namespace {

// An unsigned integer of 256 bits, enough for every scaled value below: at
// most 2^26 × 10^46 (a subnormal's bounds scaled up) times 10.
struct Big {
  std::array<std::uint32_t, 8> limbs{};  // least significant first
};

Big big_of(std::uint64_t value) {
  Big big;
  big.limbs[0] = static_cast<std::uint32_t>(value);
  big.limbs[1] = static_cast<std::uint32_t>(value >> 32);
  return big;
}

void multiply_small(Big& big, std::uint32_t factor) {
  std::uint64_t carry = 0;
  for (std::uint32_t& limb : big.limbs) {
    const std::uint64_t product = std::uint64_t{limb} * factor + carry;
    limb = static_cast<std::uint32_t>(product);
    carry = product >> 32;
  }
}

void shift_left(Big& big, int bits) {
  const int whole = bits / 32;
  const int part = bits % 32;
  for (int i = 7; i >= 0; --i) {
    const int from = i - whole;
    std::uint64_t value = from >= 0 ? std::uint64_t{big.limbs[static_cast<std::size_t>(from)]} << part : 0;
    if (part > 0 && from >= 1) value |= big.limbs[static_cast<std::size_t>(from - 1)] >> (32 - part);
    big.limbs[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(value);
  }
}

void multiply_power_of_ten(Big& big, int exponent) {
  for (; exponent >= 9; exponent -= 9) multiply_small(big, 1'000'000'000);
  if (exponent > 0) multiply_small(big, static_cast<std::uint32_t>(powers_of_ten[static_cast<std::size_t>(exponent)]));
}

int compare(const Big& a, const Big& b) {
  for (int i = 7; i >= 0; --i) {
    const auto at = static_cast<std::size_t>(i);
    if (a.limbs[at] != b.limbs[at]) return a.limbs[at] < b.limbs[at] ? -1 : 1;
  }
  return 0;
}

Big sum(const Big& a, const Big& b) {
  Big result;
  std::uint64_t carry = 0;
  for (std::size_t i = 0; i < 8; ++i) {
    const std::uint64_t total = std::uint64_t{a.limbs[i]} + b.limbs[i] + carry;
    result.limbs[i] = static_cast<std::uint32_t>(total);
    carry = total >> 32;
  }
  return result;
}

void subtract(Big& a, const Big& b) {
  std::int64_t borrow = 0;
  for (std::size_t i = 0; i < 8; ++i) {
    const std::int64_t difference = std::int64_t{a.limbs[i]} - b.limbs[i] - borrow;
    a.limbs[i] = static_cast<std::uint32_t>(difference);
    borrow = difference < 0 ? 1 : 0;
  }
}

// The shortest digits: value = 0.d1 d2 ... × 10^point.
struct Digits {
  std::array<char, 12> digits;
  int count = 0;
  int point = 0;
};

// A whole number below 2^24 (every one is a float, one apart at most): its
// own digits, the trailing zeros left to the exponent.
Digits whole_number_digits(std::uint32_t whole) {
  Digits result;
  char* const end = result.digits.data() + result.digits.size();
  const char* const begin = write_digits_backwards(end, whole);
  result.point = static_cast<int>(end - begin);
  const char* last = end;
  while (last[-1] == '0') --last;
  result.count = static_cast<int>(std::copy(begin, last, result.digits.data()) - result.digits.data());
  return result;
}

// The free-format method of Steele and White (as Burger and Dybvig give it):
// the value and the halfway points to its neighbours as exact integers
// r ÷ s, r ± margin ÷ s, then digits until the rest could stop within the
// neighbours' halfway points, which read back where the significand is even.
[[gnu::noinline]] Digits general_digits(std::uint32_t significand, int exponent) {
  const bool even = significand % 2 == 0;
  // Below a power of two the neighbour is half as far as above it.
  const bool closer_below = significand == 0x800000U && exponent > -149;
  Big r = big_of(significand), s = big_of(1), above = big_of(1), below = big_of(1);
  // r ÷ s = value × 2 (× 4 where the neighbours are unequal); above and
  // below the distances to the halfway points on the same scale.
  const int factor_bits = closer_below ? 2 : 1;
  if (exponent >= 0) {
    shift_left(r, exponent + factor_bits);
    shift_left(above, exponent + factor_bits - 1);
    shift_left(below, exponent);
    shift_left(s, factor_bits);
  } else {
    shift_left(r, factor_bits);
    shift_left(above, factor_bits - 1);
    shift_left(s, factor_bits - exponent);
  }
  // The decimal exponent from the binary one, at most its true value:
  // floor(log10(2) × leading exponent), exact over the whole range.
  const int leading = exponent + 31 - std::countl_zero(significand);
  int point = (leading * 78913) >> 18;
  if (point >= 0) {
    multiply_power_of_ten(s, point);
  } else {
    multiply_power_of_ten(r, -point);
    multiply_power_of_ten(above, -point);
    multiply_power_of_ten(below, -point);
  }
  // Up until the upper halfway point is below 10^point.
  for (;;) {
    const int high = compare(sum(r, above), s);
    if (high < 0 || (high == 0 && !even)) break;
    multiply_small(s, 10);
    ++point;
  }
  Digits result;
  result.point = point;
  for (;;) {
    multiply_small(r, 10);
    multiply_small(above, 10);
    multiply_small(below, 10);
    int digit = 0;
    while (compare(r, s) >= 0) {
      subtract(r, s);
      ++digit;
    }
    const int low_side = compare(r, below);
    const int high_side = compare(sum(r, above), s);
    const bool stop_low = low_side < 0 || (low_side == 0 && even);
    const bool stop_high = high_side > 0 || (high_side == 0 && even);
    if (stop_low && stop_high) {
      // Both the digit and the next up read back: the nearer, or the even one.
      Big twice = sum(r, r);
      const int half = compare(twice, s);
      if (half > 0 || (half == 0 && digit % 2 != 0)) ++digit;
    } else if (stop_high) {
      ++digit;
    }
    result.digits[static_cast<std::size_t>(result.count++)] = static_cast<char>('0' + digit);
    if (stop_low || stop_high) break;
  }
  return result;
}

// value × 10^decimals, the value significand ÷ 2^shift, rounded to nearest
// with ties to even, where that rounding reads back; 0 where it does not or
// rounds to zero. It reads back where it lies within half a gap (2^-shift
// ÷ 2) of the value, the bound itself where the significand is even: on
// the scale 10^decimals × 2^shift, twice the distance against 10^decimals.
// In 64 bits: the product is below 2^34 and shift at most 40.
template <int decimals>
[[gnu::always_inline]] inline std::uint64_t rounding_that_reads_back(std::uint32_t significand, int shift, bool even) {
  constexpr std::uint64_t scale = powers_of_ten[decimals];
  const std::uint64_t scaled = std::uint64_t{significand} * scale;
  // The fraction plus half less one carries where it is above half, and
  // the odd bit adds the one that carries a tie to the even neighbour.
  const std::uint64_t odd = (scaled >> shift) & 1;
  const std::uint64_t rounded = (scaled + (std::uint64_t{1} << (shift - 1)) - 1 + odd) >> shift;
  const std::uint64_t near = rounded << shift;
  const std::uint64_t twice_distance = 2 * (near > scaled ? near - scaled : scaled - near);
  const bool reads_back = twice_distance < scale || (twice_distance == scale && even);
  return reads_back ? rounded : 0;
}

// A value with up to three decimals, as people type them (42.5, 18.99):
// the fewest decimals whose rounding reads back, if any do, written
// backwards from `end`; the start, or nothing where no such rounding reads
// back. The value is significand × 2^exponent with -40 <= exponent < 0,
// and not a power of two, whose neighbour below is nearer than the one
// above, so that a rounding that does not read back does not rule out a
// decimal that does. Fixed point is never longer here than scientific
// notation (at most two zeros after the point), and the last decimal is not
// a zero (with fewer decimals the rounding would have read back already).
// The value is below 2^23, so the roundings to one and two decimals fit 32
// bits; the one to three does below 2^22, and from there on, with gaps of
// a half, one decimal reads back first, but the general writer stands by.
char* few_decimals_text(std::uint32_t significand, int exponent, char* end) {
  const int shift = -exponent;
  const bool even = significand % 2 == 0;
  if (exponent <= -10) {
    // Below 2^14 the gaps are below 0.001, so a decimal with fewer digits
    // that reads back, within half a gap of the value, lies within 0.0005
    // of it and is the rounding to three decimals with zeros at its end:
    // that one rounding decides, its trailing zeros dropped. Below 2^24 in
    // thousandths.
    const auto thousandths = static_cast<std::uint32_t>(rounding_that_reads_back<3>(significand, shift, even));
    if (thousandths == 0) return nullptr;
    const std::uint64_t hundredths = small_quotient<10, 35>(thousandths);
    if (thousandths != 10 * hundredths) return write_fixed_digits_backwards<3>(end, thousandths);
    const std::uint64_t tenths = small_quotient<10, 35>(hundredths);
    if (hundredths != 10 * tenths) return write_fixed_digits_backwards<2>(end, static_cast<std::uint32_t>(hundredths));
    return write_fixed_digits_backwards<1>(end, static_cast<std::uint32_t>(tenths));
  }
  // From 2^14 on, the fewest decimals first.
  if (const std::uint64_t rounded = rounding_that_reads_back<1>(significand, shift, even)) {
    return write_fixed_digits_backwards<1>(end, static_cast<std::uint32_t>(rounded));
  }
  if (const std::uint64_t rounded = rounding_that_reads_back<2>(significand, shift, even)) {
    return write_fixed_digits_backwards<2>(end, static_cast<std::uint32_t>(rounded));
  }
  if (const std::uint64_t rounded = rounding_that_reads_back<3>(significand, shift, even)) {
    if (rounded >> 32 != 0) return write_digits_backwards(end, rounded, 3);
    return write_fixed_digits_backwards<3>(end, static_cast<std::uint32_t>(rounded));
  }
  return nullptr;
}

// The digits of a whole number, written at `at`; the end returned.
char* write_whole(char* at, uint128 whole) {
  std::array<char, 40> room{};
  char* const end = room.data() + room.size();
  return std::copy(write_digits_backwards(end, whole), end, at);
}

// The shortest digits found by a search, the whole numbers' with their
// trailing zeros, in fixed point or scientific notation, written at the
// start of `text`.
[[gnu::noinline]] std::string_view write_searched(bool negative, std::uint32_t significand, int exponent,
                                                  bool small_whole, ShortestText& text) {
  const Digits digits =
      small_whole ? whole_number_digits(significand >> -exponent) : general_digits(significand, exponent);
  char* at = text.data();
  if (negative) *at++ = '-';

  // The lengths of both notations; fixed point where they tie.
  const int scientific_exponent = digits.point - 1;
  const int magnitude = scientific_exponent < 0 ? -scientific_exponent : scientific_exponent;
  const int scientific_length = digits.count + (digits.count > 1 ? 1 : 0) + 2 + (magnitude >= 100 ? 3 : 2);
  const int fixed_length = digits.point >= digits.count ? digits.point
                           : digits.point > 0           ? digits.count + 1
                                                        : 2 - digits.point + digits.count;
  if (fixed_length <= scientific_length) {
    if (digits.point >= digits.count) {
      // A whole number, with its own digits rather than zeros after the shortest.
      const uint128 whole = exponent >= 0 ? uint128{significand} << exponent : significand >> -exponent;
      at = write_whole(at, whole);
    } else if (digits.point > 0) {
      at = std::copy_n(digits.digits.data(), digits.point, at);
      *at++ = '.';
      at = std::copy_n(digits.digits.data() + digits.point, digits.count - digits.point, at);
    } else {
      *at++ = '0';
      *at++ = '.';
      at = std::fill_n(at, -digits.point, '0');
      at = std::copy_n(digits.digits.data(), digits.count, at);
    }
  } else {
    *at++ = digits.digits[0];
    if (digits.count > 1) {
      *at++ = '.';
      at = std::copy_n(digits.digits.data() + 1, digits.count - 1, at);
    }
    *at++ = 'e';
    *at++ = scientific_exponent < 0 ? '-' : '+';
    if (magnitude < 10) *at++ = '0';
    at = write_whole(at, static_cast<uint128>(magnitude));
  }
  return {text.data(), static_cast<std::size_t>(at - text.data())};
}

// The text from `begin` to `end` with a minus sign before it where asked.
[[gnu::always_inline]] inline std::string_view signed_text(char* begin, char* end, bool negative) {
  if (negative) *--begin = '-';
  return {begin, static_cast<std::size_t>(end - begin)};
}

// The value's fields, as write_shortest takes them apart.
struct FloatFields {
  bool negative;
  std::uint32_t fraction;
  std::uint32_t significand;
  int exponent;
};

[[gnu::always_inline]] inline FloatFields fields_of(float value) {
  const auto bits = bit_cast<std::uint32_t>(value);
  const auto field = static_cast<int>((bits >> 23) & 0xFF);
  const std::uint32_t fraction = bits & 0x7FFFFF;
  return {(bits >> 31) != 0, fraction, field == 0 ? fraction : fraction | 0x800000U, (field == 0 ? 1 : field) - 150};
}

// Whether the value is a whole number below 2^24, which needs no search.
[[gnu::always_inline]] inline bool is_small_whole(const FloatFields& f) {
  return f.exponent >= -23 && f.exponent <= 0 && (f.significand & ((1U << -f.exponent) - 1)) == 0;
}

// The shortest text by a search, its fields taken apart again: out of
// line, so that the common texts' path keeps few registers.
[[gnu::noinline]] std::string_view write_searched_value(float value, ShortestText& text) {
  const FloatFields f = fields_of(value);
  return write_searched(f.negative, f.significand, f.exponent, is_small_whole(f), text);
}

}  // namespace

std::string_view write_shortest(float value, ShortestText& text) {
  const FloatFields f = fields_of(value);
  const bool negative = f.negative;
  const std::uint32_t fraction = f.fraction;
  const std::uint32_t significand = f.significand;
  const int exponent = f.exponent;

  // The common texts are written backwards from the end, the sign last.
  char* const end = text.data() + text.size();
  if (significand == 0) {
    end[-1] = '0';
    return signed_text(end - 1, end, negative);
  }
  // Whole numbers below 2^24 need no search.
  if (is_small_whole(f)) {
    // Most whole numbers (150, 3000) are written in fixed point: their
    // digits straight out, unless the trailing zeros make scientific
    // notation shorter (1e+06).
    char* const begin = write_whole_backwards(end, significand >> -exponent);
    const auto length = static_cast<int>(end - begin);
    // Scientific notation takes five characters at the least (1e+06).
    if (length <= 5) return signed_text(begin, end, negative);
    int trailing_zeros = 0;
    while (end[-1 - trailing_zeros] == '0') ++trailing_zeros;  // the first digit is not a zero
    const int significant = length - trailing_zeros;
    if (length <= significant + (significant > 1 ? 1 : 0) + 4) return signed_text(begin, end, negative);
  } else if (fraction != 0 && exponent >= -40 && exponent < 0) {
    if (char* const begin = few_decimals_text(significand, exponent, end)) return signed_text(begin, end, negative);
  }
  return write_searched_value(value, text);
}

}  // namespace console
