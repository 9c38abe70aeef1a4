// SPDX-License-Identifier: MIT
// The x87 extended format of the processor, as the reference the software
// working precision must match bit for bit: the same operations with the same
// fault checks, done by the floating-point unit in `long double`. Only where
// `long double` is the x87 format (x86 and x86-64 with g++ or clang++), and
// only while the unit rounds to its full 64 bits, as Linux starts it.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>

#include "console/numbers/arithmetic.hpp"

// Not on Windows, which starts the unit at 53 bits of precision.
#if (defined(__x86_64__) || defined(__i386__)) && !defined(_WIN32)
#define HAVE_X87_REFERENCE 1
#else
#define HAVE_X87_REFERENCE 0
#endif

namespace test_support {

// A working value in the fields of the x87 format, for comparing bits.
struct ExtendedBits {
  std::uint64_t significand;
  std::uint16_t sign_and_exponent;  // the sign bit, then the biased exponent
  std::optional<console::FaultKind> fault;

  friend bool operator==(const ExtendedBits&, const ExtendedBits&) = default;
};

inline ExtendedBits bits_of(const console::WorkingOutcome& outcome) {
  if (outcome.fault) return {0, 0, outcome.fault};
  const console::working& value = outcome.value;
  const bool normal = (value.significand >> 63) != 0;
  const auto biased = static_cast<std::uint16_t>(normal ? value.exponent + 16383 : 0);
  return {value.significand, static_cast<std::uint16_t>((value.negative ? 0x8000 : 0) | biased), std::nullopt};
}

// A working value from its x87 fields (a canonical encoding: bit 63 is set
// exactly when the biased exponent is not zero, and 0x7FFF is not used).
inline console::working working_of(std::uint64_t significand, std::uint16_t sign_and_exponent) {
  console::working value;
  value.negative = (sign_and_exponent & 0x8000) != 0;
  value.significand = significand;
  const int biased = sign_and_exponent & 0x7FFF;
  value.exponent = biased == 0 ? console::working_min_exponent : biased - 16383;
  return value;
}

#if HAVE_X87_REFERENCE
static_assert(std::numeric_limits<long double>::digits == 64, "long double is the x87 format here");

struct X87Outcome {
  long double value;
  std::optional<console::FaultKind> fault;
};

inline long double x87_of(std::uint64_t significand, std::uint16_t sign_and_exponent) {
  long double value = 0;
  std::memcpy(&value, &significand, 8);
  std::memcpy(reinterpret_cast<char*>(&value) + 8, &sign_and_exponent, 2);
  return value;
}

inline ExtendedBits bits_of(const X87Outcome& outcome) {
  if (outcome.fault) return {0, 0, outcome.fault};
  ExtendedBits bits{0, 0, std::nullopt};
  std::memcpy(&bits.significand, &outcome.value, 8);
  std::memcpy(&bits.sign_and_exponent, reinterpret_cast<const char*>(&outcome.value) + 8, 2);
  return bits;
}

// The checks the operations make, on the unit's own result: a NaN has no
// defined value, an infinity is beyond the range.
inline X87Outcome x87_checked(long double result) {
  if (std::isnan(result)) return {0, console::FaultKind::domain};
  if (std::isinf(result)) return {0, console::FaultKind::overflow};
  return {result, std::nullopt};
}

inline X87Outcome x87_multiply(long double a, long double b) {
  if (!std::isfinite(a) || !std::isfinite(b)) return {0, console::FaultKind::domain};
  return x87_checked(a * b);
}

inline X87Outcome x87_divide(long double a, long double b) {
  if (!std::isfinite(a) || !std::isfinite(b)) return {0, console::FaultKind::domain};
  if (b == 0) return {0, a == 0 ? console::FaultKind::domain : console::FaultKind::divide_by_zero};
  return x87_checked(a / b);
}

inline console::SingleOutcome x87_store_single(long double value) {
  if (!std::isfinite(value)) return {0.0F, console::FaultKind::domain};
  // Halfway between the largest float and 2^128: from here on, rounding to
  // nearest gives infinity.
  if (std::fabs(value) >= 0x1.ffffffp127L) return {0.0F, console::FaultKind::overflow};
  return {static_cast<float>(value), std::nullopt};
}
#endif

}  // namespace test_support
