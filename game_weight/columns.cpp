// SPDX-License-Identifier: MIT
#include "game_weight/columns.hpp"

#include "console/numbers/units.hpp"

namespace game_weight {
namespace {

using console::Column;
using console::Shown;

constexpr std::array<Column, 5> imperial_columns{{{"weight_gr", Shown::entry},
                                                  {"velocity_fps", Shown::entry},
                                                  {"ogw_varment_lb", Shown::two_decimals},
                                                  {"ogw_large_game_lb", Shown::two_decimals},
                                                  {"energy_ftlbf", Shown::two_decimals}}};
constexpr std::array<Column, 5> metric_columns{{{"weight_g", Shown::entry},
                                                {"velocity_mps", Shown::entry},
                                                {"ogw_varment_kg", Shown::two_decimals},
                                                {"ogw_large_game_kg", Shown::two_decimals},
                                                {"energy_j", Shown::two_decimals}}};

constexpr std::string_view metric_result_block =
    "==========================================================================\n"
    "   Optimum Game weight for a varment bullet is  %.2f kilograms.\n"
    "Optimum Game weight for a large game bullet is  %.2f kilograms.\n"
    "==========================================================================\n"
    " The Kinetic energy for either bullet is %.2f joules.\n";

constexpr console::Table imperial_table{imperial_columns, result_block};
constexpr console::Table metric_table{metric_columns, metric_result_block};

// The columns of both tables that are not entries.
constexpr std::array<std::string_view, 6> results = [] {
  std::array<std::string_view, 6> names{};
  std::size_t count = 0;
  for (const auto* columns : {&imperial_columns, &metric_columns}) {
    for (const Column& column : *columns) {
      if (column.shown != Shown::entry) names[count++] = column.name;
    }
  }
  return names;
}();

}  // namespace

std::span<const std::string_view> result_names() { return results; }

const console::Table& table_of(console::Units units) {
  return units == console::Units::metric ? metric_table : imperial_table;
}

Row row_of(const GameWeightEntries& entries, console::Units units) {
  if (units == console::Units::imperial) {
    const GameWeightResult result = compute_game_weight(entries);
    return {entries.weight, entries.velocity, result.varment, result.large_game, result.energy};
  }
  const GameWeightEntries imperial{console::grams_to_grains(entries.weight), console::metres_to_feet(entries.velocity)};
  const GameWeightResult result = compute_game_weight(imperial);
  return {entries.weight, entries.velocity, console::pounds_to_kilograms(result.varment),
          console::pounds_to_kilograms(result.large_game), console::foot_pounds_to_joules(result.energy)};
}

}  // namespace game_weight
