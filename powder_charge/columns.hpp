// SPDX-License-Identifier: MIT
// powder_charge's load, declared once: each column with its imperial and
// metric name, the option of an entry or a cost with its help line, and how
// it is shown. Its options, its entries and the row's size come from it; the
// result blocks are checked against it. The costs of a round, and the cost
// of a round itself, show only where a cost is given.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "console/command_line/options.hpp"
#include "console/command_line/row_recipe.hpp"
#include "console/command_line/table.hpp"
#include "powder_charge/formulas.hpp"

namespace powder_charge {

using console::Role;
using console::Shown;

inline constexpr std::string_view program_name = "powder_charge";

// The costs share a panel of a picture.
inline constexpr console::AxisNames cost_axis{.imperial = "Cost", .metric = "Cost"};

inline constexpr std::array<console::Column, 14> columns{{
    {.role = Role::entry,
     .imperial_name = "powder_lb",
     .metric_name = "powder_kg",
     .shown = Shown::entry,
     .option = {.name = "powder",
                .value_name = "POUNDS",
                .help = "the weight of the supply (kilograms with --units=metric)",
                .quantity = console::Quantity::powder_weight},
     .axis = {.imperial = "Powder (lb)", .metric = "Powder (kg)"}},
    {.role = Role::entry,
     .imperial_name = "price",
     .metric_name = "price",
     .shown = Shown::entry,
     .option = {.name = "price", .value_name = "COST", .help = "the price of the supply"},
     .axis = {.imperial = "Price", .metric = "Price"}},
    {.role = Role::entry,
     .imperial_name = "charge_gr",
     .metric_name = "charge_g",
     .shown = Shown::entry,
     .option = {.name = "charge",
                .value_name = "GRAINS",
                .help = "the weight of one charge (grams with --units=metric)",
                .quantity = console::Quantity::bullet_weight},
     .axis = {.imperial = "Charge (gr)", .metric = "Charge (g)"}},
    {.role = Role::result,
     .imperial_name = "bullets",
     .metric_name = "bullets",
     .shown = Shown::two_decimals,
     .axis = {.imperial = "Bullets", .metric = "Bullets"}},
    {.role = Role::result,
     .imperial_name = "cost_per_bullet",
     .metric_name = "cost_per_bullet",
     .shown = Shown::three_decimals,
     .axis = cost_axis},
    {.role = Role::cost,
     .imperial_name = "bullet",
     .metric_name = "bullet",
     .shown = Shown::entry,
     .option = {.name = "bullet", .value_name = "COST", .help = "the cost of a bullet (0 by default)"}},
    {.role = Role::cost,
     .imperial_name = "primer",
     .metric_name = "primer",
     .shown = Shown::entry,
     .option = {.name = "primer", .value_name = "COST", .help = "the cost of a primer (0 by default)"}},
    {.role = Role::cost,
     .imperial_name = "case",
     .metric_name = "case",
     .shown = Shown::entry,
     .option = {.name = "case", .value_name = "COST", .help = "the cost of a case (0 by default)"}},
    {.role = Role::cost,
     .imperial_name = "reloads",
     .metric_name = "reloads",
     .shown = Shown::entry,
     .option = {.name = "reloads",
                .value_name = "N",
                .help = "the times a case is loaded, from 1 (1 by default)",
                .whole_from_one = true}},
    {.role = Role::result,
     .imperial_name = "cost_per_round",
     .metric_name = "cost_per_round",
     .shown = Shown::three_decimals,
     .costs_only = true,
     .axis = cost_axis},
    {.role = Role::result,
     .imperial_name = "rounds",
     .metric_name = "rounds",
     .shown = Shown::entry,
     .rounds_only = true},
    {.role = Role::result,
     .imperial_name = "powder_used_gr",
     .metric_name = "powder_used_g",
     .shown = Shown::two_decimals,
     .rounds_only = true},
    {.role = Role::result,
     .imperial_name = "rounds_cost",
     .metric_name = "rounds_cost",
     .shown = Shown::two_decimals,
     .costs_only = true,
     .rounds_only = true,
     .axis = cost_axis},
    {.role = Role::result,
     .imperial_name = "can_load",
     .metric_name = "can_load",
     .shown = Shown::entry,
     .shelf_only = true},
}};

// The result block with its two fields, as the conversation writes it.
inline constexpr std::string_view result_block =
    "==========================================================================\n"
    "         The number of bullets you can load is  %.2f.\n"
    "                 The powder cost per bullet is $ %.3f.\n"
    "==========================================================================\n";
static_assert(console::text_fits_columns(result_block, columns, false));

// The cost of a box: --per=N[,N]... adds the cost of N rounds for each N;
// --rounds=N the totals of N rounds of each load; the components on hand
// how many rounds can be loaded now.
inline constexpr std::array<console::Option, 5> own_options{{
    {.name = "per",
     .kind = console::OptionKind::counts,
     .value_name = "N[,N]...",
     .help = "the cost of N rounds too, for each N (a box of 50: --per=50)"},
    {.name = "rounds",
     .kind = console::OptionKind::whole,
     .value_name = "N",
     .help = "N rounds of each load: their powder, cost and totals",
     .whole = console::WholeNumber::rounds},
    {.name = "bullets-on-hand",
     .kind = console::OptionKind::whole,
     .value_name = "N",
     .help = "N bullets on the shelf: the rounds you can load now",
     .whole = console::WholeNumber::bullets_on_hand,
     .whole_from_zero = true},
    {.name = "primers-on-hand",
     .kind = console::OptionKind::whole,
     .value_name = "N",
     .help = "N primers on the shelf: the rounds you can load now",
     .whole = console::WholeNumber::primers_on_hand,
     .whole_from_zero = true},
    {.name = "cases-on-hand",
     .kind = console::OptionKind::whole,
     .value_name = "N",
     .help = "N cases on the shelf: the rounds you can load now",
     .whole = console::WholeNumber::cases_on_hand,
     .whole_from_zero = true},
}};

// The program's options, from its columns and its own: built once, for the
// program, its completions, its fuzzers and its tests.
inline constexpr console::ProgramOptions options = console::program_options(program_name, columns, own_options);

// Each entry's option and each cost's, and the field it fills.
inline constexpr auto entry_recipe =
    console::record_recipe<PowderEntries, 3>(options, console::OptionKind::entry,
                                             {{{.option = "powder", .member = &PowderEntries::powder_weight},
                                               {.option = "price", .member = &PowderEntries::powder_cost},
                                               {.option = "charge", .member = &PowderEntries::charge_weight}}});
inline constexpr auto cost_recipe =
    console::record_recipe<RoundCosts, 4>(options, console::OptionKind::cost,
                                          {{{.option = "bullet", .member = &RoundCosts::bullet},
                                            {.option = "primer", .member = &RoundCosts::primer},
                                            {.option = "case", .member = &RoundCosts::case_cost},
                                            {.option = "reloads", .member = &RoundCosts::reloads}}});

// The rounds loaded of each load (--rounds) and the components on the
// shelf (--bullets-on-hand, ...); none where not given.
struct Loading {
  std::optional<std::uint32_t> rounds;
  console::Shelf shelf;  // its components by name, with the columns the shelf line reads
};

// The loading the command line asks for.
Loading loading_of(const console::CommandLine& line);

// With the whole cost of a round or not, a column of the cost of N rounds
// for each of `counts` (--per), and the columns and totals of `loading`.
console::Table table_of(console::Units units, bool round_costs, std::span<const std::uint32_t> counts,
                        const Loading& loading = {});

// A value for each column, in order, then the cost of each count's rounds.
using Row = std::array<float, columns.size() + console::most_counts>;

// The entries (pounds and grains, or kilograms and grams), the results, and
// with `round_costs` the costs and the cost of a round, in the columns'
// order, then the cost of each of `counts` rounds: of the round where its
// costs are given, else of its powder; with `loading` (kept for the run), its rounds, the
// powder they use (rounds × charge, in the charge's unit) and their cost,
// and the rounds the shelf allows: the fewest of the whole bullets the
// powder loads (none below 0) and each component on hand. An arithmetic
// fault is raised.
Row row_of(const PowderEntries& entries, console::Units units, const RoundCosts* round_costs,
           std::span<const std::uint32_t> counts, const Loading& loading = {});

// row_of's row written over `row`, kept from load to load: its columns and
// the cost of each of `counts` rounds; the cells after those are left.
void write_row(Row& row, const PowderEntries& entries, console::Units units, const RoundCosts* round_costs,
               std::span<const std::uint32_t> counts, const Loading& loading);

// The row of plain loads (no costs, no counts, no loading) before the first:
// row_of's cells that no plain load changes.
Row plain_row();

// row_of's row of a plain load written over `row`, which plain_row gave or
// this wrote: its entries and its results alone, which a plain load changes.
void write_plain_row(Row& row, const PowderEntries& entries, console::Units units);

// The columns of the results a text block without the costs shows, in order.
inline constexpr auto text_places = console::text_result_places<2>(columns, false);

// The results of row_of's row, with no costs and no loading, that its text
// block shows, in order (shown_results), with no row made: what the
// conversation writes.
std::array<float, text_places.size()> text_results(const PowderEntries& entries, console::Units units);

}  // namespace powder_charge
