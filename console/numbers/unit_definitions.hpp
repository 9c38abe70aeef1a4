// SPDX-License-Identifier: MIT
// The exact definitions every unit here comes from, each written once:
// 1 lb = 0.45359237 kg, 1 gr = 1/7000 lb, 1 oz = 1/16 lb, 1 ft = 0.3048 m,
// and standard gravity 9.80665 m/s², the pound-force's pull on a pound.
// The formulas' metric factors (units.hpp) and the sizes of the units an
// entry may name (unit_suffixes.hpp) are derived from them.
#pragma once

#include <cstdint>
#include <numeric>

namespace console {

// A factor as a ratio of whole numbers: a value times the factor is the
// value times the numerator, divided by the denominator.
struct WholeRatio {
  std::uint64_t numerator;
  std::uint64_t denominator;
};

// The ratio in lowest terms.
constexpr WholeRatio reduced(WholeRatio ratio) {
  const std::uint64_t common = std::gcd(ratio.numerator, ratio.denominator);
  return {ratio.numerator / common, ratio.denominator / common};
}

// The product of two ratios, in lowest terms; every product here fits in
// 64 bits before it is reduced.
constexpr WholeRatio times(WholeRatio a, WholeRatio b) {
  return reduced({a.numerator * b.numerator, a.denominator * b.denominator});
}

inline constexpr WholeRatio kilograms_per_pound{45'359'237, 100'000'000};
inline constexpr std::uint64_t grains_per_pound = 7'000;
inline constexpr std::uint64_t ounces_per_pound = 16;
inline constexpr WholeRatio metres_per_foot{3'048, 10'000};
inline constexpr WholeRatio standard_gravity{980'665, 100'000};  // metres a second squared

}  // namespace console
