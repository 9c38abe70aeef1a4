// SPDX-License-Identifier: MIT
#include "powder_charge/formulas.hpp"

namespace powder_charge {

using console::divide;
using console::multiply;
using console::store_single;

float bullet_count(float powder_weight, float charge_weight) {
  const console::working grains = multiply(powder_weight, grains_per_pound);
  return store_single(divide(grains, charge_weight));
}

float cost_per_bullet(float powder_cost, float count) { return store_single(divide(powder_cost, count)); }

PowderResult compute_powder(const PowderEntries& entries) {
  const float count = bullet_count(entries.powder_weight, entries.charge_weight);
  return {count, cost_per_bullet(entries.powder_cost, count)};
}

}  // namespace powder_charge
