// SPDX-License-Identifier: MIT
// Metric units to and from the imperial units of the formulas, with the
// exact definitions: 1 grain = 0.06479891 g, 1 ft = 0.3048 m,
// 1 lb = 0.45359237 kg, 1 ft·lbf = 1.3558179483314004 J.
//
// Each factor is a ratio of whole numbers, and a conversion multiplies by
// the numerator and divides by the denominator in the working precision,
// then stores the result in single precision. A float times a numerator of
// up to 40 bits is exact, so every conversion but the energy's is rounded
// once before the store; the energy's numerator has 52 bits and its product
// is rounded once more, 2^-64 of the value. A result beyond single
// precision is the "Overflow" fault.
#pragma once

#include <cstdint>

namespace console {

// A factor as a ratio of whole numbers: a value times the factor is the
// value times the numerator, divided by the denominator.
struct WholeRatio {
  std::uint64_t numerator;
  std::uint64_t denominator;
};

// The factors of the definitions above; the joules of a foot-pound are
// 1.3558179483314004 = 3389544870828501 / 2.5e15.
inline constexpr WholeRatio grams_per_grain{6'479'891, 100'000'000};
inline constexpr WholeRatio metres_per_foot{3'048, 10'000};
inline constexpr WholeRatio kilograms_per_pound{45'359'237, 100'000'000};
inline constexpr WholeRatio joules_per_foot_pound{3'389'544'870'828'501, 2'500'000'000'000'000};

float grams_to_grains(float grams);
float metres_to_feet(float metres);
float kilograms_to_pounds(float kilograms);
float pounds_to_kilograms(float pounds);
float foot_pounds_to_joules(float foot_pounds);

}  // namespace console
