#include "console/working.hpp"

#include <bit>

namespace console {
namespace {

int bit_length(uint128 value) {
  const auto high = static_cast<std::uint64_t>(value >> 64);
  const auto low = static_cast<std::uint64_t>(value);
  return high != 0 ? 128 - std::countl_zero(high) : 64 - std::countl_zero(low);
}

// An IEEE 754 value's fields as a working value: `raw_exponent` is the biased
// exponent field, `fraction` the stored fraction; `bias` and `fraction_bits`
// describe the format. Exact, since the working format is wider in both.
working from_fields(bool negative, std::int32_t raw_exponent, std::uint64_t fraction, std::int32_t bias,
                    int fraction_bits, std::int32_t all_ones) {
  working value;
  value.negative = negative;
  if (raw_exponent == all_ones) {
    value.finite = false;
    return value;
  }
  if (raw_exponent == 0 && fraction == 0) return value;
  // A subnormal has no hidden bit and the exponent of the smallest normal.
  const std::uint64_t magnitude = raw_exponent == 0 ? fraction : fraction | (std::uint64_t{1} << fraction_bits);
  const std::int32_t scale = (raw_exponent == 0 ? 1 : raw_exponent) - bias - fraction_bits;
  return working_from(round_to(working_format, magnitude, scale, false), negative);
}

}  // namespace

working::working(float value) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  *this = from_fields((bits >> 31) != 0, static_cast<std::int32_t>((bits >> 23) & 0xFF), bits & 0x7FFFFF, 127, 23,
                      0xFF);
}

working::working(double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  *this = from_fields((bits >> 63) != 0, static_cast<std::int32_t>((bits >> 52) & 0x7FF),
                      bits & 0xFFFFFFFFFFFFFull, 1023, 52, 0x7FF);
}

Rounded round_to(BinaryFormat format, uint128 magnitude, std::int32_t scale, bool sticky) {
  const std::int32_t leading = scale + bit_length(magnitude) - 1;
  // Below the smallest normal value the last digit stays where it is there,
  // so fewer digits are kept: gradual underflow.
  std::int32_t last = (leading > format.min_exponent ? leading : format.min_exponent) - (format.precision - 1);
  const std::int32_t dropped = last - scale;

  uint128 kept = 0;
  if (dropped <= 0) {
    // Exact; a sticky part lies below half of the last digit and rounds away.
    kept = magnitude << -dropped;
  } else if (dropped <= 128) {
    const uint128 rest = dropped == 128 ? magnitude : magnitude & ((uint128{1} << dropped) - 1);
    const uint128 half = uint128{1} << (dropped - 1);
    kept = dropped == 128 ? 0 : magnitude >> dropped;
    const bool above_half = rest > half || (rest == half && sticky);
    const bool tie = rest == half && !sticky;
    if (above_half || (tie && (kept & 1) != 0)) ++kept;
  }
  // Beyond 128 dropped digits the whole magnitude is below half of the last
  // digit and rounds to zero.

  if (kept == (uint128{1} << format.precision)) {
    // Rounding carried into a new leading digit.
    kept >>= 1;
    ++last;
  }
  const bool overflow = kept != 0 && last + bit_length(kept) - 1 > format.max_exponent;
  return {static_cast<std::uint64_t>(kept), last, overflow};
}

working working_from(const Rounded& rounded, bool negative) {
  working value;
  value.negative = negative;
  if (rounded.digits == 0) return value;
  value.significand = rounded.digits;
  // For a subnormal the last digit's exponent is min_exponent − 63, so the
  // same sum gives min_exponent, as the format wants.
  value.exponent = rounded.last_exponent + 63;
  return value;
}

}  // namespace console
