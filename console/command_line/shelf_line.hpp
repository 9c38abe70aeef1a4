// SPDX-License-Identifier: MIT
// What the shelf allows, as text below a load's block: "You can load 50
// rounds; the cases run out first." The rounds are the row's column; what
// runs out first is each component whose count is those rounds, the powder
// where the whole bullets it loads are ("the powder runs out first"), named
// together where several are ("the bullets and the primers run out first").
#pragma once

#include <span>

#include "console/command_line/table.hpp"
#include "console/streams/output.hpp"

namespace console {

// The line, with its line end, where the table has a shelf.
void write_shelf_line(Output& output, const Table& table, std::span<const float> row);

}  // namespace console
