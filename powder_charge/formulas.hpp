// The arithmetic of powder_charge: how many bullets a supply of powder loads
// and the powder cost of each. A pound is 7000 grains. Each result is
// computed in working precision and rounded once to single precision when
// stored; the cost divides by the stored count.
#pragma once

#include "console/arithmetic.hpp"

namespace powder_charge {

inline constexpr float grains_per_pound = 7000.0F;

struct PowderResult {
  float count;            // bullets the supply loads, a fraction and not a whole number
  float cost_per_bullet;  // powder cost of one bullet
};

// powder_weight × grains_per_pound ÷ charge_weight, stored in single precision.
float bullet_count(float powder_weight, float charge_weight);

// powder_cost ÷ count, stored in single precision.
float cost_per_bullet(float powder_cost, float count);

// Both results, count first: a fault in the count stops before the cost.
PowderResult compute_powder(float powder_weight, float powder_cost, float charge_weight);

}  // namespace powder_charge
