// SPDX-License-Identifier: MIT
#include "game_weight/formulas.hpp"

namespace game_weight {

using console::ConstantDivisor;
using console::divide;
using console::multiply;
using console::store_single;
using console::working;

namespace {

// The constants widened, and the divisor's reciprocal found, at compile time.
constexpr working varment = varment_factor;
constexpr working large_game = large_game_factor;
constexpr ConstantDivisor energy{working(energy_divisor)};

// Normal entries have 24 significant bits and exponents from −126 to 127,
// the factors about −41 and the divisor 18: no step comes within 15,000 of
// either end of the working range, so each product and the quotient take
// their fast paths without the checks, the squares of the entries exact.
// Only the stores can leave the normal range, and they check.
GameWeightResult normal_game_weight(const working& v, const working& w) {
  using console::multiply_in_range;
  using console::store_single_inline;
  const working v2 = console::multiply_short(v, v);
  const working v3 = multiply_in_range(v2, v);
  const working w2 = console::multiply_short(w, w);
  const float varment_weight = store_single_inline(multiply_in_range(multiply_in_range(v3, varment), w2));
  const float large_game_weight = store_single_inline(multiply_in_range(multiply_in_range(v3, large_game), w2));
  const float energy_weight = store_single_inline(console::divide_in_range(multiply_in_range(v2, w), energy));
  return {varment_weight, large_game_weight, energy_weight};
}

}  // namespace

// Each entry is widened to the working precision once (exactly), not at every step.
float optimum_game_weight(float velocity, float weight, float factor) {
  const working v = velocity;
  const working w = weight;
  working t = multiply(v, v);
  t = multiply(t, v);
  t = multiply(t, factor);
  const working u = multiply(w, w);
  return store_single(multiply(t, u));
}

float kinetic_energy(float velocity, float weight) {
  const working v = velocity;
  working t = multiply(v, v);
  t = multiply(t, weight);
  return store_single(divide(t, energy));
}

// The steps of the three functions above, in the same order, each value
// they share taken once: the same values, and the same first fault, since a
// shared step that faults does so first in the varment's steps.
// One copy for the conversation and the loads alike: link-time inlining would make two.
[[gnu::noinline]] GameWeightResult compute_game_weight(const GameWeightEntries& entries) {
  if (console::is_normal(entries.velocity) && console::is_normal(entries.weight)) [[likely]] {
    return normal_game_weight(console::widen_normal(entries.velocity), console::widen_normal(entries.weight));
  }
  const working v = entries.velocity;
  const working w = entries.weight;
  const working v2 = multiply(v, v);
  const working v3 = multiply(v2, v);
  const working t = multiply(v3, varment);
  const working w2 = multiply(w, w);
  const float varment_weight = store_single(multiply(t, w2));
  const float large_game_weight = store_single(multiply(multiply(v3, large_game), w2));
  return {varment_weight, large_game_weight, store_single(divide(multiply(v2, w), energy))};
}

}  // namespace game_weight
