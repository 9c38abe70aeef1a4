// SPDX-License-Identifier: MIT
#include "powder_charge/answer_loads.hpp"

#include <cstdint>
#include <span>

#include "console/command_line/loads.hpp"
#include "powder_charge/columns.hpp"

namespace powder_charge {

int answer_loads(const console::CommandLine& line) {
  console::LoadStream loads;
  console::open_loads(loads, options, line, columns);
  const bool round = console::costs_shown(loads);
  const std::span<const std::uint32_t> counts(line.counts.data(), line.count_count);
  const Loading loading = loading_of(line);
  console::start_table(loads, table_of(line.units, round, counts, loading));
  const console::Units units = line.units;
  // One row for the run: each load writes its cells over the last one's.
  Row row = plain_row();
  // Without costs, counts or loading a load changes its entries and results alone.
  if (!round && counts.empty() && !loading.rounds && !loading.shelf.any_on_hand()) {
    return console::answer_each_load(loads, [&row, units](const console::LoadStream& taken) {
      write_plain_row(row, console::record_of<entry_recipe>(taken.values, taken.given), units);
      return std::span<const float>(row);
    });
  }
  return console::answer_each_load(loads, [&row, units, round, counts, &loading](const console::LoadStream& taken) {
    const PowderEntries entries = console::record_of<entry_recipe>(taken.values, taken.given);
    // The costs of a round: the load's, else the defaults. One call, inlined here.
    const RoundCosts costs = round ? console::record_of<cost_recipe>(taken.values, taken.given) : RoundCosts{};
    write_row(row, entries, units, round ? &costs : nullptr, counts, loading);
    return std::span<const float>(row);
  });
}

}  // namespace powder_charge
