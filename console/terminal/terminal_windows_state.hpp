// SPDX-License-Identifier: MIT
// What the Windows console door keeps.
#pragma once

namespace console {

struct TerminalState {
  void* input = nullptr;   // the console input handle (standard input)
  void* screen = nullptr;  // CONOUT$, the console's screen buffer
  unsigned long saved_input_mode = 0;
  bool keystroke_mode = false;
  char16_t high_surrogate = 0;  // the first half of a character typed as a pair
};

}  // namespace console
