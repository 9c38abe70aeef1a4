// SPDX-License-Identifier: MIT
#include "console/numbers/arithmetic.hpp"

#include <bit>
#include <cstdint>

namespace console {

std::string_view fault_name(FaultKind kind) {
  switch (kind) {
    case FaultKind::domain: return "Domain";
    case FaultKind::divide_by_zero: return "Divide by 0";
    case FaultKind::overflow: return "Overflow";
  }
  return "Domain";
}

void arithmetic_fault(FaultKind kind) { throw ArithmeticFault{kind}; }

namespace {

bool is_zero(const working& value) { return value.significand == 0; }

working signed_zero(bool negative) {
  working zero;
  zero.negative = negative;
  return zero;
}

// The significand moved up until its bit 63 is set, and the exponent down to
// match; a subnormal then divides like a normal value.
void normalize(std::uint64_t& significand, std::int32_t& exponent) {
  const int shift = std::countl_zero(significand);
  significand <<= shift;
  exponent -= shift;
}

// Each operation is written once, with what to do on a fault as a parameter:
// the checked forms note it, the others raise it. (Returning the value and
// the fault together and taking them apart again made the compiler build
// the value in memory a byte at a time and read it back whole, a stall on
// every operation.) After `on_fault` the value returned is a zero.
template <class OnFault>
working multiply_with(const working& a, const working& b, OnFault&& on_fault) {
  if (!a.finite || !b.finite) {
    on_fault(FaultKind::domain);
    return {};
  }
  const bool negative = a.negative != b.negative;
  if (is_zero(a) || is_zero(b)) return signed_zero(negative);
  // The fast path first; the general rounding of the full 128-bit product,
  // exact, for the rest.
  if (product_in_range(a, b)) return is_short(a) && is_short(b) ? multiply_short(a, b) : multiply_in_range(a, b);
  const uint128 product = uint128{a.significand} * b.significand;
  const Rounded rounded = round_to(working_format, product, (a.exponent - 63) + (b.exponent - 63), false);
  if (rounded.overflow) {
    on_fault(FaultKind::overflow);
    return {};
  }
  return working_from(rounded, negative);
}

template <class OnFault>
working divide_with(const working& a, const working& b, OnFault&& on_fault) {
  if (!a.finite || !b.finite) {
    on_fault(FaultKind::domain);
    return {};
  }
  if (is_zero(b)) {
    on_fault(is_zero(a) ? FaultKind::domain : FaultKind::divide_by_zero);
    return {};
  }
  const bool negative = a.negative != b.negative;
  if (is_zero(a)) return signed_zero(negative);
  if (quotient_in_range(a, b) && is_short(b)) return divide_in_range(a, b);
  std::uint64_t dividend = a.significand, divisor = b.significand;
  std::int32_t dividend_exponent = a.exponent, divisor_exponent = b.exponent;
  normalize(dividend, dividend_exponent);
  normalize(divisor, divisor_exponent);
  // Both in [2^63, 2^64): the quotient of dividend × 2^64 has 64 or 65 bits.
  const uint128 numerator = uint128{dividend} << 64;
  uint128 quotient = numerator / divisor;
  uint128 remainder = numerator % divisor;
  std::int32_t scale = dividend_exponent - divisor_exponent - 64;
  if (quotient >> 64 == 0) {
    // One more quotient bit, so that a bit below the last kept one decides
    // the rounding; the remainder says whether anything lies below that.
    remainder <<= 1;
    quotient <<= 1;
    if (remainder >= divisor) {
      remainder -= divisor;
      quotient |= 1;
    }
    --scale;
  }
  const Rounded rounded = round_to(working_format, quotient, scale, remainder != 0);
  if (rounded.overflow) {
    on_fault(FaultKind::overflow);
    return {};
  }
  return working_from(rounded, negative);
}

template <class OnFault>
working add_with(const working& a, const working& b, OnFault&& on_fault) {
  if (!a.finite || !b.finite) {
    on_fault(FaultKind::domain);
    return {};
  }
  // Round to nearest: x + (-x) is +0, and a zero sum keeps a sign only where both are -0.
  if (is_zero(a) && is_zero(b)) return signed_zero(a.negative && b.negative);
  if (is_zero(b)) return a;
  if (is_zero(a)) return b;
  // The larger exponent first; each significand placed 62 bits up in 128, so
  // that a carry fits and a cancellation keeps guard bits enough for rounding.
  const working& large = a.exponent >= b.exponent ? a : b;
  const working& small = a.exponent >= b.exponent ? b : a;
  const uint128 high = uint128{large.significand} << 62;
  uint128 low = uint128{small.significand} << 62;
  const std::int32_t gap = large.exponent - small.exponent;
  // Bits shifted out below are jammed into the last place: exact for the
  // rounding, which keeps at most 64 of the 126 bits.
  if (gap >= 127) {
    low = 1;
  } else if (gap > 0) {
    const bool lost = (low & ((uint128{1} << gap) - 1)) != 0;
    low = (low >> gap) | (lost ? 1 : 0);
  }
  bool negative = large.negative;
  uint128 magnitude = 0;
  if (large.negative == small.negative) {
    magnitude = high + low;
  } else if (high >= low) {
    magnitude = high - low;
  } else {
    magnitude = low - high;
    negative = small.negative;
  }
  if (magnitude == 0) return signed_zero(false);
  const Rounded rounded = round_to(working_format, magnitude, large.exponent - 125, false);
  if (rounded.overflow) {
    on_fault(FaultKind::overflow);
    return {};
  }
  return working_from(rounded, negative);
}

template <class OnFault>
float store_single_with(const working& value, OnFault&& on_fault) {
  if (!value.finite) {
    on_fault(FaultKind::domain);
    return 0.0F;
  }
  if (is_zero(value)) return value.negative ? -0.0F : 0.0F;
  float stored = 0.0F;
  if (store_single_in_range(value, stored)) return stored;
  const Rounded rounded = round_to(single_format, value.significand, value.exponent - 63, false);
  if (rounded.overflow) {
    on_fault(FaultKind::overflow);
    return 0.0F;
  }
  return single_from(rounded, value.negative);
}

}  // namespace

WorkingOutcome checked_multiply(const working& a, const working& b) {
  WorkingOutcome outcome;
  outcome.value = multiply_with(a, b, [&outcome](FaultKind kind) { outcome.fault = kind; });
  return outcome;
}

WorkingOutcome checked_divide(const working& a, const working& b) {
  WorkingOutcome outcome;
  outcome.value = divide_with(a, b, [&outcome](FaultKind kind) { outcome.fault = kind; });
  return outcome;
}

WorkingOutcome checked_add(const working& a, const working& b) {
  WorkingOutcome outcome;
  outcome.value = add_with(a, b, [&outcome](FaultKind kind) { outcome.fault = kind; });
  return outcome;
}

WorkingOutcome checked_divide(const working& a, const ConstantDivisor& b) {
  if (quotient_in_range(a, b.value)) return {divide_in_range(a, b), std::nullopt};
  return checked_divide(a, b.value);
}

SingleOutcome checked_store_single(const working& value) {
  SingleOutcome outcome{};
  outcome.value = store_single_with(value, [&outcome](FaultKind kind) { outcome.fault = kind; });
  return outcome;
}

working multiply(const working& a, const working& b) { return multiply_with(a, b, arithmetic_fault); }

working divide(const working& a, const working& b) { return divide_with(a, b, arithmetic_fault); }

working divide(const working& a, const ConstantDivisor& b) {
  if (quotient_in_range(a, b.value)) return divide_in_range(a, b);
  return divide_with(a, b.value, arithmetic_fault);
}

working add(const working& a, const working& b) { return add_with(a, b, arithmetic_fault); }

float store_single(const working& value) { return store_single_with(value, arithmetic_fault); }

}  // namespace console
