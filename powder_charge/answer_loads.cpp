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
  return console::answer_each_load(loads, [&line, round, counts, &loading](const console::LoadStream& taken) {
    const PowderEntries entries = console::record_of<entry_recipe>(taken.values, taken.given);
    // The costs of a round: the load's, else the defaults. One call, inlined here.
    const RoundCosts costs = round ? console::record_of<cost_recipe>(taken.values, taken.given) : RoundCosts{};
    return row_of(entries, line.units, round ? &costs : nullptr, counts, loading);
  });
}

}  // namespace powder_charge
