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

// a + b, taking the fault stop on a fault.
working add(const working& a, const working& b);

// The general forms of the other operations, taking the fault stop on a
// fault; multiply, divide and store_single below try a fast path inline first.
working general_multiply(const working& a, const working& b);
working general_divide(const working& a, const working& b);
float general_store_single(const working& value);

// The fast paths, exact where they apply and false, leaving `result`
// alone, where they do not. Both operands must be normal and the result
// well inside the normal range, as in nearly every step of the formulas,
// so that neither underflow nor overflow can occur and the rounding is to
// the nearest of 64 (or 24) bits, ties to even.

// The 128-bit product of two normal values has 127 or 128 bits; its top 64
// are kept, rounded from the low half.
[[gnu::always_inline]] inline bool multiply_normal(const working& a, const working& b, working& result) {
  std::int32_t exponent = a.exponent + b.exponent + 1;  // of the product's bit 127
  if (!a.finite || !b.finite || (a.significand & b.significand) >> 63 == 0 || exponent <= working_min_exponent + 1 ||
      exponent >= working_max_exponent) {
    return false;
  }
  uint128 top = uint128{a.significand} * b.significand;
  if (top >> 127 == 0) {
    top <<= 1;
    --exponent;
  }
  auto kept = static_cast<std::uint64_t>(top >> 64);
  const auto rest = static_cast<std::uint64_t>(top);
  constexpr std::uint64_t half = std::uint64_t{1} << 63;
  if (rest > half || (rest == half && (kept & 1) != 0)) {
    ++kept;
    if (kept == 0) {  // carried into a new leading digit
      kept = half;
      ++exponent;
    }
  }
  result.significand = kept;
  result.exponent = exponent;
  result.negative = a.negative != b.negative;
  result.finite = true;
  return true;
}

// The quotient q of two normal values, a normal value with remainder r, is
// rounded up where r is more than half the divisor d, or exactly half and q odd.
[[gnu::always_inline]] inline bool quotient_normal(std::uint64_t quotient, std::uint64_t remainder,
                                                   std::uint64_t divisor, std::int32_t exponent, bool negative,
                                                   working& result) {
  const std::uint64_t other = divisor - remainder;  // remainder < divisor: no wrap, and 2r > d is r > d − r
  if (remainder > other || (remainder == other && (quotient & 1) != 0)) {
    ++quotient;
    if (quotient == 0) {  // carried into a new leading digit
      quotient = std::uint64_t{1} << 63;
      ++exponent;
    }
  }
  result.significand = quotient;
  result.exponent = exponent;
  result.negative = negative;
  result.finite = true;
  return true;
}

// Whether a ÷ b, both normal, is well inside the normal range: its leading
// bit lies at a.exponent − b.exponent or one below, and one above after a carry.
[[gnu::always_inline]] inline bool quotient_in_range(const working& a, const working& b) {
  const std::int32_t exponent = a.exponent - b.exponent;
  return a.finite && b.finite && (a.significand & b.significand) >> 63 != 0 && exponent > working_min_exponent + 1 &&
         exponent < working_max_exponent - 1;
}

// A divisor of at most 24 significant bits, as every float is: with d its
// significand's top 24 bits, a × 2^64 ÷ b is a × 2^24 ÷ d (or a × 2^23 ÷ d
// where a ≥ b, so that the quotient has 64 bits), taken in two divisions of
// 64 bits, the first remainder, below d, moved up by 24 (or 23) bits.
[[gnu::always_inline]] inline bool divide_normal(const working& a, const working& b, working& result) {
  if (!quotient_in_range(a, b) || (b.significand & ((std::uint64_t{1} << 40) - 1)) != 0) return false;
  const std::uint64_t divisor = b.significand >> 40;
  const int bits = a.significand >= b.significand ? 23 : 24;
  const std::uint64_t high = a.significand / divisor;
  const std::uint64_t moved = (a.significand % divisor) << bits;
  const std::uint64_t quotient = (high << bits) + moved / divisor;
  return quotient_normal(quotient, moved % divisor, divisor, a.exponent - b.exponent - (bits - 23),
                         a.negative != b.negative, result);
}

// By a constant: the quotient and remainder of (u1, u0) = a × 2^64 (or
// a × 2^63 where a ≥ b) by d = b's significand, from the reciprocal v, by
// Möller and Granlund's division of two words by one (u1 < d, d normal).
[[gnu::always_inline]] inline bool divide_normal(const working& a, const ConstantDivisor& b, working& result) {
  if (!quotient_in_range(a, b.value)) return false;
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
  return quotient_normal(q, r, d, a.exponent - b.value.exponent - (large ? 0 : 1), a.negative != b.value.negative,
                         result);
}

// A normal value within the exponents of normal floats, rounded to 24 bits
// from the 40 below: adding the significand's top 24 bits, hidden bit
// included, to the exponent field one below gives the field and the
// fraction together, and a carry into a new leading digit moves to the
// field by itself. The largest float rounded up reaches the infinity's
// field: an overflow, left to the general form.
[[gnu::always_inline]] inline bool store_single_normal(const working& value, float& result) {
  if (!value.finite || value.significand >> 63 == 0 || value.exponent < single_format.min_exponent ||
      value.exponent > single_format.max_exponent) {
    return false;
  }
  auto bits =
      (static_cast<std::uint32_t>(value.exponent + 126) << 23) + static_cast<std::uint32_t>(value.significand >> 40);
  const std::uint64_t rest = value.significand << 24;
  constexpr std::uint64_t half = std::uint64_t{1} << 63;
  if (rest > half || (rest == half && (bits & 1) != 0)) ++bits;
  if (bits >= 0x7F800000U) return false;
  result = bit_cast<float>(bits | (value.negative ? 0x80000000U : 0U));
  return true;
}

// The same as the checked forms, taking the fault stop on a fault: the fast
// path inline, the rest (zeros, subnormals, faults, the edges of the range)
// out of line.
[[gnu::always_inline]] inline working multiply(const working& a, const working& b) {
  working result;
  if (multiply_normal(a, b, result)) [[likely]]
    return result;
  return general_multiply(a, b);
}

[[gnu::always_inline]] inline working divide(const working& a, const working& b) {
  working result;
  if (divide_normal(a, b, result)) [[likely]]
    return result;
  return general_divide(a, b);
}

[[gnu::always_inline]] inline working divide(const working& a, const ConstantDivisor& b) {
  working result;
  if (divide_normal(a, b, result)) [[likely]]
    return result;
  return general_divide(a, b.value);
}

[[gnu::always_inline]] inline float store_single(const working& value) {
  float result = 0.0F;
  if (store_single_normal(value, result)) [[likely]]
    return result;
  return general_store_single(value);
}

}  // namespace console
