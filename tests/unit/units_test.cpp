// SPDX-License-Identifier: MIT
// Metric conversions against the same arithmetic done independently, in
// long double with the exact factors, at the ends of the range and at the
// values people type; and the faults beyond single precision.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "console/numbers/arithmetic.hpp"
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
