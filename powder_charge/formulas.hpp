// SPDX-License-Identifier: MIT
// The arithmetic of powder_charge: how many bullets a supply of powder loads
// and the powder cost of each. A pound is 7000 grains. Each result is
// computed in working precision and rounded once to single precision when
// stored; the cost divides by the stored count.
#pragma once

#include <cstdint>

#include "console/numbers/arithmetic.hpp"

namespace powder_charge {

inline constexpr float grains_per_pound = 7000.0F;

// The entries of one pass, by name.
struct PowderEntries {
  float powder_weight;  // pounds
  float powder_cost;    // money
  float charge_weight;  // grains
};

struct PowderResult {
  float count;            // bullets the supply loads, a fraction and not a whole number
  float cost_per_bullet;  // powder cost of one bullet
};

// What a round costs beside its powder; a case's cost is spread over the
// times it is loaded.
struct RoundCosts {
  float bullet = 0.0F;
  float primer = 0.0F;
  float case_cost = 0.0F;
  float reloads = 1.0F;  // a whole number from 1
};

// powder_weight × grains_per_pound ÷ charge_weight, stored in single precision.
float bullet_count(float powder_weight, float charge_weight);

// powder_cost ÷ count, stored in single precision.
float cost_per_bullet(float powder_cost, float count);

// Both results, count first: a fault in the count stops before the cost.
PowderResult compute_powder(const PowderEntries& entries);

// cost_per_bullet + bullet + primer + case_cost ÷ reloads, step by step in
// that order, each step stored in single precision.
float cost_per_round(float cost_per_bullet, const RoundCosts& costs);

// count × cost_each (a box of rounds), in working precision, stored in
// single precision; the count a whole number from 1 to 2^24, exact in
// single precision.
float cost_of(std::uint32_t count, float cost_each);

// rounds × charge_weight, the powder of that many rounds, as cost_of takes
// its product.
float powder_of(std::uint32_t rounds, float charge_weight);

}  // namespace powder_charge
