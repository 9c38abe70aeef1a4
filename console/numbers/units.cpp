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
  // Zero has 64 leading zeros, too wide a shift, so `whole` must be at least 1; the ratios below
  // all meet this.
  const int shift = std::countl_zero(whole);
  value.significand = whole << shift;
  value.exponent = 63 - shift;
  return value;
}

// Metric (or joule) amount in one imperial unit, kept as two whole numbers because a fraction such
// as 0.3048 has no exact binary form.
struct Ratio {
  working numerator;
  working denominator;
};

// 0.06479891 g a grain, 0.3048 m a foot, 0.45359237 kg a pound; the joules
// of a foot-pound are 1.3558179483314004 = 3389544870828501 / 2.5e15.
constexpr Ratio grams_per_grain{exactly(6'479'891), exactly(100'000'000)};
constexpr Ratio metres_per_foot{exactly(3'048), exactly(10'000)};
constexpr Ratio kilograms_per_pound{exactly(45'359'237), exactly(100'000'000)};
constexpr Ratio joules_per_foot_pound{exactly(3'389'544'870'828'501), exactly(2'500'000'000'000'000)};

// Imperial to metric. Multiplying comes first so that the division's rounding is not scaled up:
// 100 lb × 45,359,237 / 100,000,000 is 45.359237 kg before the store.
float times(float value, const Ratio& ratio) {
  return store_single(divide(multiply(value, ratio.numerator), ratio.denominator));
}

// Metric to imperial by the same ratio with its parts swapped, so no separately rounded inverse is
// needed: 3.048 m × 10,000 / 3,048 gives about 10 ft.
float divided_by(float value, const Ratio& ratio) {
  return store_single(divide(multiply(value, ratio.denominator), ratio.numerator));
}

}  // namespace

float grams_to_grains(float grams) { return divided_by(grams, grams_per_grain); }
float metres_to_feet(float metres) { return divided_by(metres, metres_per_foot); }
float kilograms_to_pounds(float kilograms) { return divided_by(kilograms, kilograms_per_pound); }
float pounds_to_kilograms(float pounds) { return times(pounds, kilograms_per_pound); }
float foot_pounds_to_joules(float foot_pounds) { return times(foot_pounds, joules_per_foot_pound); }

}  // namespace console
