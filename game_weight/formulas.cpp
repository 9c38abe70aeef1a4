// SPDX-License-Identifier: MIT
#include "game_weight/formulas.hpp"

namespace game_weight {

using console::divide;
using console::multiply;
using console::store_single;
using console::working;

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
  return store_single(divide(t, energy_divisor));
}

// One copy for the conversation and the loads alike: link-time inlining would make two.
[[gnu::noinline]] GameWeightResult compute_game_weight(const GameWeightEntries& entries) {
  const float varment = optimum_game_weight(entries.velocity, entries.weight, varment_factor);
  const float large_game = optimum_game_weight(entries.velocity, entries.weight, large_game_factor);
  const float energy = kinetic_energy(entries.velocity, entries.weight);
  return {varment, large_game, energy};
}

}  // namespace game_weight
