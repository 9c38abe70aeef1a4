// SPDX-License-Identifier: MIT
// game_weight's load, declared once: each column with its imperial and
// metric name, the option of an entry with its help line, and how it is
// shown. Its options, its entries and the row's size come from it; the
// result blocks are checked against it, and the row is built by the
// columns' names (columns.cpp).
#pragma once

#include <array>
#include <string_view>

#include "console/command_line/options.hpp"
#include "console/command_line/row_recipe.hpp"
#include "console/command_line/table.hpp"
#include "game_weight/formulas.hpp"

namespace game_weight {

using console::Role;
using console::Shown;

inline constexpr std::string_view program_name = "game_weight";

// Both bullets' game weights share a panel of a picture.
inline constexpr console::AxisNames game_weight_axis{.imperial = "Game weight (lb)", .metric = "Game weight (kg)"};

inline constexpr std::array<console::Column, 6> columns{{
    {.role = Role::entry,
     .imperial_name = "weight_gr",
     .metric_name = "weight_g",
     .shown = Shown::entry,
     .option = {.name = "weight",
                .value_name = "GRAINS",
                .help = "the bullet's weight (grams with --units=metric)",
                .quantity = console::Quantity::bullet_weight}},
    {.role = Role::entry,
     .imperial_name = "velocity_fps",
     .metric_name = "velocity_mps",
     .shown = Shown::entry,
     .option = {.name = "velocity",
                .value_name = "FPS",
                .help = "the bullet's velocity (metres a second with --units=metric)",
                .quantity = console::Quantity::velocity},
     .limit = {.option = {.name = "min-velocity",
                          .value_name = "FPS",
                          .help = "the least velocity a row meets (m/s with --units=metric)",
                          .quantity = console::Quantity::velocity},
               .imperial_unit = "fps",
               .metric_unit = "m/s"},
     .axis = {.imperial = "Velocity (fps)", .metric = "Velocity (m/s)"}},
    {.role = Role::result,
     .imperial_name = "ogw_varment_lb",
     .metric_name = "ogw_varment_kg",
     .shown = Shown::two_decimals,
     .limit = {.option = {.name = "varment-game",
                          .value_name = "LB",
                          .help = "the animal's weight for the varment bullet (kg if metric)"},
               .imperial_unit = "lb varment game",
               .metric_unit = "kg varment game"},
     .axis = game_weight_axis},
    {.role = Role::result,
     .imperial_name = "ogw_large_game_lb",
     .metric_name = "ogw_large_game_kg",
     .shown = Shown::two_decimals,
     .limit = {.option = {.name = "game",
                          .value_name = "LB",
                          .help = "the animal's weight for the large game bullet (kg if metric)"},
               .imperial_unit = "lb game",
               .metric_unit = "kg game"},
     .axis = game_weight_axis},
    {.role = Role::result,
     .imperial_name = "energy_ftlbf",
     .metric_name = "energy_j",
     .shown = Shown::two_decimals,
     .limit = {.option = {.name = "min-energy",
                          .value_name = "FTLBF",
                          .help = "the least energy a row meets (joules with --units=metric)"},
               .imperial_unit = "ft-lbf",
               .metric_unit = "J"},
     .axis = {.imperial = "Energy (ft-lbf)", .metric = "Energy (J)"}},
    {.role = Role::verdict, .imperial_name = "meets_limits", .metric_name = "meets_limits", .shown = Shown::verdict},
}};

// The program's options, from its columns: built once, for the program, its
// completions, its fuzzers and its tests.
inline constexpr console::ProgramOptions options = console::program_options(program_name, columns);

// Each entry's option, and the field of the entries it fills.
inline constexpr auto entry_recipe =
    console::record_recipe<GameWeightEntries, 2>(options, console::OptionKind::entry,
                                                 {{{.option = "weight", .member = &GameWeightEntries::weight},
                                                   {.option = "velocity", .member = &GameWeightEntries::velocity}}});

// The result block with its three fields, as the conversation writes it.
inline constexpr std::string_view result_block =
    "==========================================================================\n"
    "   Optimum Game weight for a varment bullet is  %.2f pounds.\n"
    "Optimum Game weight for a large game bullet is  %.2f pounds.\n"
    "==========================================================================\n"
    " The Kinetic energy for either bullet is %.2f footpounds.\n";
static_assert(console::text_fits_columns(result_block, columns, false));
inline constexpr std::string_view metric_result_block =
    "==========================================================================\n"
    "   Optimum Game weight for a varment bullet is  %.2f kilograms.\n"
    "Optimum Game weight for a large game bullet is  %.2f kilograms.\n"
    "==========================================================================\n"
    " The Kinetic energy for either bullet is %.2f joules.\n";
static_assert(console::text_fits_columns(metric_result_block, columns, false));

const console::Table& table_of(console::Units units);

// A value for each column, in the columns' order.
using Row = std::array<float, columns.size()>;

// The entries (grains and feet per second, or grams and metres per second)
// and the results in the units' columns; an arithmetic fault is raised.
Row row_of(const GameWeightEntries& entries, console::Units units);

// row_of's row written over `row`, kept from load to load: each cell but the
// verdict's, which the loads fill in a copy (row_of's 0 where it stays).
void write_row(Row& row, const GameWeightEntries& entries, console::Units units);

// The columns of the results a text block shows, in order.
inline constexpr auto text_places = console::text_result_places<3>(columns, false);

// The results of row_of's row that a text block shows, in order
// (shown_results), with no row made: what the conversation writes.
std::array<float, text_places.size()> text_results(const GameWeightEntries& entries, console::Units units);

}  // namespace game_weight
