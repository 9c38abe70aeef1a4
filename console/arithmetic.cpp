#include "console/arithmetic.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace console {

std::string_view fault_name(FaultKind kind) {
  switch (kind) {
    case FaultKind::domain: return "Domain";
    case FaultKind::divide_by_zero: return "Divide by 0";
    case FaultKind::overflow: return "Overflow";
  }
  return "Domain";
}

void arithmetic_fault(FaultKind kind) {
  // What was written stays: flush it before the messages and the exit.
  std::fflush(stdout);
  const std::string_view name = fault_name(kind);
  std::fprintf(stderr, "Floating point error: %.*s.\n", static_cast<int>(name.size()), name.data());
  std::fputs("Abnormal program termination\n", stderr);
  std::_Exit(3);
}

namespace {

// An operation on finite operands: a NaN result has no defined value, an
// infinite one is beyond the working range.
working checked(working result) {
  if (std::isnan(result)) arithmetic_fault(FaultKind::domain);
  if (std::isinf(result)) arithmetic_fault(FaultKind::overflow);
  return result;
}

void check_operand(working operand) {
  if (!std::isfinite(operand)) arithmetic_fault(FaultKind::domain);
}

}  // namespace

working multiply(working a, working b) {
  check_operand(a);
  check_operand(b);
  return checked(a * b);
}

working divide(working a, working b) {
  check_operand(a);
  check_operand(b);
  if (b == 0) arithmetic_fault(a == 0 ? FaultKind::domain : FaultKind::divide_by_zero);
  return checked(a / b);
}

float store_single(working value) {
  check_operand(value);
  // Halfway between the largest float and 2^128: from here on, rounding to
  // nearest (ties to even) gives infinity. Checked before the conversion,
  // which has no defined result beyond the range.
  constexpr working overflow_threshold = 0x1.ffffffp127L;
  if (std::fabs(value) >= overflow_threshold) arithmetic_fault(FaultKind::overflow);
  return static_cast<float>(value);
}

}  // namespace console
