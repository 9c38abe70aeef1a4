// SPDX-License-Identifier: MIT
// The console record: what the console operations need to know of the
// standard streams, made once by `open_console` and passed to each
// operation. It holds input already read but not yet taken, the terminal's
// door and the lines typed at each prompt; everything else is the
// terminal's own.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

#include "console/input.hpp"
#include "console/line_editor.hpp"
#include "console/output.hpp"
#include "console/terminal.hpp"

namespace console {

// Bytes from the terminal not yet taken as keystrokes: type-ahead stays
// here, in order, for whatever reads next.
struct TypedBytes {
  std::array<char, 4096> bytes;
  std::size_t begin = 0;
  std::size_t end = 0;
};

struct Console {
  std::string_view program_name;  // leads every message on standard error
  Output output;
  bool at_terminal = false;    // standard input is a terminal: keys are keystrokes
  bool dumb_terminal = false;  // TERM=dumb: no cursor addressing
  bool edits_lines = false;    // entries are edited by the program, not the terminal's line mode
  Terminal terminal;
  TypedBytes typed;
  InputBuffer input;  // a script's bytes, or at a terminal the lines typed
  std::vector<PromptHistory> histories;
};

}  // namespace console
