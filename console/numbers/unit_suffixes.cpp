// SPDX-License-Identifier: MIT
#include "console/numbers/unit_suffixes.hpp"

#include <array>
#include <bit>
#include <cstdint>
#include <numeric>
#include <vector>

#include "console/numbers/arithmetic.hpp"

namespace console {
namespace {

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

// In the order of Unit. A gram is measured as a bullet's weight and as powder's.
constexpr std::array<UnitSize, 7> sizes{{{Quantity::bullet_weight, 64'798'910},
                                         {Quantity::bullet_weight, 1'000'000'000},
                                         {Quantity::powder_weight, 1'000'000'000'000},
                                         {Quantity::powder_weight, 453'592'370'000},
                                         {Quantity::powder_weight, 28'349'523'125},
                                         {Quantity::velocity, 3'048},
                                         {Quantity::velocity, 10'000}}};

constexpr UnitSize size_of(Unit unit) { return sizes[static_cast<std::size_t>(unit)]; }

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool same_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// A whole number as a working value, exactly.
working exactly(std::uint64_t whole) {
  working value;
  const int shift = std::countl_zero(whole);
  value.significand = whole << shift;
  value.exponent = 63 - shift;
  return value;
}

}  // namespace

std::optional<Unit> unit_named(std::string_view text) {
  for (const UnitSpelling& spelling : spellings) {
    if (same_ignoring_case(text, spelling.text)) return spelling.unit;
  }
  return std::nullopt;
}

bool measures(Unit unit, Quantity quantity) {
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
  for (const UnitSpelling& spelling : spellings) {
    if (spelling.unit == unit) return spelling.text;
  }
  return {};
}

std::uint64_t unit_size(Unit unit) { return size_of(unit).size; }

float convert_unit(float value, Unit from, Unit to) {
  if (from == to) return value;
  const std::uint64_t from_size = unit_size(from);
  const std::uint64_t to_size = unit_size(to);
  const std::uint64_t common = std::gcd(from_size, to_size);
  return store_single(divide(multiply(value, exactly(from_size / common)), exactly(to_size / common)));
}

}  // namespace console
