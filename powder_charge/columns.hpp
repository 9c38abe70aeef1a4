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
#include <span>
#include <string_view>

#include "console/command_line/options.hpp"
#include "console/command_line/table.hpp"
#include "powder_charge/formulas.hpp"

namespace powder_charge {

using console::Role;
using console::Shown;

inline constexpr std::array<console::Column, 10> columns{{
    {Role::entry,
     "powder_lb",
     "powder_kg",
     Shown::entry,
     {"powder", "POUNDS", "the weight of the supply (kilograms with --units=metric)", false,
      console::Quantity::powder_weight}},
    {Role::entry, "price", "price", Shown::entry, {"price", "COST", "the price of the supply"}},
    {Role::entry,
     "charge_gr",
     "charge_g",
     Shown::entry,
     {"charge", "GRAINS", "the weight of one charge (grams with --units=metric)", false,
      console::Quantity::bullet_weight}},
    {Role::result, "bullets", "bullets", Shown::two_decimals},
    {Role::result, "cost_per_bullet", "cost_per_bullet", Shown::three_decimals},
    {Role::cost, "bullet", "bullet", Shown::entry, {"bullet", "COST", "the cost of a bullet (0 by default)"}},
    {Role::cost, "primer", "primer", Shown::entry, {"primer", "COST", "the cost of a primer (0 by default)"}},
    {Role::cost, "case", "case", Shown::entry, {"case", "COST", "the cost of a case (0 by default)"}},
    {Role::cost,
     "reloads",
     "reloads",
     Shown::entry,
     {"reloads", "N", "the times a case is loaded, from 1 (1 by default)", true}},
    {Role::result, "cost_per_round", "cost_per_round", Shown::three_decimals, {}, true},
}};

// The result block with its two fields, as the conversation writes it.
inline constexpr std::string_view result_block =
    "==========================================================================\n"
    "         The number of bullets you can load is  %.2f.\n"
    "                 The powder cost per bullet is $ %.3f.\n"
    "==========================================================================\n";
static_assert(console::text_fits_columns(result_block, columns, false));

// The cost of a box: --per=N[,N]... adds the cost of N rounds for each N.
inline constexpr std::array<console::Option, 1> own_options{{
    {.name = "per",
     .kind = console::OptionKind::counts,
     .value_name = "N[,N]...",
     .help = "the cost of N rounds too, for each N (a box of 50: --per=50)"},
}};

// With the whole cost of a round or not, and a column of the cost of N
// rounds for each of `counts` (--per).
console::Table table_of(console::Units units, bool round_costs, std::span<const std::uint32_t> counts);

// A value for each column, in order, then the cost of each count's rounds.
using Row = std::array<float, columns.size() + console::most_counts>;

// The entries (pounds and grains, or kilograms and grams), the results, and
// with `round_costs` the costs and the cost of a round, in the columns'
// order, then the cost of each of `counts` rounds: of the round where its
// costs are given, else of its powder; an arithmetic fault is raised.
Row row_of(const PowderEntries& entries, console::Units units, const RoundCosts* round_costs,
           std::span<const std::uint32_t> counts);

}  // namespace powder_charge
