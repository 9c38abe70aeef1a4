#include "console/working.hpp"

#include <bit>

namespace console {
namespace {

int bit_length(uint128 value) {
  const auto high = static_cast<std::uint64_t>(value >> 64);
  const auto low = static_cast<std::uint64_t>(value);
  return high != 0 ? 128 - std::countl_zero(high) : 64 - std::countl_zero(low);
}

// An IEEE 754 value's fields as a working value: `field` is the biased
// exponent field and `fraction` the stored fraction of a format with
// `fraction_bits` of them, exponent bias `bias` and all-ones field `special`.
// Exact, since the working format is wider in both: the significand only
// moves up to bit 63, a subnormal's leading bit with it.
working from_fields(bool negative, std::int32_t field, std::uint64_t fraction, int fraction_bits, std::int32_t bias,
                    std::int32_t special) {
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

}  // namespace

working::working(float value) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  *this =
      from_fields((bits >> 31) != 0, static_cast<std::int32_t>((bits >> 23) & 0xFF), bits & 0x7FFFFF, 23, 127, 0xFF);
}

working::working(double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  *this = from_fields((bits >> 63) != 0, static_cast<std::int32_t>((bits >> 52) & 0x7FF), bits & 0xFFFFFFFFFFFFFull, 52,
                      1023, 0x7FF);
}

Rounded round_to(BinaryFormat format, uint128 magnitude, std::int32_t scale, bool sticky) {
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

float single_from(const Rounded& rounded, bool negative) {
  // digits holds the hidden bit of a normal value, so adding it to the
  // exponent field one below gives the field and the fraction together; a
  // subnormal's last digit is at 2^-149 and its exponent field 0.
  const auto field = static_cast<std::uint32_t>(rounded.last_exponent + 149) << 23;
  const std::uint32_t sign = negative ? 0x80000000U : 0U;
  return std::bit_cast<float>(sign | (field + static_cast<std::uint32_t>(rounded.digits)));
}

}  // namespace console
