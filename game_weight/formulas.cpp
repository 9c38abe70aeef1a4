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
// Only the stores can leave the normal range: false where one does, and the
// general steps decide. No call, so that it keeps its values in registers.
bool normal_game_weight(const working& v, const working& w, GameWeightResult& result) {
  using console::multiply_in_range;
  using console::store_normal_in_range;
  const working v2 = console::multiply_short(v, v);
  const working v3 = multiply_in_range(v2, v);
  const working w2 = console::multiply_short(w, w);
  return store_normal_in_range(multiply_in_range(multiply_in_range(v3, varment), w2), result.varment) &&
         store_normal_in_range(multiply_in_range(multiply_in_range(v3, large_game), w2), result.large_game) &&
         store_normal_in_range(console::divide_in_range(multiply_in_range(v2, w), energy), result.energy);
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

namespace {

// A subnormal, infinite or NaN entry, or a store that leaves the normal
// range: the checked steps, in the order varment, large game, energy, whose
// first fault is the stop's. Out of line, away from the usual path.
[[gnu::noinline]] GameWeightResult general_game_weight(const GameWeightEntries& entries) {
  return {optimum_game_weight(entries.velocity, entries.weight, varment_factor),
          optimum_game_weight(entries.velocity, entries.weight, large_game_factor),
          kinetic_energy(entries.velocity, entries.weight)};
}

}  // namespace

// One copy for the conversation and the loads alike: link-time inlining would make two.
[[gnu::noinline]] GameWeightResult compute_game_weight(const GameWeightEntries& entries) {
  GameWeightResult result{};
  if (console::is_normal(entries.velocity) && console::is_normal(entries.weight) &&
      normal_game_weight(console::widen_normal(entries.velocity), console::widen_normal(entries.weight), result))
      [[likely]] {
    return result;
  }
  return general_game_weight(entries);
}

}  // namespace game_weight
