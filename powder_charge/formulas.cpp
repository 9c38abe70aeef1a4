// SPDX-License-Identifier: MIT
#include "powder_charge/formulas.hpp"

namespace powder_charge {

using console::divide;
using console::multiply;
using console::store_single;
using console::working;

namespace {

constexpr working grains_each = grains_per_pound;

// a ÷ b stored, by the fast paths where a is normal with an exponent from
// −126 to 140 and b a normal float: b has 24 significant bits and the
// quotient lies far inside the working range, so only the store checks.
float stored_quotient(const working& a, float b) {
  if (console::is_normal(b)) [[likely]] {
    return console::store_single_inline(console::divide_in_range(a, console::widen_normal(b)));
  }
  return store_single(divide(a, b));
}

}  // namespace

// A normal weight times a pound's grains (2^12 and more) is exact, 48 bits.
float bullet_count(float powder_weight, float charge_weight) {
  if (console::is_normal(powder_weight)) [[likely]] {
    return stored_quotient(console::multiply_short(console::widen_normal(powder_weight), grains_each), charge_weight);
  }
  return store_single(divide(multiply(powder_weight, grains_each), charge_weight));
}

float cost_per_bullet(float powder_cost, float count) {
  if (console::is_normal(powder_cost)) [[likely]]
    return stored_quotient(console::widen_normal(powder_cost), count);
  return store_single(divide(powder_cost, count));
}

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
