// SPDX-License-Identifier: MIT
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

#include <bit>
#include <cstdint>
#include <limits>

#include "console/numbers/bit_cast.hpp"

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
  constexpr working(float value);   // exact
  constexpr working(double value);  // exact

  friend bool operator==(const working&, const working&) = default;
};

// An IEEE 754 value's fields as a working value: `field` is the biased
// exponent field and `fraction` the stored fraction of a format with
// `fraction_bits` of them, exponent bias `bias` and all-ones field `special`.
// Exact, since the working format is wider in both: the significand only
// moves up to bit 63, a subnormal's leading bit with it. Inline and
// constexpr, so that an entry widens without a call and a constant at
// compile time.
constexpr working working_from_fields(bool negative, std::int32_t field, std::uint64_t fraction, int fraction_bits,
                                      std::int32_t bias, std::int32_t special) {
  working value;
  value.negative = negative;
  if (field == special) {
    value.finite = false;
    return value;
  }
  if (field == 0 && fraction == 0) return value;
  // A subnormal has no hidden bit and the exponent of the smallest normal.
  const std::uint64_t digits = field == 0 ? fraction : fraction | (std::uint64_t{1} << fraction_bits);
  const int shift = std::countl_zero(digits);
  value.significand = digits << shift;
  value.exponent = (field == 0 ? 1 : field) - bias + (63 - fraction_bits) - shift;
  return value;
}

// Whether a float is normal: finite, not zero and not subnormal.
constexpr bool is_normal(float value) {
  const std::uint32_t field = (bit_cast<std::uint32_t>(value) >> 23) & 0xFF;
  return field - 1 < 0xFE;
}

// A normal float widened, as nearly every entry is: no search for its
// leading bit, the hidden bit goes to bit 63 and the exponent, from −126 to
// 127, loses its bias.
constexpr working widen_normal(float value) {
  const auto bits = bit_cast<std::uint32_t>(value);
  working widened;
  widened.significand = (std::uint64_t{bits & 0x7FFFFF} | (std::uint64_t{1} << 23)) << 40;
  widened.exponent = static_cast<std::int32_t>((bits >> 23) & 0xFF) - 127;
  widened.negative = (bits >> 31) != 0;
  return widened;
}

[[gnu::always_inline]] constexpr working::working(float value) {
  if (is_normal(value)) {
    *this = widen_normal(value);
    return;
  }
  const auto bits = bit_cast<std::uint32_t>(value);
  *this = working_from_fields((bits >> 31) != 0, static_cast<std::int32_t>((bits >> 23) & 0xFF), bits & 0x7FFFFF, 23,
                              127, 0xFF);
}

constexpr working::working(double value) {
  const auto bits = bit_cast<std::uint64_t>(value);
  *this = working_from_fields((bits >> 63) != 0, static_cast<std::int32_t>((bits >> 52) & 0x7FF),
                              bits & 0xFFFFFFFFFFFFFull, 52, 1023, 0x7FF);
}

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

// The number of bits up to the highest one set.
inline int bit_length(uint128 value) {
  const auto high = static_cast<std::uint64_t>(value >> 64);
  const auto low = static_cast<std::uint64_t>(value);
  return high != 0 ? 128 - std::countl_zero(high) : 64 - std::countl_zero(low);
}

// Rounds (magnitude + a part below it, non-zero where `sticky`) × 2^scale to
// `format`, to nearest with ties to even, keeping fewer digits below the
// smallest normal value (gradual underflow). `magnitude` is not zero.
// Defined here, inline, so that each operation gets it specialised for its
// constant format: the rounding is most of every operation's work. Always inlined:
// left to the heuristics, link-time optimisation may call it out of line.
[[gnu::always_inline]] inline Rounded round_to(BinaryFormat format, uint128 magnitude, std::int32_t scale,
                                               bool sticky) {
  // The magnitude moved up to bit 127, so that what is kept is the top of
  // its high half and the rest lies below at fixed places.
  const int shift = 128 - bit_length(magnitude);
  magnitude <<= shift;
  const std::int32_t leading = scale - shift + 127;
  const auto high = static_cast<std::uint64_t>(magnitude >> 64);
  const auto low = static_cast<std::uint64_t>(magnitude);

  // Below the smallest normal value the last digit stays where it is there,
  // so fewer digits are kept: gradual underflow.
  const std::int32_t lost = leading < format.min_exponent ? format.min_exponent - leading : 0;
  const int keep = lost > format.precision ? -1 : format.precision - static_cast<int>(lost);
  std::int32_t last = (leading > format.min_exponent ? leading : format.min_exponent) - (format.precision - 1);

  // To nearest, ties to even: up when the first dropped bit (the half) is
  // set and anything below it is too, or the last kept digit is odd. With
  // fewer than none kept, everything lies below the half.
  std::uint64_t kept = 0;
  bool half = false;
  bool below_half = sticky || low << 1 != 0;
  if (keep == 64) {
    kept = high;
    half = low >> 63 != 0;
  } else if (keep > 0) {
    kept = high >> (64 - keep);
    const std::uint64_t rest = high << keep;  // the dropped bits of the high half, at the top
    half = rest >> 63 != 0;
    below_half = sticky || rest << 1 != 0 || low != 0;
  } else if (keep == 0) {
    half = high >> 63 != 0;
    below_half = sticky || high << 1 != 0 || low != 0;
  }
  if (half && (below_half || (kept & 1) != 0)) {
    ++kept;
    // A full significand that carried into a new leading digit: 2^precision,
    // which wraps to 0 at 64. (A subnormal may carry into the normal range
    // as it is.)
    const bool carried = keep == format.precision && (keep == 64 ? kept == 0 : kept >> keep != 0);
    if (carried) {
      kept = std::uint64_t{1} << (format.precision - 1);
      ++last;
    }
  }
  const bool overflow = kept != 0 && last + bit_length(kept) - 1 > format.max_exponent;
  return {kept, last, overflow};
}

// A rounded working-format magnitude as a working value of the given sign.
working working_from(const Rounded& rounded, bool negative);

// A rounded single-format magnitude (not an overflow) as a float of the given sign.
float single_from(const Rounded& rounded, bool negative);

}  // namespace console
