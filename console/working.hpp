// The working precision of the formulas, done in integers so that it gives
// the same bits on every processor and with every compiler: a binary
// floating-point number with a 64-bit significand and the exponent range of
// the x87 extended format, rounded to nearest with ties to even, with gradual
// underflow. It needs no floating-point unit, so nothing here depends on a
// control word, on start-up code or on the instructions a compiler chooses.
//
// The operations and their fault checks are in arithmetic.hpp; this file
// holds the number itself and the one rounding routine they all share.
#pragma once

#include <cstdint>
#include <limits>

namespace console {

static_assert(std::numeric_limits<float>::is_iec559 && std::numeric_limits<float>::digits == 24,
              "entries and results are IEEE 754 single precision");
static_assert(std::numeric_limits<double>::is_iec559 && std::numeric_limits<double>::digits == 53,
              "double constants must be IEEE 754 double precision");

#ifndef __SIZEOF_INT128__
#error "the working precision needs a compiler with unsigned __int128 (g++ or clang++ on a 64-bit target)"
#endif
__extension__ typedef unsigned __int128 uint128;

// The exponent of the leading bit of the largest and the smallest normal value.
inline constexpr std::int32_t working_max_exponent = 16383;
inline constexpr std::int32_t working_min_exponent = -16382;

// The value is (-1)^negative × significand × 2^(exponent − 63). A normal value
// has bit 63 of its significand set; a subnormal or a zero has it clear and
// the exponent working_min_exponent, as in the x87 format. A value made from
// an infinite or NaN float or double is not finite; every operation refuses it.
struct working {
  std::uint64_t significand = 0;
  std::int32_t exponent = working_min_exponent;
  bool negative = false;
  bool finite = true;

  constexpr working() = default;
  working(float value);   // exact
  working(double value);  // exact

  friend bool operator==(const working&, const working&) = default;
};

// The layout of a binary format for rounding: its significand width and the
// exponents of the leading bit of its smallest and largest normal values.
struct BinaryFormat {
  int precision;
  std::int32_t min_exponent;
  std::int32_t max_exponent;
};

inline constexpr BinaryFormat working_format{64, working_min_exponent, working_max_exponent};
inline constexpr BinaryFormat single_format{24, -126, 127};

// A rounded magnitude: digits × 2^last_exponent, digits below 2^precision.
struct Rounded {
  std::uint64_t digits;
  std::int32_t last_exponent;  // the exponent of the last digit kept
  bool overflow;               // beyond the format's largest value
};

// Rounds (magnitude + a part below it, non-zero where `sticky`) × 2^scale to
// `format`, to nearest with ties to even, keeping fewer digits below the
// smallest normal value (gradual underflow). `magnitude` is not zero.
Rounded round_to(BinaryFormat format, uint128 magnitude, std::int32_t scale, bool sticky);

// A rounded working-format magnitude as a working value of the given sign.
working working_from(const Rounded& rounded, bool negative);

// A rounded single-format magnitude (not an overflow) as a float of the given sign.
float single_from(const Rounded& rounded, bool negative);

}  // namespace console
