// SPDX-License-Identifier: MIT
// game_weight's load, declared once: each column with its imperial and
// metric name, the option of an entry with its help line, and how it is
// shown. Its options, its entries and the row's size come from it; the
// result blocks are checked against it.
#pragma once

#include <array>
#include <string_view>

#include "console/command_line/table.hpp"
#include "game_weight/formulas.hpp"

namespace game_weight {

using console::Role;
using console::Shown;

inline constexpr std::array<console::Column, 5> columns{{
    {Role::entry,
     "weight_gr",
     "weight_g",
     Shown::entry,
     {"weight", "GRAINS", "the bullet's weight (grams with --units=metric)", false, console::Quantity::bullet_weight}},
    {Role::entry,
     "velocity_fps",
     "velocity_mps",
     Shown::entry,
     {"velocity", "FPS", "the bullet's velocity (metres a second with --units=metric)", false,
      console::Quantity::velocity}},
    {Role::result, "ogw_varment_lb", "ogw_varment_kg", Shown::two_decimals},
    {Role::result, "ogw_large_game_lb", "ogw_large_game_kg", Shown::two_decimals},
    {Role::result, "energy_ftlbf", "energy_j", Shown::two_decimals},
}};

// The result block with its three fields, as the conversation writes it.
inline constexpr std::string_view result_block =
    "==========================================================================\n"
    "   Optimum Game weight for a varment bullet is  %.2f pounds.\n"
    "Optimum Game weight for a large game bullet is  %.2f pounds.\n"
    "==========================================================================\n"
    " The Kinetic energy for either bullet is %.2f footpounds.\n";
static_assert(console::text_fits_columns(result_block, columns, false));

const console::Table& table_of(console::Units units);

// A value for each column, in order.
using Row = std::array<float, columns.size()>;

// The entries (grains and feet per second, or grams and metres per second)
// and the results in the units' columns; an arithmetic fault is raised.
Row row_of(const GameWeightEntries& entries, console::Units units);

}  // namespace game_weight
