// SPDX-License-Identifier: MIT
// What powder_charge answers without a conversation: its entries and the
// costs of a round by name, its columns with their units, and its result
// block, in imperial or metric units, with the whole cost of a round or not.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "console/command_line/options.hpp"
#include "console/command_line/table.hpp"
#include "powder_charge/formulas.hpp"

namespace powder_charge {

inline constexpr std::array<console::NumberOption, 3> entry_options{
    {{"powder", false, console::Quantity::powder_weight},
     {"price", false, std::nullopt},
     {"charge", false, console::Quantity::bullet_weight}}};
inline constexpr std::array<std::string_view, 3> entry_names{"powder", "price", "charge"};
inline constexpr std::array<console::NumberOption, 4> cost_options{{{"bullet", false, std::nullopt},
                                                                    {"primer", false, std::nullopt},
                                                                    {"case", false, std::nullopt},
                                                                    {"reloads", true, std::nullopt}}};

// The result block with its two fields, as the conversation writes it.
inline constexpr std::string_view result_block =
    "==========================================================================\n"
    "         The number of bullets you can load is  %.2f.\n"
    "                 The powder cost per bullet is $ %.3f.\n"
    "==========================================================================\n";

// With the whole cost of a round or not.
const console::Table& table_of(console::Units units, bool round_costs);

// The results' column names in both units, which a batch's file may hold and
// which are recomputed.
std::span<const std::string_view> result_names();

using Row = std::array<float, 10>;

// The entries (pounds and grains, or kilograms and grams), the results, and
// with `round_costs` the costs and the cost of a round, in the columns'
// order; an arithmetic fault is raised.
Row row_of(const PowderEntries& entries, console::Units units, const RoundCosts* round_costs);

}  // namespace powder_charge
