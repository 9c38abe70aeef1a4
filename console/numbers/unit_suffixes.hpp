// SPDX-License-Identifier: MIT
// The units an entry may name, as a suffix on its number ("9.72g",
// "914m/s") or in a column's header ("weight_g", "Velocity [m/s]"), and the
// conversions between the units of one quantity.
//
// Each unit is a whole number of the quantity's smallest unit here (a
// nanogram, a tenth of a millimetre a second), from the exact definitions
// (unit_definitions.hpp): 1 gr = 64.79891 mg, 1 lb = 453.59237 g,
// 1 oz = 1/16 lb, 1 ft = 0.3048 m.
// A conversion multiplies by the ratio of the two, reduced to lowest terms,
// in the working precision (a float times a numerator below 2^40 is exact),
// divides once, and stores the result in single precision; a result beyond
// single precision is the "Overflow" fault.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace console {

enum class Unit { grain, gram, kilogram, pound, ounce, foot_per_second, metre_per_second };

// What an entry measures, and so which units it takes.
enum class Quantity {
  bullet_weight,  // a bullet's or a charge's weight: gr, g
  powder_weight,  // a supply of powder: lb, oz, kg, g
  velocity,       // fps, ft/s, m/s, mps
};

// The unit written `text`, ignoring case ("gr", "G", "ft/s"); nothing where
// it names none.
std::optional<Unit> unit_named(std::string_view text);

// Whether `unit` is one of the units of `quantity`.
bool measures(Unit unit, Quantity quantity);

// The unit of `quantity` in the imperial or the metric units.
Unit unit_of(Quantity quantity, bool metric);

// The spellings `quantity` takes, in the order of the spellings' table
// ("gr", "g"); each a view of a literal.
std::vector<std::string_view> spellings_of(Quantity quantity);

// The first spelling of `unit`: "fps", not "ft/s".
std::string_view spelling_of(Unit unit);

// The size of `unit` in whole smallest units of its quantity: nanograms,
// or tenths of a millimetre a second.
std::uint64_t unit_size(Unit unit);

// `value` in `from` converted to `to`, two units of one quantity; the value
// itself, untouched, where they are the same.
float convert_unit(float value, Unit from, Unit to);

}  // namespace console
