// SPDX-License-Identifier: MIT
#include "game_weight/columns.hpp"

#include "console/numbers/units.hpp"

namespace game_weight {
namespace {

// Both tables are constants that last for the whole run, so table_of can hand out references to
// them. Each pairs its units with the result block worded in those units.
constexpr console::Table imperial_table{columns, console::Units::imperial, false, result_block};
constexpr console::Table metric_table{columns, console::Units::metric, false, metric_result_block};

// A load's entries and results, both in the row's units.
struct Values {
  // Kept as given, never converted, so that the row repeats the figures of the load.
  GameWeightEntries entries{};
  GameWeightResult result{};
};

// Each column's value, by the column's name.
constexpr auto row_recipe = console::row_recipe<Values, 5>(
    columns, {{
                 {.column = "weight_gr", .value = [](const Values& v) { return v.entries.weight; }},
                 {.column = "velocity_fps", .value = [](const Values& v) { return v.entries.velocity; }},
                 {.column = "ogw_varment_lb", .value = [](const Values& v) { return v.result.varment; }},
                 {.column = "ogw_large_game_lb", .value = [](const Values& v) { return v.result.large_game; }},
                 {.column = "energy_ftlbf", .value = [](const Values& v) { return v.result.energy; }},
             }});

// The results in metric units.
GameWeightResult metric_of(const GameWeightResult& result) {
  return {.varment = console::pounds_to_kilograms(result.varment),
          .large_game = console::pounds_to_kilograms(result.large_game),
          .energy = console::foot_pounds_to_joules(result.energy)};
}

// The entries and the results in the units' columns.
[[gnu::always_inline]] inline Values values_of(const GameWeightEntries& entries, console::Units units) {
  // The result stays zero until one of the branches below fills it.
  Values values{entries, {}};
  if (units == console::Units::imperial) {
    // For 150 grains at 3000 feet per second this gives about 303.75 and 911.25 pounds and 2999.13
    // foot-pounds.
    values.result = compute_game_weight(entries);
  } else {
    // The formulas take grains and feet per second alone, so a converted copy goes in: 10 grams
    // become about 154.32 grains. Passing the metric figures straight on would give wrong weights
    // without any fault.
    const GameWeightEntries imperial{.weight = console::grams_to_grains(entries.weight),
                                     .velocity = console::metres_to_feet(entries.velocity)};
    values.result = metric_of(compute_game_weight(imperial));
  }
  return values;
}

}  // namespace

const console::Table& table_of(console::Units units) {
  return units == console::Units::metric ? metric_table : imperial_table;
}

Row row_of(const GameWeightEntries& entries, console::Units units) {
  // Zeroed first, because row_recipe names five of the six columns and write_row leaves the
  // verdict's cell as it finds it.
  Row row{};
  write_row(row, entries, units);
  return row;
}

void write_row(Row& row, const GameWeightEntries& entries, console::Units units) {
  console::fill_row<row_recipe>(values_of(entries, units), row);
}

std::array<float, text_places.size()> text_results(const GameWeightEntries& entries, console::Units units) {
  return console::values_at<row_recipe, text_places>(values_of(entries, units));
}

}  // namespace game_weight
