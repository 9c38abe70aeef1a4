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

constexpr std::array<console::Table, 4> tables{{
    {std::span<const Column>(imperial_columns.data(), result_columns), result_block},
    {std::span<const Column>(metric_columns.data(), result_columns), result_block},
    {imperial_columns, round_cost_block},
    {metric_columns, round_cost_block},
}};

// The columns that are not entries, the same names in both units.
constexpr std::array<std::string_view, 3> results = [] {
  std::array<std::string_view, 3> names{};
  std::size_t count = 0;
  for (const Column& column : imperial_columns) {
    if (column.shown != Shown::entry) names[count++] = column.name;
  }
  return names;
}();

}  // namespace

std::span<const std::string_view> result_names() { return results; }

const console::Table& table_of(console::Units units, bool round_costs) {
  return tables[(round_costs ? 2U : 0U) + (units == console::Units::metric ? 1U : 0U)];
}

Row row_of(const PowderEntries& entries, console::Units units, const RoundCosts* round_costs) {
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
  return row;
}

}  // namespace powder_charge
