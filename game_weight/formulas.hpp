// SPDX-License-Identifier: MIT
// The arithmetic of game_weight: the Optimum Game Weight (Lyman 47th Edition
// Reloading Handbook), velocity cubed times weight squared times a factor,
// and the kinetic energy. Each result is computed in working precision from
// the two entries alone and rounded once to single precision when stored.
#pragma once

#include "console/numbers/arithmetic.hpp"

namespace game_weight {

// The factors take part with their single-precision values, which differ
// from the decimals 5e-13 and 1.5e-12 in the last places.
inline constexpr float varment_factor = 5e-13F;       // 4.99999998e-13
inline constexpr float large_game_factor = 1.5e-12F;  // 1.49999999e-12
inline constexpr double energy_divisor = 450130.33;

// The entries of one pass, by name, so that weight and velocity cannot be swapped.
struct GameWeightEntries {
  float weight;    // grains
  float velocity;  // feet per second
};

struct GameWeightResult {
  float varment;     // pounds, for a varment bullet
  float large_game;  // pounds, for a large game bullet
  float energy;      // foot-pounds, for either bullet
};

// velocity³ × factor × weight², stored in single precision.
float optimum_game_weight(float velocity, float weight, float factor);

// velocity² × weight ÷ energy_divisor, stored in single precision.
float kinetic_energy(float velocity, float weight);

// The three results, computed in the order varment, large game, energy, so
// that a fault stops at the first of them that overflows.
GameWeightResult compute_game_weight(const GameWeightEntries& entries);

}  // namespace game_weight
