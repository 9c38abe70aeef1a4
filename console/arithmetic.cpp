#include "console/arithmetic.hpp"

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

WorkingOutcome rounded_outcome(const Rounded& rounded, bool negative) {
  if (rounded.overflow) return {{}, FaultKind::overflow};
  return {working_from(rounded, negative), std::nullopt};
}

// The significand moved up until its bit 63 is set, and the exponent down to
// match; a subnormal then divides like a normal value.
void normalize(std::uint64_t& significand, std::int32_t& exponent) {
  const int shift = std::countl_zero(significand);
  significand <<= shift;
  exponent -= shift;
}

}  // namespace

WorkingOutcome checked_multiply(const working& a, const working& b) {
  if (!a.finite || !b.finite) return {{}, FaultKind::domain};
  const bool negative = a.negative != b.negative;
  if (is_zero(a) || is_zero(b)) return {signed_zero(negative), std::nullopt};
  // The full 128-bit product is exact; rounding it is the only step.
  const uint128 product = uint128{a.significand} * b.significand;
  return rounded_outcome(round_to(working_format, product, (a.exponent - 63) + (b.exponent - 63), false), negative);
}

WorkingOutcome checked_divide(const working& a, const working& b) {
  if (!a.finite || !b.finite) return {{}, FaultKind::domain};
  if (is_zero(b)) return {{}, is_zero(a) ? FaultKind::domain : FaultKind::divide_by_zero};
  const bool negative = a.negative != b.negative;
  if (is_zero(a)) return {signed_zero(negative), std::nullopt};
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
  return rounded_outcome(round_to(working_format, quotient, scale, remainder != 0), negative);
}

SingleOutcome checked_store_single(const working& value) {
  if (!value.finite) return {0.0F, FaultKind::domain};
  if (is_zero(value)) return {value.negative ? -0.0F : 0.0F, std::nullopt};
  const Rounded rounded = round_to(single_format, value.significand, value.exponent - 63, false);
  if (rounded.overflow) return {0.0F, FaultKind::overflow};
  return {single_from(rounded, value.negative), std::nullopt};
}

working multiply(const working& a, const working& b) {
  const WorkingOutcome outcome = checked_multiply(a, b);
  if (outcome.fault) arithmetic_fault(*outcome.fault);
  return outcome.value;
}

working divide(const working& a, const working& b) {
  const WorkingOutcome outcome = checked_divide(a, b);
  if (outcome.fault) arithmetic_fault(*outcome.fault);
  return outcome.value;
}

float store_single(const working& value) {
  const SingleOutcome outcome = checked_store_single(value);
  if (outcome.fault) arithmetic_fault(*outcome.fault);
  return outcome.value;
}

}  // namespace console
