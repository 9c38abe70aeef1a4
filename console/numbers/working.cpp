// SPDX-License-Identifier: MIT
#include "console/numbers/working.hpp"

namespace console {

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
  return bit_cast<float>(sign | (field + static_cast<std::uint32_t>(rounded.digits)));
}

}  // namespace console
