// SPDX-License-Identifier: MIT
#include "powder_charge/formulas.hpp"

namespace powder_charge {

using console::divide;
using console::multiply;
using console::store_single;
using console::working;

namespace {

constexpr working grains_each = grains_per_pound;

// Both results by the fast paths where the entries are normal: a weight
// times a pound's grains (2^12 and more) is exact, 48 bits with an exponent
// from −114 to 140; each divisor is a normal float, of 24 significant bits,
// and each quotient far inside the working range, stored at once from a
// numerator of at most 48 bits (store_quotient_in_range). Only the stores
// can leave the normal range: false where one does, or where an entry is
// not normal, and the general steps decide. A count stored is normal.
bool normal_powder(const PowderEntries& entries, PowderResult& result) {
  using console::is_normal;
  using console::store_quotient_in_range;
  using console::widen_normal;
  if (!is_normal(entries.powder_weight) || !is_normal(entries.charge_weight) || !is_normal(entries.powder_cost)) {
    return false;
  }
  const working grains = console::multiply_short(widen_normal(entries.powder_weight), grains_each);
  return store_quotient_in_range(grains, entries.charge_weight, result.count) &&
         store_quotient_in_range(widen_normal(entries.powder_cost), result.count, result.cost_per_bullet);
}

}  // namespace

float bullet_count(float powder_weight, float charge_weight) {
  const working grains = multiply(powder_weight, grains_each);
  return store_single(divide(grains, charge_weight));
}

// A count of 0 raises a fault: Domain for a cost of 0, else Divide by 0.
float cost_per_bullet(float powder_cost, float count) { return store_single(divide(powder_cost, count)); }

namespace {

// A case's share, case_cost ÷ reloads, by the fast step: a zero's is a zero
// of the quotient's sign, as divide gives it. False where the step gives way.
bool normal_case_share(const RoundCosts& costs, float& share) {
  using console::bit_cast;
  if (!console::is_normal(costs.reloads)) return false;
  const auto case_bits = bit_cast<std::uint32_t>(costs.case_cost);
  if (case_bits << 1 == 0) {
    share = bit_cast<float>((case_bits ^ bit_cast<std::uint32_t>(costs.reloads)) & 0x80000000U);
    return true;
  }
  return console::is_normal(costs.case_cost) &&
         console::store_quotient_in_range(console::widen_normal(costs.case_cost), costs.reloads, share);
}

// A sum of two floats by the fast step, one copy for the three.
[[gnu::noinline]] bool store_sum_in_range(float a, float b, float& result) {
  return console::store_sum_in_range(a, b, result);
}

// The cost of a round by the fast steps, each sum of two floats exact before
// its store: false where one gives way, and the general steps decide.
bool normal_cost_per_round(float cost_per_bullet, const RoundCosts& costs, float& total) {
  float share = 0.0F;
  return store_sum_in_range(cost_per_bullet, costs.bullet, total) && store_sum_in_range(total, costs.primer, total) &&
         normal_case_share(costs, share) && store_sum_in_range(total, share, total);
}

// The general steps, out of line and compiled for size: rare.
[[gnu::noinline, gnu::cold]] float general_cost_per_round(float cost_per_bullet, const RoundCosts& costs) {
  using console::add;
  float total = store_single(add(cost_per_bullet, costs.bullet));
  total = store_single(add(total, costs.primer));
  const float case_share = store_single(divide(costs.case_cost, costs.reloads));
  return store_single(add(total, case_share));
}

[[gnu::noinline, gnu::cold]] float general_cost_of(float count, float cost_each) {
  return store_single(multiply(count, cost_each));
}

}  // namespace

float cost_per_round(float cost_per_bullet, const RoundCosts& costs) {
  if (float fast = 0.0F; normal_cost_per_round(cost_per_bullet, costs, fast)) [[likely]]
    return fast;
  return general_cost_per_round(cost_per_bullet, costs);
}

float cost_of(std::uint32_t count, float cost_each) {
  const auto rounds = static_cast<float>(count);
  if (float fast = 0.0F; console::store_product_in_range(rounds, cost_each, fast)) [[likely]]
    return fast;
  return general_cost_of(rounds, cost_each);
}

float powder_of(std::uint32_t rounds, float charge_weight) { return cost_of(rounds, charge_weight); }

namespace {

// The general steps, out of line, so that the fast ones need no registers saved.
[[gnu::noinline]] PowderResult general_powder(const PowderEntries& entries) {
  const float count = bullet_count(entries.powder_weight, entries.charge_weight);
  return {count, cost_per_bullet(entries.powder_cost, count)};
}

}  // namespace

// One copy for the conversation and the loads alike: link-time inlining would make two.
[[gnu::noinline]] PowderResult compute_powder(const PowderEntries& entries) {
  PowderResult result{};
  if (normal_powder(entries, result)) [[likely]]
    return result;
  return general_powder(entries);
}

}  // namespace powder_charge
