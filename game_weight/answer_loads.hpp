// SPDX-License-Identifier: MIT
// The load of the command line, or a batch of them: a row each, no
// conversation; the program's main and the web page's both call it.
#pragma once

#include "console/command_line/options.hpp"

namespace game_weight {

// Every load of `line` written as a row in its format; the exit status (loads.hpp).
int answer_loads(const console::CommandLine& line);

}  // namespace game_weight
