// SPDX-License-Identifier: MIT
#include "game_weight/answer_loads.hpp"

#include "console/command_line/loads.hpp"
#include "game_weight/columns.hpp"

namespace game_weight {

int answer_loads(const console::CommandLine& line) {
  console::LoadStream loads;
  console::open_loads(loads, options, line, columns);
  console::start_table(loads, table_of(line.units));
  return console::answer_each_load(loads, [&line](const console::LoadStream& taken) {
    return row_of(console::record_of<entry_recipe>(taken.values, taken.given), line.units);
  });
}

}  // namespace game_weight
