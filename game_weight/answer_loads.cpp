// SPDX-License-Identifier: MIT
#include "game_weight/answer_loads.hpp"

#include <span>

#include "console/command_line/loads.hpp"
#include "game_weight/columns.hpp"

namespace game_weight {

int answer_loads(const console::CommandLine& line) {
  console::LoadStream loads;
  console::open_loads(loads, options, line, columns);
  console::start_table(loads, table_of(line.units));
  // One row for the run: each load writes its cells over the last one's.
  Row row{};
  const console::Units units = line.units;
  return console::answer_each_load(loads, [&row, units](const console::LoadStream& taken) {
    write_row(row, console::record_of<entry_recipe>(taken.values, taken.given), units);
    return std::span<const float>(row);
  });
}

}  // namespace game_weight
