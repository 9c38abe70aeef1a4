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
  const int shift = std::countl_zero(whole);
  value.significand = whole << shift;
  value.exponent = 63 - shift;
  return value;
}

float times(float value, const WholeRatio& ratio) {
  return store_single(divide(multiply(value, exactly(ratio.numerator)), exactly(ratio.denominator)));
}

float divided_by(float value, const WholeRatio& ratio) {
  return store_single(divide(multiply(value, exactly(ratio.denominator)), exactly(ratio.numerator)));
}

}  // namespace

float grams_to_grains(float grams) { return divided_by(grams, grams_per_grain); }
float metres_to_feet(float metres) { return divided_by(metres, metres_per_foot); }
float kilograms_to_pounds(float kilograms) { return divided_by(kilograms, kilograms_per_pound); }
float pounds_to_kilograms(float pounds) { return times(pounds, kilograms_per_pound); }
float foot_pounds_to_joules(float foot_pounds) { return times(foot_pounds, joules_per_foot_pound); }

}  // namespace console
