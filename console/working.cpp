#include "console/working.hpp"

#include <bit>

namespace console {
namespace {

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
