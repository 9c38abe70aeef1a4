// SPDX-License-Identifier: MIT
// The console record: what the console operations need to know of the
// standard streams, made once by `open_console` and passed to each
// operation. It holds input already read but not yet taken, standard
// output's block, and at a terminal its side of things (the terminal's
// door, the typed bytes, the lines typed at each prompt), which only the
// console's own code sees.
#pragma once

#include <memory>

#include "console/streams/input.hpp"
#include "console/streams/output.hpp"

namespace console {

// The way entries are read, chosen once from standard input.
enum class EntryReading {
  script,              // a pipe or a file
  terminal_line_mode,  // the terminal's own line mode: TERM=dumb, or the Windows console
  edited_line,         // a line the program edits and echoes itself, in keystroke mode
};

struct TerminalSide;

struct Console {
  Console();
  ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  EntryReading reading = EntryReading::script;
  Output output;
  InputBuffer input;                       // a script's bytes, or at a terminal the lines typed
  std::unique_ptr<TerminalSide> terminal;  // at a terminal only
};

}  // namespace console
