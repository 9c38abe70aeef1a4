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

// The decimal digits of a value, by comparison with the powers of ten.
int digit_count(std::uint64_t value) {
  int count = 1;
  while (count < static_cast<int>(powers_of_ten.size()) && value >= powers_of_ten[static_cast<std::size_t>(count)]) {
    ++count;
  }
  return count;
}

// A value with up to three decimals, as people type them (42.5, 18.99):
// the fewest decimals whose rounding reads back, if any do, written at
// `at`; the end of the text, or nothing where no such rounding reads back. The value is
// significand × 2^exponent with -40 <= exponent < 0, and not a power of two,
// whose neighbour below is nearer than the one above, so that a rounding
// that does not read back does not rule out a decimal that does. In 64-bit
// integers, with no division beyond those by 10 that the compiler turns
// into multiplications.
char* few_decimals_text(std::uint32_t significand, int exponent, char* at) {
  const int shift = -exponent;
  const std::uint64_t whole_step = std::uint64_t{1} << shift;
  const std::uint64_t half = whole_step >> 1;
  const bool even = significand % 2 == 0;
  for (int decimals = 1; decimals <= 3; ++decimals) {
    const std::uint64_t scale = powers_of_ten[static_cast<std::size_t>(decimals)];
    // value × 10^decimals = scaled ÷ 2^shift, rounded to nearest, ties to even.
    const std::uint64_t scaled = std::uint64_t{significand} * scale;  // below 2^34
    std::uint64_t rounded = scaled >> shift;
    const std::uint64_t rest = scaled & (whole_step - 1);
    const bool up = rest > half || (rest == half && (rounded & 1) != 0);
    if (up) ++rounded;
    if (rounded == 0) continue;
    // rounded ÷ 10^decimals reads back where it lies within half a gap
    // (2^(exponent - 1)) of the value, the bound itself where the
    // significand is even: on the scale 10^decimals × 2^shift the distance
    // is what the rounding moved, against 10^decimals ÷ 2.
    const std::uint64_t twice_distance = 2 * (up ? whole_step - rest : rest);
    if (twice_distance > scale || (twice_distance == scale && !even)) continue;
    // Fixed point is never longer here than scientific notation (at most
    // two zeros after the point), and the last decimal is not a zero (with
    // fewer decimals the rounding would have read back already). Written
    // backwards from its end, the whole part "0" where the value is below 1.
    const int length = digit_count(rounded);
    char* const end = at + (length > decimals ? length - decimals : 1) + 1 + decimals;
    write_digits_backwards(end, rounded, decimals);
    return end;
  }
  return nullptr;
}

// The digits of a whole number, written at `at`; the end returned.
char* write_whole(char* at, uint128 whole) {
  std::array<char, 40> room{};
  char* const end = room.data() + room.size();
  return std::copy(write_digits_backwards(end, whole), end, at);
}

}  // namespace

std::string_view write_shortest(float value, ShortestText& text) {
  const auto bits = bit_cast<std::uint32_t>(value);
  char* at = text.data();
  if ((bits >> 31) != 0) *at++ = '-';
  const auto field = static_cast<int>((bits >> 23) & 0xFF);
  const std::uint32_t fraction = bits & 0x7FFFFF;
  if (field == 0 && fraction == 0) {
    *at++ = '0';
    return {text.data(), static_cast<std::size_t>(at - text.data())};
  }
  const std::uint32_t significand = field == 0 ? fraction : fraction | 0x800000U;
  const int exponent = (field == 0 ? 1 : field) - 150;

  // Whole numbers below 2^24 need no search.
  const bool small_whole = exponent >= -23 && exponent <= 0 && (significand & ((1U << -exponent) - 1)) == 0;
  Digits digits;
  if (small_whole) {
    // Most whole numbers (150, 3000) are written in fixed point: their
    // digits straight out, unless the trailing zeros make scientific
    // notation shorter (1e+06).
    const std::uint32_t whole = significand >> -exponent;
    const int length = digit_count(whole);
    int trailing_zeros = 0;
    for (std::uint32_t left = whole; left % 10 == 0; left /= 10) ++trailing_zeros;
    const int significant = length - trailing_zeros;
    if (length <= significant + (significant > 1 ? 1 : 0) + 4) {
      char* const end = at + length;
      write_digits_backwards(end, whole);
      return {text.data(), static_cast<std::size_t>(end - text.data())};
    }
    digits = whole_number_digits(whole);
  } else if (fraction != 0 && exponent >= -40 && exponent < 0) {
    if (char* const end = few_decimals_text(significand, exponent, at)) {
      return {text.data(), static_cast<std::size_t>(end - text.data())};
    }
    digits = general_digits(significand, exponent);
  } else {
    digits = general_digits(significand, exponent);
  }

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

}  // namespace console
