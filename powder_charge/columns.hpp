// SPDX-License-Identifier: MIT
// What powder_charge answers without a conversation: its entries and the
// costs of a round by name, its columns with their units, and its result
// block, in imperial or metric units, with the whole cost of a round or not.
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

inline constexpr std::array<console::NumberOption, 3> entry_options{{{"powder"}, {"price"}, {"charge"}}};
inline constexpr std::array<std::string_view, 3> entry_names{"powder", "price", "charge"};
inline constexpr std::array<console::NumberOption, 4> cost_options{
    {{"bullet"}, {"primer"}, {"case"}, {"reloads", true}}};

// The result block with its two fields, as the conversation writes it.
inline constexpr std::string_view result_block =
    "==========================================================================\n"
    "         The number of bullets you can load is  %.2f.\n"
    "                 The powder cost per bullet is $ %.3f.\n"
    "==========================================================================\n";

inline constexpr std::string_view counts_option = "per";

// With the whole cost of a round or not, and a column of the cost of N
// rounds for each of `counts` (--per).
console::Table table_of(console::Units units, bool round_costs, std::span<const std::uint32_t> counts);

using Row = std::array<float, 10 + console::most_counts>;

// The entries (pounds and grains, or kilograms and grams), the results,
// with `round_costs` the costs and the cost of a round, in the columns'
// order, then the cost of each of `counts` rounds; an arithmetic fault is
// raised. The row's values end after the last count's.
Row row_of(const PowderEntries& entries, console::Units units, const RoundCosts* round_costs,
           std::span<const std::uint32_t> counts);

// The values of a row: its columns' and its counts'.
std::size_t row_size(bool round_costs, std::size_t count_count);

}  // namespace powder_charge
