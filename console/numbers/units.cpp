// SPDX-License-Identifier: MIT
#include "console/numbers/units.hpp"

#include <bit>
#include <cstdint>

#include "console/numbers/arithmetic.hpp"

namespace console {
namespace {

// A whole number as a working value, exactly.
constexpr working exactly(std::uint64_t whole) {
  working value;
  // The whole number must not be zero, as a shift by 64 is undefined. For 7,000 the shift is 51
  // and the exponent 12, since its leading bit is 2^12.
  const int shift = std::countl_zero(whole);
  value.significand = whole << shift;
  value.exponent = 63 - shift;
  return value;
}

// Swapping the terms loses nothing, so one definition serves both directions.
WholeRatio inverse(const WholeRatio& ratio) { return {ratio.denominator, ratio.numerator}; }

}  // namespace

float multiplied_by(float value, const WholeRatio& ratio) {
  // Multiplying before dividing leaves the rounding to the division wherever the product is exact.
  return store_single(divide(multiply(value, exactly(ratio.numerator)), exactly(ratio.denominator)));
}

float grams_to_grains(float grams) { return multiplied_by(grams, inverse(grams_per_grain)); }
float metres_to_feet(float metres) { return multiplied_by(metres, inverse(metres_per_foot)); }
float kilograms_to_pounds(float kilograms) { return multiplied_by(kilograms, inverse(kilograms_per_pound)); }
float pounds_to_kilograms(float pounds) { return multiplied_by(pounds, kilograms_per_pound); }
float foot_pounds_to_joules(float foot_pounds) { return multiplied_by(foot_pounds, joules_per_foot_pound); }

}  // namespace console
