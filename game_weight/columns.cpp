// SPDX-License-Identifier: MIT
#include "game_weight/columns.hpp"

#include "console/numbers/units.hpp"

namespace game_weight {
namespace {

// Gives the output table for a unit system and computes the row of values that goes under it. The
// formulas work in imperial units alone, so a metric row is converted before and after them. Both
// functions need the same units, or values land under the wrong column names.
constexpr std::string_view metric_result_block =
    "==========================================================================\n"
    "   Optimum Game weight for a varment bullet is  %.2f kilograms.\n"
    "Optimum Game weight for a large game bullet is  %.2f kilograms.\n"
    "==========================================================================\n"
    " The Kinetic energy for either bullet is %.2f joules.\n";
static_assert(console::text_fits_columns(metric_result_block, columns, false));

constexpr console::Table imperial_table{columns, console::Units::imperial, false, result_block};
constexpr console::Table metric_table{columns, console::Units::metric, false, metric_result_block};

}  // namespace

// The reference is to a constant of static storage, so it may be kept.
const console::Table& table_of(console::Units units) {
  return units == console::Units::metric ? metric_table : imperial_table;
}

Row row_of(const GameWeightEntries& entries, console::Units units) {
  if (units == console::Units::imperial) {
    const GameWeightResult result = compute_game_weight(entries);
    return {entries.weight, entries.velocity, result.varment, result.large_game, result.energy};
  }
  // For example, 10 g at 800 m/s goes in as about 154.3 grains at 2624.7 ft/s.
  const GameWeightEntries imperial{console::grams_to_grains(entries.weight), console::metres_to_feet(entries.velocity)};
  const GameWeightResult result = compute_game_weight(imperial);
  // The entries are returned as given, not converted back, so rounding cannot alter them.
  return {entries.weight, entries.velocity, console::pounds_to_kilograms(result.varment),
          console::pounds_to_kilograms(result.large_game), console::foot_pounds_to_joules(result.energy)};
}

}  // namespace game_weight
