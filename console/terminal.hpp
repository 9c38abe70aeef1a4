// The terminal: keystrokes, the screen and the echo.
//
// Sequences written to the terminal, and why:
//   ESC [ H    cursor to the top left (home), then
//   ESC [ 2 J  erase the whole display: together, clear_screen.
//   CR         the echo of Enter: back to the start of the line.
// On a terminal whose TERM is "dumb" neither cursor addressing nor erasing
// exists; clear_screen writes 25 line ends instead, which scroll what was
// there off its 25 rows.
//
// Sequences read from the terminal, each taken whole as one keystroke
// without a character, so that nothing of them is left to be read later:
//   ESC [ parameters intermediates final   (CSI: arrows, function keys, ...)
//   ESC O x                                (SS3: arrows and F1-F4 on some terminals)
//   ESC x                                  (Alt with a key)
// A lone ESC, with nothing after it within a moment, is the Escape key.
//
// Keystroke mode: line mode, echo and the signal keys are turned off (so
// Ctrl-C, Ctrl-Z and Ctrl-\ arrive as keys), as are flow control (Ctrl-S
// and Ctrl-Q) and CR-to-LF translation (Enter arrives as CR). The terminal
// is in this mode only while one keystroke is read: `enter_keystroke_mode`
// and `leave_keystroke_mode` are the one pair that change and restore it.
// SIGTERM, SIGHUP, SIGQUIT or SIGINT arriving meanwhile is held back until
// the settings are restored, then takes its usual course. The settings are
// changed without discarding type-ahead.
#pragma once

#include <signal.h>
#include <termios.h>

#include <string_view>

#include "console/key.hpp"
#include "console/record.hpp"

namespace console {

struct KeystrokeMode {
  termios saved_settings;
  sigset_t saved_signal_mask;
  int signal_fd;  // reports the signals held back while the mode is on
};

// Keystroke mode on the terminal at `fd`; false where it is not a terminal
// whose settings can be changed.
bool enter_keystroke_mode(int fd, KeystrokeMode& mode);

// Restores the settings and signal mask saved by `enter_keystroke_mode`; a
// signal held back meanwhile is delivered now.
void leave_keystroke_mode(int fd, KeystrokeMode& mode);

// Waits for one keystroke at the terminal on standard input. A byte read
// past it (a character cut short) is put back into the console's input.
Key read_keystroke(Console& console);

// Writes to the terminal itself, not through standard output.
void write_to_screen(const Console& console, std::string_view text);

// The fd the echo and clear_screen write to: standard input where it is
// open for writing, else the same terminal opened again; -1 where neither.
int open_screen(int input_fd);

}  // namespace console
