// SPDX-License-Identifier: MIT
// Working-precision arithmetic for the formulas, with its faults.
//
// Every formula computes in `working` (working.hpp: a 64-bit significand,
// rounded to nearest with ties to even after each operation) and rounds once
// to single precision when a result is stored. The operations check their
// operands and results explicitly; on a fault `multiply`, `divide`, `add`
// and `store_single` call `arithmetic_fault`, which does not return: it unwinds
// to the program's `main`, whose fault stop (console.hpp) flushes what was
// written and ends the run, so that nothing after the faulty step is
// computed or written. The `checked_` forms return the fault instead, for
// the tests and the verification against the hardware.
#pragma once

#include <bit>
#include <cstdint>
#include <optional>
#include <string_view>

#include "console/numbers/working.hpp"

namespace console {

enum class FaultKind { domain, divide_by_zero, overflow };

// The name the fault message carries: "Domain", "Divide by 0" or "Overflow".
std::string_view fault_name(FaultKind kind);

// A fault on its way to the fault stop.
struct ArithmeticFault {
  FaultKind kind;
};

// Raises the fault: throws ArithmeticFault.
[[noreturn]] void arithmetic_fault(FaultKind kind);

struct WorkingOutcome {
  working value;
  std::optional<FaultKind> fault;
};

struct SingleOutcome {
  float value;
  std::optional<FaultKind> fault;
};

// a × b: an operand that is not finite is "Domain", a result beyond the
// working range "Overflow".
WorkingOutcome checked_multiply(const working& a, const working& b);

// a ÷ b: as for a × b, and 0 ÷ 0 is "Domain", anything else ÷ 0 "Divide by 0".
WorkingOutcome checked_divide(const working& a, const working& b);

// a + b: an operand that is not finite is "Domain", a result beyond the
// working range "Overflow"; x + (-x) is +0.
WorkingOutcome checked_add(const working& a, const working& b);

// The value rounded to single precision: beyond its range is "Overflow";
// below it rounds silently to a subnormal or zero.
SingleOutcome checked_store_single(const working& value);

// A divisor known in advance, with the reciprocal of its significand, so
// that a division by it takes multiplications and no division. `reciprocal`
// is ⌊(2^128 − 1) ÷ significand⌋ − 2^64 for a normal value (Möller and
// Granlund, "Improved division by invariant integers", 2011) and unused for
// any other.
struct ConstantDivisor {
  working value;
  std::uint64_t reciprocal = 0;

  constexpr explicit ConstantDivisor(const working& divisor) : value(divisor) {
    if (divisor.finite && divisor.significand >> 63 != 0) {
      reciprocal = static_cast<std::uint64_t>(~uint128{0} / divisor.significand);
    }
  }
};

// a ÷ b, the same as checked_divide(a, b.value).
WorkingOutcome checked_divide(const working& a, const ConstantDivisor& b);

// The same, taking the fault stop on a fault.
working multiply(const working& a, const working& b);
working divide(const working& a, const working& b);
working divide(const working& a, const ConstantDivisor& b);
working add(const working& a, const working& b);
float store_single(const working& value);

// The fast paths of the operations, for operands and results well inside
// the normal range, as in nearly every step of the formulas: neither
// underflow nor overflow can occur there, so the rounding is to the nearest
// of 64 (or 24) bits, ties to even. The operations above take them where
// they apply; a formula may take them directly where it knows they do.

// To nearest, ties to even, from the dropped bits `rest` at the top of a
// word: up where they are more than half, or exactly half and the last kept
// digit odd.
constexpr bool rounds_up(std::uint64_t rest, std::uint64_t kept) {
  constexpr std::uint64_t half = std::uint64_t{1} << 63;
  return rest > half || (rest == half && (kept & 1) != 0);
}

// a × b is in range where both are normal and the exponent of the
// product's bit 127, a.exponent + b.exponent + 1, lies strictly between
// working_min_exponent + 1 and working_max_exponent.
constexpr bool product_in_range(const working& a, const working& b) {
  const std::int32_t exponent = a.exponent + b.exponent + 1;
  return a.finite && b.finite && (a.significand & b.significand) >> 63 != 0 && exponent > working_min_exponent + 1 &&
         exponent < working_max_exponent;
}

// a × b where product_in_range(a, b): the 128-bit product has 127 or 128
// bits; its top 64 are kept, rounded from the low half.
[[gnu::always_inline]] inline working multiply_in_range(const working& a, const working& b) {
  std::int32_t exponent = a.exponent + b.exponent + 1;
  const uint128 product = uint128{a.significand} * b.significand;
  auto kept = static_cast<std::uint64_t>(product >> 64);
  auto rest = static_cast<std::uint64_t>(product);
  if (kept >> 63 == 0) {
    kept = kept << 1 | rest >> 63;
    rest <<= 1;
    --exponent;
  }
  constexpr std::uint64_t half = std::uint64_t{1} << 63;
  if (rounds_up(rest, kept)) {
    ++kept;
    if (kept == 0) {  // carried into a new leading digit
      kept = half;
      ++exponent;
    }
  }
  working value;
  value.significand = kept;
  value.exponent = exponent;
  value.negative = a.negative != b.negative;
  return value;
}

// A value of at most 24 significant bits, as every widened float is.
constexpr bool is_short(const working& value) { return (value.significand & ((std::uint64_t{1} << 40) - 1)) == 0; }

// a × b where product_in_range(a, b) and both are short: the product of the
// two 24-bit significands has 47 or 48 bits, exact, moved up to bit 63.
[[gnu::always_inline]] inline working multiply_short(const working& a, const working& b) {
  const std::uint64_t product = (a.significand >> 40) * (b.significand >> 40);
  const auto top = static_cast<int>(product >> 47);  // 1 where the leading bit is bit 47, not 46
  working value;
  value.significand = product << (17 - top);
  value.exponent = a.exponent + b.exponent + top;
  value.negative = a.negative != b.negative;
  return value;
}

// a ÷ b is in range where both are normal and a.exponent − b.exponent lies
// strictly between working_min_exponent + 1 and working_max_exponent − 1:
// the quotient's leading bit lies there or one below, and one above after a carry.
constexpr bool quotient_in_range(const working& a, const working& b) {
  const std::int32_t exponent = a.exponent - b.exponent;
  return a.finite && b.finite && (a.significand & b.significand) >> 63 != 0 && exponent > working_min_exponent + 1 &&
         exponent < working_max_exponent - 1;
}

// The quotient q of two normal values, 64 bits with remainder r, rounded up
// where r is more than half the divisor d, or exactly half and q odd.
[[gnu::always_inline]] inline working rounded_quotient(std::uint64_t quotient, std::uint64_t remainder,
                                                       std::uint64_t divisor, std::int32_t exponent, bool negative) {
  // remainder < divisor, so neither side wraps: 2r + (q & 1) > d.
  if (remainder + (quotient & 1) > divisor - remainder) {
    ++quotient;
    if (quotient == 0) {  // carried into a new leading digit
      quotient = std::uint64_t{1} << 63;
      ++exponent;
    }
  }
  working value;
  value.significand = quotient;
  value.exponent = exponent;
  value.negative = negative;
  return value;
}

// a ÷ b where quotient_in_range(a, b) and is_short(b), b given as its
// significand's top 24 bits d, its exponent and its sign: a × 2^64 ÷ b is
// a × 2^24 ÷ d (a × 2^23 ÷ d where a ≥ b, so that the quotient has 64 bits;
// b's low 40 bits are zero, so a ≥ b where a's top 24 bits are d or more),
// taken in two divisions of 64 bits, the first remainder, below d, moved up
// by 24 (or 23) bits.
[[gnu::always_inline]] inline working divide_short_in_range(const working& a, std::uint64_t divisor,
                                                            std::int32_t exponent, bool negative) {
  const auto large = static_cast<int>(a.significand >> 40 >= divisor);
  const int bits = 24 - large;
  const std::uint64_t high = a.significand / divisor;
  const std::uint64_t moved = (a.significand % divisor) << bits;
  const std::uint64_t quotient = (high << bits) + moved / divisor;
  return rounded_quotient(quotient, moved % divisor, divisor, a.exponent - exponent - 1 + large,
                          a.negative != negative);
}

[[gnu::always_inline]] inline working divide_in_range(const working& a, const working& b) {
  return divide_short_in_range(a, b.significand >> 40, b.exponent, b.negative);
}

// The same by a normal float, without widening it.
[[gnu::always_inline]] inline working divide_in_range(const working& a, float b) {
  const auto bits = bit_cast<std::uint32_t>(b);
  return divide_short_in_range(a, (bits & 0x7FFFFF) | 0x800000, static_cast<std::int32_t>((bits >> 23) & 0xFF) - 127,
                               (bits >> 31) != 0);
}

// a ÷ b where quotient_in_range(a, b.value): the quotient and remainder of
// (u1, u0) = a × 2^64 (a × 2^63 where a ≥ b) by d = b's significand, from
// its reciprocal, by Möller and Granlund's division of two words by one
// (u1 < d, d normal).
[[gnu::always_inline]] inline working divide_in_range(const working& a, const ConstantDivisor& b) {
  const std::uint64_t d = b.value.significand;
  const bool large = a.significand >= d;
  const std::uint64_t u1 = large ? a.significand >> 1 : a.significand;
  const std::uint64_t u0 = large ? a.significand << 63 : 0;
  const uint128 estimate = uint128{b.reciprocal} * u1 + ((uint128{u1} << 64) | u0);
  auto q = static_cast<std::uint64_t>(estimate >> 64) + 1;
  const auto low = static_cast<std::uint64_t>(estimate);
  std::uint64_t r = u0 - q * d;
  if (r > low) {
    --q;
    r += d;
  }
  if (r >= d) {
    ++q;
    r -= d;
  }
  return rounded_quotient(q, r, d, a.exponent - b.value.exponent - (large ? 0 : 1), a.negative != b.value.negative);
}

// A normal value, rounded to 24 bits from the 40 below, where it lies
// within the exponents of normal floats: adding the significand's top 24
// bits, hidden bit included, to the exponent field one below gives the field
// and the fraction together, and a carry into a new leading digit moves to
// the field by itself. Nothing where the value lies outside those exponents
// or the largest float rounds up to the infinity's field, an overflow; a
// float stored is always normal.
[[gnu::always_inline]] inline bool store_normal_in_range(const working& value, float& result) {
  // One comparison for both ends of the exponents.
  constexpr auto span = static_cast<std::uint32_t>(single_format.max_exponent - single_format.min_exponent);
  if (static_cast<std::uint32_t>(value.exponent - single_format.min_exponent) > span) return false;
  auto bits =
      (static_cast<std::uint32_t>(value.exponent + 126) << 23) + static_cast<std::uint32_t>(value.significand >> 40);
  if (rounds_up(value.significand << 24, bits)) ++bits;
  if (bits >= 0x7F800000U) return false;
  result = bit_cast<float>(bits | (value.negative ? 0x80000000U : 0U));
  return true;
}

// The same for any value, nothing where it is not normal.
[[gnu::always_inline]] inline bool store_single_in_range(const working& value, float& result) {
  return value.finite && value.significand >> 63 != 0 && store_normal_in_range(value, result);
}

// a ÷ b stored in single precision, where quotient_in_range(a, b), b is a
// normal float and a has at most 48 significant bits (a float, or the
// product of two). Such a quotient is A × 2^s ÷ D, A an integer below 2^48
// and D b's significand, below 2^24; with t the exponent of its last place
// in single precision, s ≥ t − 1, so it lies a multiple of 2^(t−2) ÷ D,
// more than 2^(t−26), from every point half-way between two floats near it
// (each a multiple of 2^(t−2)), unless on one; its rounding to 64 bits moves
// it no more than 2^(t−41). So divide then store_single, which round to 64
// bits then to 24, give its rounding to 24 alone: from one division of a's
// 64 bits by D, a quotient of 40 or 41 bits, and whether a remainder is
// left. Nothing where the result is not a normal float, as for
// store_normal_in_range.
[[gnu::always_inline]] inline bool store_quotient_in_range(const working& a, float b, float& result) {
  const auto b_bits = bit_cast<std::uint32_t>(b);
  const std::uint64_t divisor = (b_bits & 0x7FFFFF) | 0x800000;
  const std::uint64_t quotient = a.significand / divisor;  // from 2^39 to 2^41
  const bool inexact = a.significand % divisor != 0;
  const auto large = static_cast<int>(quotient >> 40);  // 1 where it has 41 bits
  const std::int32_t leading = a.exponent - (static_cast<std::int32_t>((b_bits >> 23) & 0xFF) - 127) - 1 + large;
  constexpr auto span = static_cast<std::uint32_t>(single_format.max_exponent - single_format.min_exponent);
  if (static_cast<std::uint32_t>(leading - single_format.min_exponent) > span) return false;
  const int dropped = 16 + large;
  auto bits = (static_cast<std::uint32_t>(leading + 126) << 23) + static_cast<std::uint32_t>(quotient >> dropped);
  // The dropped bits at the top of a word, with one below them where a remainder is left.
  if (rounds_up(quotient << (64 - dropped) | static_cast<std::uint64_t>(inexact), bits)) ++bits;
  if (bits >= 0x7F800000U) return false;
  result = bit_cast<float>(bits | (a.negative != (b_bits >> 31 != 0) ? 0x80000000U : 0U));
  return true;
}

// a × b stored in single precision, for two normal floats: the product of
// their significands, 48 bits at most, is exact in the working precision, so
// multiply then store_single round it once, to 24 bits. Nothing where an
// operand is not normal or the product is not a normal float
// (store_normal_in_range).
[[gnu::always_inline]] inline bool store_product_in_range(float a, float b, float& result) {
  return is_normal(a) && is_normal(b) &&
         store_normal_in_range(multiply_short(widen_normal(a), widen_normal(b)), result);
}

// a + b stored in single precision, for two normal floats whose exponents
// differ by less than 40: their sum is exact in the working precision, 64
// bits holding both significands aligned and a carry, so add then
// store_single round it once, to 24 bits, as this does from the sum of the
// significands in a 64-bit integer. A zero beside a normal float leaves it
// as it is, and x + (−x) is +0, as add gives them. Nothing where an operand
// is not normal (but such a zero), where the exponents lie further apart,
// or where the sum is not a normal float (store_normal_in_range).
[[gnu::always_inline]] inline bool store_sum_in_range(float a, float b, float& result) {
  // The larger magnitude first.
  std::uint32_t large = bit_cast<std::uint32_t>(a);
  std::uint32_t small = bit_cast<std::uint32_t>(b);
  if ((large & 0x7FFFFFFFU) < (small & 0x7FFFFFFFU)) {
    const std::uint32_t larger = small;
    small = large;
    large = larger;
  }
  if (!is_normal(bit_cast<float>(large))) return false;
  if (small << 1 == 0) {
    result = bit_cast<float>(large);
    return true;
  }
  if (!is_normal(bit_cast<float>(small))) return false;
  const std::uint32_t field = (large >> 23) & 0xFF;
  const std::uint32_t gap = field - ((small >> 23) & 0xFF);
  if (gap >= 40) return false;
  // Bit 62 holds the larger's leading bit, bit 63 a carry; the smaller moves
  // down by the gap and loses nothing.
  const std::uint64_t high = std::uint64_t{(large & 0x7FFFFF) | 0x800000} << 39;
  const std::uint64_t low = (std::uint64_t{(small & 0x7FFFFF) | 0x800000} << 39) >> gap;
  const std::uint64_t sum = (large ^ small) >> 31 != 0 ? high - low : high + low;
  if (sum == 0) {
    result = 0.0F;
    return true;
  }
  const int shift = std::countl_zero(sum);
  working value;
  value.significand = sum << shift;
  value.exponent = static_cast<std::int32_t>(field) - 126 - shift;
  value.negative = large >> 31 != 0;
  return store_normal_in_range(value, result);
}

}  // namespace console
