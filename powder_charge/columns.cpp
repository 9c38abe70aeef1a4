// SPDX-License-Identifier: MIT
#include "powder_charge/columns.hpp"

#include "console/numbers/units.hpp"

namespace powder_charge {
namespace {

using console::Column;
using console::Shown;

constexpr std::array<Column, 10> imperial_columns{{{"powder_lb", Shown::entry},
                                                   {"price", Shown::entry},
                                                   {"charge_gr", Shown::entry},
                                                   {"bullets", Shown::two_decimals},
                                                   {"cost_per_bullet", Shown::three_decimals},
                                                   {"bullet", Shown::entry},
                                                   {"primer", Shown::entry},
                                                   {"case", Shown::entry},
                                                   {"reloads", Shown::entry},
                                                   {"cost_per_round", Shown::three_decimals}}};
constexpr std::array<Column, 10> metric_columns{{{"powder_kg", Shown::entry},
                                                 {"price", Shown::entry},
                                                 {"charge_g", Shown::entry},
                                                 {"bullets", Shown::two_decimals},
                                                 {"cost_per_bullet", Shown::three_decimals},
                                                 {"bullet", Shown::entry},
                                                 {"primer", Shown::entry},
                                                 {"case", Shown::entry},
                                                 {"reloads", Shown::entry},
                                                 {"cost_per_round", Shown::three_decimals}}};

// The cost of a round below the block, its "$" under the one above.
constexpr std::string_view round_cost_block =
    "==========================================================================\n"
    "         The number of bullets you can load is  %.2f.\n"
    "                 The powder cost per bullet is $ %.3f.\n"
    "==========================================================================\n"
    "                         The cost per round is $ %.3f.\n";

constexpr std::size_t result_columns = 5;

// The line of the cost of N rounds puts its value where the block's cost
// line has its "$".
constexpr std::size_t dollar_column = [] {
  constexpr std::string_view cost_line = "The powder cost per bullet is $";
  const std::size_t at = result_block.find(cost_line);
  return at - (result_block.rfind('\n', at) + 1) + cost_line.size() - 1;
}();

}  // namespace

console::Table table_of(console::Units units, bool round_costs, std::span<const std::uint32_t> counts) {
  const std::span<const Column> all = units == console::Units::metric ? metric_columns : imperial_columns;
  console::Table table{round_costs ? all : all.first(result_columns),
                       round_costs ? round_cost_block : result_block,
                       {counts, "cost_per_", "The cost of ", " rounds is ", " round is ", dollar_column}};
  return table;
}

std::size_t row_size(bool round_costs, std::size_t count_count) {
  return (round_costs ? imperial_columns.size() : result_columns) + count_count;
}

Row row_of(const PowderEntries& entries, console::Units units, const RoundCosts* round_costs,
           std::span<const std::uint32_t> counts) {
  PowderEntries imperial = entries;
  if (units == console::Units::metric) {
    imperial.powder_weight = console::kilograms_to_pounds(entries.powder_weight);
    imperial.charge_weight = console::grams_to_grains(entries.charge_weight);
  }
  const PowderResult result = compute_powder(imperial);
  Row row{entries.powder_weight, entries.powder_cost, entries.charge_weight, result.count, result.cost_per_bullet};
  if (round_costs != nullptr) {
    row[5] = round_costs->bullet;
    row[6] = round_costs->primer;
    row[7] = round_costs->case_cost;
    row[8] = round_costs->reloads;
    row[9] = cost_per_round(result.cost_per_bullet, *round_costs);
  }
  // N rounds from the unrounded cost of one: of the round where its costs
  // are given, else of its powder.
  const float each = round_costs != nullptr ? row[9] : result.cost_per_bullet;
  const std::size_t first = row_size(round_costs != nullptr, 0);
  for (std::size_t i = 0; i < counts.size(); ++i) row[first + i] = cost_of(counts[i], each);
  return row;
}

}  // namespace powder_charge
