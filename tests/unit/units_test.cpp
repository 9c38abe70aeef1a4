// SPDX-License-Identifier: MIT
// Metric conversions against the same arithmetic done independently, in
// long double with the exact factors, at the ends of the range and at the
// values people type; and the faults beyond single precision.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <optional>
#include <ostream>
#include <string>

#include "console/numbers/arithmetic.hpp"
#include "console/numbers/unit_suffixes.hpp"
#include "console/numbers/units.hpp"

namespace {

using Conversion = float (*)(float);

struct Factor {
  const char* name;
  Conversion convert;
  long double numerator;  // the result is value × numerator ÷ denominator
  long double denominator;
};

// The exact definitions, as ratios of whole numbers exact in long double.
const Factor factors[] = {
    {"grams to grains", console::grams_to_grains, 100000000.0L, 6479891.0L},
    {"metres to feet", console::metres_to_feet, 10000.0L, 3048.0L},
    {"kilograms to pounds", console::kilograms_to_pounds, 100000000.0L, 45359237.0L},
    {"pounds to kilograms", console::pounds_to_kilograms, 45359237.0L, 100000000.0L},
    {"foot-pounds to joules", console::foot_pounds_to_joules, 3389544870828501.0L, 2500000000000000.0L},
};

// The converted value, or nothing where it is beyond single precision
// (from halfway between the largest float and 2^128 on).
std::optional<float> independent(const Factor& factor, float value) {
  const long double product = static_cast<long double>(value) * factor.numerator;
  const long double result = product / factor.denominator;
  if (std::fabs(result) >= 0x1.ffffffp127L) return std::nullopt;
  return static_cast<float>(result);
}

std::optional<float> converted(const Factor& factor, float value) {
  try {
    return factor.convert(value);
  } catch (const console::ArithmeticFault& fault) {
    EXPECT_EQ(fault.kind, console::FaultKind::overflow);
    return std::nullopt;
  }
}

TEST(MetricUnits, AgreeWithAnIndependentComputation) {
  const float values[] = {std::numeric_limits<float>::denorm_min(),
                          2.0F * std::numeric_limits<float>::denorm_min(),
                          std::numeric_limits<float>::min(),
                          1e-30F,
                          0.06479891F,
                          0.3048F,
                          0.45359237F,
                          1.0F,
                          9.72F,
                          914.4F,
                          2999.13F,
                          1e30F,
                          1e38F,
                          std::numeric_limits<float>::max(),
                          -150.0F,
                          0.0F};
  for (const Factor& factor : factors) {
    for (const float value : values) {
      SCOPED_TRACE(testing::Message() << factor.name << " " << value);
      EXPECT_EQ(converted(factor, value), independent(factor, value));
    }
  }
}

TEST(MetricUnits, ExactDefinitionsGiveWholeUnits) {
  // 1 ft = 0.3048 m: 3048 m is 10000 ft exactly, 1 lb = 0.45359237 kg.
  EXPECT_EQ(console::metres_to_feet(3048.0F), 10000.0F);
  EXPECT_EQ(console::kilograms_to_pounds(45359237.0F), 100000000.0F);
  EXPECT_EQ(console::pounds_to_kilograms(100000000.0F), 45359237.0F);
  EXPECT_EQ(console::grams_to_grains(6479891.0F), 100000000.0F);
}

// A ratio of whole numbers in lowest terms, for comparing factors exactly.
struct Fraction {
  std::uint64_t numerator;
  std::uint64_t denominator;

  bool operator==(const Fraction&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const Fraction& f) {
    return out << f.numerator << "/" << f.denominator;
  }
};

Fraction lowest_terms(std::uint64_t numerator, std::uint64_t denominator) {
  const std::uint64_t common = std::gcd(numerator, denominator);
  return {numerator / common, denominator / common};
}

Fraction lowest_terms(const console::WholeRatio& ratio) { return lowest_terms(ratio.numerator, ratio.denominator); }

// The definitions, each exact: 1 lb = 0.45359237 kg, 1 gr = 1/7000 lb,
// 1 oz = 1/16 lb, 1 ft = 0.3048 m, standard gravity 9.80665 m/s².
constexpr std::uint64_t e4 = 10'000;
constexpr std::uint64_t e5 = 100'000;
constexpr std::uint64_t e8 = 100'000'000;
constexpr std::uint64_t pound_in_kilograms_e8 = 45'359'237;
constexpr std::uint64_t grains_a_pound = 7'000;
constexpr std::uint64_t ounces_a_pound = 16;
constexpr std::uint64_t foot_in_metres_e4 = 3'048;
constexpr std::uint64_t gravity_e5 = 980'665;

TEST(MetricUnits, EveryFactorIsItsExactDefinition) {
  struct Case {
    const char* name;
    console::WholeRatio product;
    Fraction defined;
  };
  for (const Case& c : {
           Case{"kilograms a pound", console::kilograms_per_pound, lowest_terms(pound_in_kilograms_e8, e8)},
           Case{"grams a grain", console::grams_per_grain,
                lowest_terms(pound_in_kilograms_e8 * 1'000, e8 * grains_a_pound)},
           Case{"metres a foot", console::metres_per_foot, lowest_terms(foot_in_metres_e4, e4)},
           // 1 ft·lbf = 1 ft × 1 lb × standard gravity.
           Case{"joules a foot-pound", console::joules_per_foot_pound,
                lowest_terms(foot_in_metres_e4 * pound_in_kilograms_e8 * gravity_e5, e4 * e8 * e5)},
       }) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(lowest_terms(c.product), c.defined);
  }
}

TEST(MetricUnits, EveryUnitSizeIsItsExactDefinition) {
  using console::Unit;
  // Weights in nanograms, velocities in tenths of a millimetre a second.
  constexpr std::uint64_t gram = 1'000'000'000;
  constexpr std::uint64_t kilogram = 1'000 * gram;
  static_assert(kilogram % e8 == 0);
  constexpr std::uint64_t pound = kilogram / e8 * pound_in_kilograms_e8;
  static_assert(pound % grains_a_pound == 0 && pound % ounces_a_pound == 0);
  constexpr std::uint64_t metre_per_second = e4;
  struct Case {
    Unit unit;
    std::uint64_t size;
  };
  for (const Case& c : {
           Case{Unit::gram, gram},
           Case{Unit::kilogram, kilogram},
           Case{Unit::pound, pound},
           Case{Unit::grain, pound / grains_a_pound},
           Case{Unit::ounce, pound / ounces_a_pound},
           Case{Unit::metre_per_second, metre_per_second},
           Case{Unit::foot_per_second, metre_per_second / e4 * foot_in_metres_e4},
       }) {
    SCOPED_TRACE(std::string(console::spelling_of(c.unit)));
    EXPECT_EQ(console::unit_size(c.unit), c.size);
  }
}

TEST(MetricUnits, BeyondSinglePrecisionIsOverflow) {
  // Every factor but the pound's in kilograms grows the value.
  const float largest = std::numeric_limits<float>::max();
  for (const Factor& factor : factors) {
    SCOPED_TRACE(factor.name);
    EXPECT_EQ(converted(factor, largest).has_value(), factor.convert == console::pounds_to_kilograms);
    EXPECT_EQ(converted(factor, -largest).has_value(), factor.convert == console::pounds_to_kilograms);
  }
}

}  // namespace
