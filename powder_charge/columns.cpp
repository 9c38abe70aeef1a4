// SPDX-License-Identifier: MIT
#include "powder_charge/columns.hpp"

#include <algorithm>
#include <cmath>

#include "console/numbers/arithmetic.hpp"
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
// The true stands for a run with round costs, the only case in which table_of picks this block. A
// field added here without its column, or the reverse, stops the build.
static_assert(console::text_fits_columns(round_cost_block, columns, true));

// A load's entries, costs and results; the cost of a round 0 where no cost is given.
struct Values {
  // In the units of the row; values_of converts a copy for the arithmetic.
  PowderEntries entries{};
  RoundCosts costs{};
  PowderResult result{};
  float round_cost = 0.0F;
  // This and the members below keep their 0 unless write_row finds that the run asks for them, so
  // a cell that does not apply holds 0 and not a figure left from an earlier load.
  float rounds = 0.0F;
  float powder_used = 0.0F;
  float rounds_cost = 0.0F;
  float can_load = 0.0F;
};

// Each column's value, by the column's name.
constexpr auto row_recipe = console::row_recipe<Values, 14>(
    columns, {{
                 {.column = "powder_lb", .value = [](const Values& v) { return v.entries.powder_weight; }},
                 {.column = "price", .value = [](const Values& v) { return v.entries.powder_cost; }},
                 {.column = "charge_gr", .value = [](const Values& v) { return v.entries.charge_weight; }},
                 {.column = "bullets", .value = [](const Values& v) { return v.result.count; }},
                 {.column = "cost_per_bullet", .value = [](const Values& v) { return v.result.cost_per_bullet; }},
                 {.column = "bullet", .value = [](const Values& v) { return v.costs.bullet; }},
                 {.column = "primer", .value = [](const Values& v) { return v.costs.primer; }},
                 {.column = "case", .value = [](const Values& v) { return v.costs.case_cost; }},
                 {.column = "reloads", .value = [](const Values& v) { return v.costs.reloads; }},
                 {.column = "cost_per_round", .value = [](const Values& v) { return v.round_cost; }},
                 {.column = "rounds", .value = [](const Values& v) { return v.rounds; }},
                 {.column = "powder_used_gr", .value = [](const Values& v) { return v.powder_used; }},
                 {.column = "rounds_cost", .value = [](const Values& v) { return v.rounds_cost; }},
                 {.column = "can_load", .value = [](const Values& v) { return v.can_load; }},
             }});

// The rounds the shelf allows: the whole bullets the powder loads (none
// below 0), or fewer where a component on hand runs out first.
float rounds_on_hand(float bullets, const console::Shelf& shelf) {
  // Rounded down before any comparison, as part of a charge loads no round: 155.56 bullets allow
  // 155 rounds. A negative count becomes 0.
  float rounds = std::max(std::floor(bullets), 0.0F);
  for (const console::OnHand& component : shelf.on_hand) {
    // A component whose count was not given sets no bound, while a given count of 0 does and
    // brings the rounds to 0. With 155 rounds of powder, 100 primers and no other count, the
    // answer is 100.
    if (component.count) rounds = std::min(rounds, static_cast<float>(*component.count));
  }
  return rounds;
}

// The columns a ladder test's totals add up.
constexpr console::RoundTotals round_totals{.rounds_column = console::column_named(columns, "rounds"),
                                            .powder_column = console::column_named(columns, "powder_used_gr"),
                                            .cost_column = console::column_named(columns, "rounds_cost")};

// The line of the cost of N rounds puts its value where the block's cost
// line has its "$".
constexpr std::size_t dollar_column = [] {
  constexpr std::string_view cost_line = "The powder cost per bullet is $";
  // The phrase is searched for in result_block, so its wording there and here must change
  // together.
  const std::size_t at = result_block.find(cost_line);
  // The distance from the start of the line to the phrase, plus the place of the phrase's last
  // character. On a line indented by 17 spaces the phrase is 31 characters long, so the "$" is at
  // 17 + 31 - 1 = 47, counted from 0. Were there no line end before it, rfind's npos plus 1 would
  // wrap to 0, the start of the text.
  return at - (result_block.rfind('\n', at) + 1) + cost_line.size() - 1;
}();

// The entries and the results, with no costs and no loading.
[[gnu::always_inline]] inline Values values_of(const PowderEntries& entries, console::Units units) {
  // Only the two weights are converted in this copy; the price goes in as given. The count and the
  // cost per bullet hold no unit of weight, so they come back without a conversion: 3 grams go in
  // as about 46.30 grains, and the results are used as they are.
  PowderEntries imperial = entries;
  if (units == console::Units::metric) {
    imperial.powder_weight = console::kilograms_to_pounds(entries.powder_weight);
    imperial.charge_weight = console::grams_to_grains(entries.charge_weight);
  }
  return {.entries = entries, .result = compute_powder(imperial)};
}

// The columns a plain load (no costs, no counts, no loading) changes: those
// its table shows. row_of gives the others Values' defaults.
constexpr auto plain_places = [] {
  constexpr auto shown = [](const console::Column& column) { return console::is_shown(column, false); };
  // The same test sizes the array and fills it, so count ends equal to the size and no place is
  // left at a stray 0, which would name the first column.
  std::array<std::size_t, std::count_if(columns.begin(), columns.end(), shown)> places{};
  std::size_t count = 0;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (shown(columns[i])) places[count++] = i;
  }
  return places;
}();

}  // namespace

Loading loading_of(const console::CommandLine& line) {
  // Both columns are looked up by name at compile time, so reordering the columns needs no change
  // here.
  constexpr std::size_t rounds_column = console::column_named(columns, "can_load");
  constexpr std::size_t powder_column = console::column_named(columns, "bullets");
  const auto whole = [&line](console::WholeNumber number) {
    // The enumerator's value is the index into the line's whole numbers.
    return line.whole_numbers[static_cast<std::size_t>(number)];
  };
  return {whole(console::WholeNumber::rounds),
          {.rounds_column = rounds_column,
           .powder_column = powder_column,
           .on_hand = {{{"bullets", whole(console::WholeNumber::bullets_on_hand)},
                        {"primers", whole(console::WholeNumber::primers_on_hand)},
                        {"cases", whole(console::WholeNumber::cases_on_hand)}}}}};
}

[[gnu::noinline]] console::Table table_of(console::Units units, bool round_costs, std::span<const std::uint32_t> counts,
                                          const Loading& loading) {
  // The block and the flag both follow round_costs, so the text shown matches the columns shown.
  console::Table table{columns, units, round_costs, round_costs ? round_cost_block : result_block};
  table.count_columns = {counts, "cost_per_", "The cost of ", " rounds is ", " round is ", dollar_column};
  if (loading.rounds) table.totals = &round_totals;
  // The table keeps a pointer into the caller's loading, and its count columns a view of the
  // caller's counts, so both must outlive the table. answer_loads holds them as locals until its
  // last load is answered.
  if (loading.shelf.any_on_hand()) table.shelf = &loading.shelf;
  return table;
}

Row row_of(const PowderEntries& entries, console::Units units, const RoundCosts* round_costs,
           std::span<const std::uint32_t> counts, const Loading& loading) {
  // Zeroed because write_row fills only as many count cells as there are counts; the cells beyond
  // them stay 0.
  Row row{};
  write_row(row, entries, units, round_costs, counts, loading);
  return row;
}

void write_row(Row& row, const PowderEntries& entries, console::Units units, const RoundCosts* round_costs,
               std::span<const std::uint32_t> counts, const Loading& loading) {
  Values values = values_of(entries, units);
  // A null pointer means that the run shows no round costs; the costs and the cost of a round then
  // keep their defaults. The cost of a round has to be found first, since the totals and the count
  // cells below are worked out from it.
  if (round_costs != nullptr) {
    values.costs = *round_costs;
    values.round_cost = cost_per_round(values.result.cost_per_bullet, *round_costs);
  }
  if (loading.rounds) {
    values.rounds = static_cast<float>(*loading.rounds);
    // Takes the charge as entered, not the converted copy, so the powder used is in the row's
    // units.
    values.powder_used = powder_of(*loading.rounds, entries.charge_weight);
    if (round_costs != nullptr) values.rounds_cost = cost_of(*loading.rounds, values.round_cost);
  }
  // Uses the count before any rounding; rounds_on_hand rounds it down itself.
  if (loading.shelf.any_on_hand()) values.can_load = rounds_on_hand(values.result.count, loading.shelf);
  console::fill_row<row_recipe>(values, row);
  // With costs the count columns price whole rounds, without them the powder alone.
  const float each = round_costs != nullptr ? values.round_cost : values.result.cost_per_bullet;
  // The count cells follow the declared columns in the order of counts: for counts of 20 and 50,
  // the first cell past the columns holds the cost of 20 and the next the cost of 50. The caller
  // must pass no more counts than Row has cells there.
  for (std::size_t i = 0; i < counts.size(); ++i) row[columns.size() + i] = cost_of(counts[i], each);
}

// The starting row for write_plain_row: each cell the recipe names gets its default once, before
// the first load.
Row plain_row() {
  Row row{};
  console::fill_row<row_recipe>(Values{}, row);
  return row;
}

void write_plain_row(Row& row, const PowderEntries& entries, console::Units units) {
  // Writes the cells at plain_places alone, so the row must come from plain_row and the run must
  // have no costs, counts or loading; otherwise the remaining cells would show defaults or old
  // figures.
  console::fill_cells<row_recipe, plain_places>(values_of(entries, units), row);
}

std::array<float, text_places.size()> text_results(const PowderEntries& entries, console::Units units) {
  // Works from values with no costs and no loading, so a cost of a round read here would be 0.
  return console::values_at<row_recipe, text_places>(values_of(entries, units));
}

}  // namespace powder_charge
