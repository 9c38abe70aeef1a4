// SPDX-License-Identifier: MIT
#include "powder_charge/formulas.hpp"

namespace powder_charge {

using console::divide;
using console::multiply;
using console::store_single;

float bullet_count(float powder_weight, float charge_weight) {
  constexpr console::working grains_each = grains_per_pound;
  const console::working grains = multiply(powder_weight, grains_each);
  return store_single(divide(grains, charge_weight));
}

float cost_per_bullet(float powder_cost, float count) { return store_single(divide(powder_cost, count)); }

float cost_per_round(float cost_per_bullet, const RoundCosts& costs) {
  using console::add;
  float total = store_single(add(cost_per_bullet, costs.bullet));
  total = store_single(add(total, costs.primer));
  const float case_share = store_single(divide(costs.case_cost, costs.reloads));
  return store_single(add(total, case_share));
}

float cost_of(std::uint32_t count, float cost_each) {
  return store_single(multiply(static_cast<float>(count), cost_each));
}

// One copy for the conversation and the loads alike: link-time inlining would make two.
// Flattened, so that its arithmetic, widening the entries with it, takes no call.
[[gnu::noinline, gnu::flatten]] PowderResult compute_powder(const PowderEntries& entries) {
  const float count = bullet_count(entries.powder_weight, entries.charge_weight);
  return {count, cost_per_bullet(entries.powder_cost, count)};
}

}  // namespace powder_charge
