// SPDX-License-Identifier: MIT
#include "console/command_line/table.hpp"

namespace console {

ShownResults shown_results(const Table& table, std::span<const float> row) {
  ShownResults results;
  for (std::size_t i = 0; i < table.columns.size(); ++i) {
    const Column& column = table.columns[i];
    // Only the costs' flag is passed, so results of the rounds or the shelf stay out; at() throws
    // on a result beyond most_results.
    if (column.role == Role::result && is_shown(column, table.with_costs)) results.values.at(results.count++) = row[i];
  }
  return results;
}

}  // namespace console
