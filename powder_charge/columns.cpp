// SPDX-License-Identifier: MIT
#include "powder_charge/columns.hpp"

#include "console/numbers/units.hpp"

namespace powder_charge {
namespace {

// The cost of a round below the block, its "$" under the one above.
constexpr std::string_view round_cost_block =
    "==========================================================================\n"
    "         The number of bullets you can load is  %.2f.\n"
    "                 The powder cost per bullet is $ %.3f.\n"
    "==========================================================================\n"
    "                         The cost per round is $ %.3f.\n";
// The flag is true here and false in the header's check of result_block, because this text shows
// the cost of a round as well; a mismatch stops the build.
static_assert(console::text_fits_columns(round_cost_block, columns, true));

// The order is an index that table_of computes: plus 1 for metric, plus 2 with the round's costs.
// Metric with round costs is entry 3, so a reordering here would pair units with the wrong text.
constexpr std::array<console::Table, 4> tables{{
    {columns, console::Units::imperial, false, result_block},
    {columns, console::Units::metric, false, result_block},
    {columns, console::Units::imperial, true, round_cost_block},
    {columns, console::Units::metric, true, round_cost_block},
}};

// Where the costs and the cost of a round go in the row.
constexpr std::size_t bullet_column = console::column_named(columns, "bullet");
constexpr std::size_t primer_column = console::column_named(columns, "primer");
constexpr std::size_t case_column = console::column_named(columns, "case");
constexpr std::size_t reloads_column = console::column_named(columns, "reloads");
constexpr std::size_t round_column = console::column_named(columns, "cost_per_round");

// The line of the cost of N rounds puts its value where the block's cost
// line has its "$".
constexpr std::size_t dollar_column = [] {
  // The line begins just after the last line end before the match. Adding the 31 characters of
  // cost_line, less 1, gives the zero-based column of the "$" itself.
  constexpr std::string_view cost_line = "The powder cost per bullet is $";
  const std::size_t at = result_block.find(cost_line);
  return at - (result_block.rfind('\n', at) + 1) + cost_line.size() - 1;
}();

}  // namespace

console::Table table_of(console::Units units, bool round_costs, std::span<const std::uint32_t> counts) {
  console::Table table = tables[(round_costs ? 2U : 0U) + (units == console::Units::metric ? 1U : 0U)];
  table.count_columns = {counts, "cost_per_", "The cost of ", " rounds is ", " round is ", dollar_column};
  return table;
}

Row row_of(const PowderEntries& entries, console::Units units, const RoundCosts* round_costs,
           std::span<const std::uint32_t> counts) {
  // The formulas take pounds and grains, so the weights are converted in a copy; the row below
  // still shows them as entered.
  PowderEntries imperial = entries;
  if (units == console::Units::metric) {
    imperial.powder_weight = console::kilograms_to_pounds(entries.powder_weight);
    imperial.charge_weight = console::grams_to_grains(entries.charge_weight);
  }
  const PowderResult result = compute_powder(imperial);
  // The slots not listed start at 0 and stay so when round_costs is null.
  Row row{entries.powder_weight, entries.powder_cost, entries.charge_weight, result.count, result.cost_per_bullet};
  if (round_costs != nullptr) {
    row[bullet_column] = round_costs->bullet;
    row[primer_column] = round_costs->primer;
    row[case_column] = round_costs->case_cost;
    row[reloads_column] = round_costs->reloads;
    row[round_column] = cost_per_round(result.cost_per_bullet, *round_costs);
  }
  const float each = round_costs != nullptr ? row[round_column] : result.cost_per_bullet;
  // The counts follow the ten fixed columns, so counts[0] goes to row[10]; counts may hold at most
  // most_counts, the room that Row leaves.
  for (std::size_t i = 0; i < counts.size(); ++i) row[columns.size() + i] = cost_of(counts[i], each);
  return row;
}

}  // namespace powder_charge
