// SPDX-License-Identifier: MIT
#include "console/numbers/unit_suffixes.hpp"

#include <array>
#include <cstdint>
#include <vector>

#include "console/numbers/unit_definitions.hpp"
#include "console/numbers/units.hpp"

namespace console {
namespace {

// Turns the unit an entry or a column header names into a Unit, and converts values between units
// of one quantity. Two constant tables drive it: one pairs spellings with units, the other gives
// each unit a quantity and a whole-number size. Lookups by text or by unit scan the first table in
// order, while size_of indexes the second by the enumerator's value. A conversion divides one size
// by the other as a reduced ratio and leaves the arithmetic to multiplied_by. Nothing here changes
// after compilation.
struct UnitSpelling {
  std::string_view text;
  Unit unit;
};

// Every spelling taken, each once, in the order messages list them; the
// first of a unit is the one of the programs' own column names.
constexpr std::array<UnitSpelling, 9> spellings{{{"gr", Unit::grain},
                                                 {"lb", Unit::pound},
                                                 {"oz", Unit::ounce},
                                                 {"kg", Unit::kilogram},
                                                 {"g", Unit::gram},
                                                 {"fps", Unit::foot_per_second},
                                                 {"ft/s", Unit::foot_per_second},
                                                 {"mps", Unit::metre_per_second},
                                                 {"m/s", Unit::metre_per_second}}};

struct UnitSize {
  Quantity quantity;
  std::uint64_t size;  // in nanograms, or tenths of a millimetre a second
};

// A whole number of units times a definition, which must come out whole.
constexpr std::uint64_t whole_times(std::uint64_t whole, const WholeRatio& ratio) {
  // Dividing first keeps the product within 64 bits: 10^12 nanograms times 45,359,237 would
  // overflow, while 10^12 / 10^8 * 45,359,237 gives 453,592,370,000. It is exact only where the
  // denominator divides the whole, which the assertions below check for both uses.
  return whole / ratio.denominator * ratio.numerator;
}

constexpr std::uint64_t nanograms_a_gram = 1'000'000'000;
constexpr std::uint64_t nanograms_a_kilogram = 1'000 * nanograms_a_gram;
constexpr std::uint64_t nanograms_a_pound = whole_times(nanograms_a_kilogram, kilograms_per_pound);
constexpr std::uint64_t metre_a_second = 10'000;  // tenths of a millimetre
constexpr std::uint64_t foot_a_second = whole_times(metre_a_second, metres_per_foot);
static_assert(nanograms_a_kilogram % kilograms_per_pound.denominator == 0 &&
                  metre_a_second % metres_per_foot.denominator == 0,
              "the pound and the foot are whole smallest units");
// The pound gives 64,798,910 ng to the grain and 28,349,523,125 ng to the ounce, with no
// remainder.
static_assert(nanograms_a_pound % grains_per_pound == 0 && nanograms_a_pound % ounces_per_pound == 0,
              "the grain and the ounce are whole nanograms");

// In the order of Unit. A gram is measured as a bullet's weight and as powder's.
constexpr std::array<UnitSize, 7> sizes{{{Quantity::bullet_weight, nanograms_a_pound / grains_per_pound},
                                         {Quantity::bullet_weight, nanograms_a_gram},
                                         {Quantity::powder_weight, nanograms_a_kilogram},
                                         {Quantity::powder_weight, nanograms_a_pound},
                                         {Quantity::powder_weight, nanograms_a_pound / ounces_per_pound},
                                         {Quantity::velocity, foot_a_second},
                                         {Quantity::velocity, metre_a_second}}};

// No bounds check: a new enumerator needs its row at the same position in the table.
constexpr UnitSize size_of(Unit unit) { return sizes[static_cast<std::size_t>(unit)]; }

// ASCII letters only, so the locale plays no part.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool same_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

std::optional<Unit> unit_named(std::string_view text) {
  for (const UnitSpelling& spelling : spellings) {
    if (same_ignoring_case(text, spelling.text)) return spelling.unit;
  }
  return std::nullopt;
}

bool measures(Unit unit, Quantity quantity) {
  // The gram has a single row, under bullet weight, so its use for powder is added here.
  return size_of(unit).quantity == quantity || (unit == Unit::gram && quantity == Quantity::powder_weight);
}

Unit unit_of(Quantity quantity, bool metric) {
  switch (quantity) {
    case Quantity::bullet_weight: return metric ? Unit::gram : Unit::grain;
    case Quantity::powder_weight: return metric ? Unit::kilogram : Unit::pound;
    case Quantity::velocity: break;
  }
  return metric ? Unit::metre_per_second : Unit::foot_per_second;
}

std::vector<std::string_view> spellings_of(Quantity quantity) {
  std::vector<std::string_view> listed;
  for (const UnitSpelling& spelling : spellings) {
    if (measures(spelling.unit, quantity)) listed.push_back(spelling.text);
  }
  return listed;
}

std::string_view spelling_of(Unit unit) {
  // Table order decides the result: moving "ft/s" above "fps" would change the name given.
  for (const UnitSpelling& spelling : spellings) {
    if (spelling.unit == unit) return spelling.text;
  }
  // Not reached for the seven enumerators, as each has a spelling.
  return {};
}

std::uint64_t unit_size(Unit unit) { return size_of(unit).size; }

float convert_unit(float value, Unit from, Unit to) {
  // Skips the arithmetic, so the value keeps its exact bits.
  if (from == to) return value;
  // Ounces to pounds reduces to 1/16, grams to grains to 100,000,000/6,479,891. Reducing keeps the
  // numerator small enough for an exact product.
  return multiplied_by(value, reduced({unit_size(from), unit_size(to)}));
}

}  // namespace console
