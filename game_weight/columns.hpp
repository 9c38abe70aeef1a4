// SPDX-License-Identifier: MIT
// What game_weight answers without a conversation: its entries by name, its
// columns with their units, and its result block, in imperial or metric
// units.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "console/command_line/options.hpp"
#include "console/command_line/table.hpp"
#include "game_weight/formulas.hpp"

namespace game_weight {

inline constexpr std::array<console::NumberOption, 2> entry_options{
    {{"weight", false, console::Quantity::bullet_weight}, {"velocity", false, console::Quantity::velocity}}};
inline constexpr std::array<std::string_view, 2> entry_names{"weight", "velocity"};

// The result block with its three fields, as the conversation writes it.
inline constexpr std::string_view result_block =
    "==========================================================================\n"
    "   Optimum Game weight for a varment bullet is  %.2f pounds.\n"
    "Optimum Game weight for a large game bullet is  %.2f pounds.\n"
    "==========================================================================\n"
    " The Kinetic energy for either bullet is %.2f footpounds.\n";

const console::Table& table_of(console::Units units);

// The results' column names in both units, which a batch's file may hold and
// which are recomputed.
std::span<const std::string_view> result_names();

using Row = std::array<float, 5>;

// The entries (grains and feet per second, or grams and metres per second)
// and the results in the units' columns; an arithmetic fault is raised.
Row row_of(const GameWeightEntries& entries, console::Units units);

}  // namespace game_weight
