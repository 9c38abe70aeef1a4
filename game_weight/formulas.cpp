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

// velocity² × weight ÷ energy_divisor from velocity² already taken.
float energy_of(const working& v2, const working& w) { return store_single(divide(multiply(v2, w), energy)); }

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
  return energy_of(multiply(v, v), weight);
}

// The same steps as the three functions above, in the same order, each
// value they share taken once: the same values, and the same first fault,
// since a shared step that faults does so in the varment's steps, first.
// One copy for the conversation and the loads alike: link-time inlining would make two.
[[gnu::noinline]] GameWeightResult compute_game_weight(const GameWeightEntries& entries) {
  const working v = entries.velocity;
  const working w = entries.weight;
  const working v2 = multiply(v, v);
  const working v3 = multiply(v2, v);
  const working t = multiply(v3, varment);
  const working w2 = multiply(w, w);
  const float varment_weight = store_single(multiply(t, w2));
  const float large_game_weight = store_single(multiply(multiply(v3, large_game), w2));
  return {varment_weight, large_game_weight, energy_of(v2, w)};
}

}  // namespace game_weight
