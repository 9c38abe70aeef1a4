// SPDX-License-Identifier: MIT
// The characters a terminal's settings give for editing a line and for
// signals, and the signals a typed key can raise: shared by the terminal
// door, which reads them, and the line editor, which acts on them.
#pragma once

namespace console {

// 0 where the setting has none; the signal keys 0 too where the settings
// have the signal keys off (no ISIG).
struct SpecialKeys {
  char erase = 0;
  char kill = 0;
  char word_erase = 0;
  char interrupt = 0;
  char quit = 0;
  char suspend = 0;
  char end_of_file = 0;
};

// The terminal's interrupt, quit and suspend characters (Ctrl-C, Ctrl-\ and Ctrl-Z unless changed).
enum class TypedSignal { interrupt, quit, suspend };

}  // namespace console
