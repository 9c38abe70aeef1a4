// SPDX-License-Identifier: MIT
#include "console/numbers/shortest_float.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "console/numbers/number_entry.hpp"
#include "console/numbers/number_format.hpp"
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
  std::array<char, 12> reversed{};
  int length = 0;
  for (; whole != 0; whole /= 10) reversed[static_cast<std::size_t>(length++)] = static_cast<char>('0' + whole % 10);
  result.point = length;
  int skipped = 0;
  while (reversed[static_cast<std::size_t>(skipped)] == '0') ++skipped;
  for (int i = length - 1; i >= skipped; --i)
    result.digits[static_cast<std::size_t>(result.count++)] = reversed[static_cast<std::size_t>(i)];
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

// A value with up to three decimals, as people type them (42.5, 18.99):
// the fewest decimals whose rounding reads back, if any do. Not for a power
// of two, whose neighbour below is nearer than the one above, so that a
// rounding that does not read back does not rule out a decimal that does.
bool few_decimals_digits(float magnitude, Digits& result) {
  for (int decimals = 1; decimals <= 3; ++decimals) {
    FixedText fixed;
    const std::string_view text = write_fixed(magnitude, decimals, fixed);
    const NumberEntry entry = parse_number(text);
    if (entry.status != NumberEntryStatus::number || entry.value != magnitude) continue;
    // The digits without the point and the leading zeros.
    const auto whole_digits = static_cast<int>(text.size()) - decimals - 1;
    int leading = 0;
    result.count = 0;
    for (const char c : text) {
      if (c == '.') continue;
      if (result.count == 0 && c == '0') {
        ++leading;
        continue;
      }
      result.digits[static_cast<std::size_t>(result.count++)] = c;
    }
    result.point = whole_digits - leading;
    return result.count > 0;
  }
  return false;
}

char* write_whole(char* at, uint128 whole) {
  std::array<char, 40> reversed{};
  std::size_t length = 0;
  do {
    reversed[length++] = static_cast<char>('0' + static_cast<int>(whole % 10));
    whole /= 10;
  } while (whole != 0);
  while (length > 0) *at++ = reversed[--length];
  return at;
}

}  // namespace

std::string_view write_shortest(float value, ShortestText& text) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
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
    digits = whole_number_digits(significand >> -exponent);
  } else if (fraction == 0 || exponent < -40 || exponent > 0 ||
             !few_decimals_digits(std::bit_cast<float>(bits & 0x7FFFFFFFU), digits)) {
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
