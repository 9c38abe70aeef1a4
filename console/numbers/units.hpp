// SPDX-License-Identifier: MIT
// Metric units to and from the imperial units of the formulas, with the
// factors of the exact definitions (unit_definitions.hpp): 1 grain =
// 0.06479891 g, 1 ft = 0.3048 m, 1 lb = 0.45359237 kg, 1 ft·lbf =
// 1.3558179483314004 J.
//
// Each factor is a ratio of whole numbers, and a conversion multiplies by
// the numerator and divides by the denominator in the working precision,
// then stores the result in single precision. A float times a numerator of
// up to 40 bits is exact, so every conversion but the energy's is rounded
// once before the store; the energy's numerator has 52 bits and its product
// is rounded once more, 2^-64 of the value. A result beyond single
// precision is the "Overflow" fault.
#pragma once

#include "console/numbers/unit_definitions.hpp"

namespace console {

// The factors beside the definitions themselves (metres_per_foot,
// kilograms_per_pound); the joules of a foot-pound are 1 ft × 1 lb ×
// standard gravity, 1.3558179483314004 = 3389544870828501 / 2.5e15.
inline constexpr WholeRatio grams_per_grain = times(kilograms_per_pound, {1'000, grains_per_pound});
inline constexpr WholeRatio joules_per_foot_pound =
    times(times(metres_per_foot, kilograms_per_pound), standard_gravity);

// `value` times `ratio`: times the numerator, divided by the denominator,
// both in the working precision, and stored in single precision.
float multiplied_by(float value, const WholeRatio& ratio);

float grams_to_grains(float grams);
float metres_to_feet(float metres);
float kilograms_to_pounds(float kilograms);
float pounds_to_kilograms(float pounds);
float foot_pounds_to_joules(float foot_pounds);

}  // namespace console
