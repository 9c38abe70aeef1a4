// SPDX-License-Identifier: MIT
// The terminal as a door on a descriptor: keystroke mode entered and left,
// bytes read, text written to the screen, the window's width, the signals
// held while keystroke mode is on, and a pipe's reader that writes on the
// terminal waited for. It knows nothing of the console record, the input
// buffers or standard output's block.
//
// The sequences written to the terminal, and why: terminal_sequences.hpp.
//
// Keystroke mode: line mode, echo and the signal keys are turned off (so
// Ctrl-C, Ctrl-Z and Ctrl-\ arrive as keys), as are flow control (Ctrl-S and
// Ctrl-Q) and CR-to-LF translation (Enter arrives as CR); output processing
// stays on, so a line end on standard output still returns the carriage.
// The settings are read just before they are changed, and changed without
// discarding type-ahead. Nothing touches the terminal (its settings, or
// bytes written to it) while another process group has it (tcgetpgrp): the
// program waits for the foreground, stopped, before it enters keystroke
// mode, and draws nothing from the background.
// While the mode is on, every signal whose default action ends or stops the
// process is caught: the common ones are held, restore the terminal and take
// their usual course, and one that stops the process comes back to
// keystroke mode when it is continued; those of a fault (SIGSEGV, SIGABRT,
// ...) and the real-time ones restore the terminal in their handler and end
// the process as they would have (a core dump included). SIGKILL and
// SIGSTOP cannot be caught: they leave the terminal as it is.
// SIGWINCH (the window's size changed) and SIGCONT (continued after any
// stop, SIGSTOP included, which nothing can catch) are watched while the
// mode is on, so that the caller can draw its row again.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "console/terminal/special_keys.hpp"

namespace console {

// What the door keeps while keystroke mode is on, known to the door of the
// platform alone (terminal_posix_state.hpp, terminal_windows_state.hpp):
// made with each Terminal, and let go with it.
struct TerminalState;
struct TerminalStateRelease {
  void operator()(TerminalState* state) const;
};
using TerminalStateHeld = std::unique_ptr<TerminalState, TerminalStateRelease>;
TerminalStateHeld new_terminal_state();

struct Terminal {
  int input_fd = -1;             // where keystrokes are read: standard input
  int screen_fd = -1;            // where the screen is written; -1 where it cannot be
  bool dumb = false;             // TERM is "dumb": no cursor addressing, no escape sequences
  bool bracketed_paste = false;  // TERM is set and not "dumb": pastes are bracketed in keystroke mode
  // Entries are best typed in the terminal's own line mode: at a dumb
  // terminal, and at the Windows console, whose line mode has the editing
  // and history its users know (arrows, F7).
  bool own_line_mode = false;
  SpecialKeys keys;  // as the settings gave them when keystroke mode was last entered
  // Keystroke mode was last entered after a wait, stopped, for the
  // foreground (the program was started with &, then brought back with fg):
  // what the caller had on the screen's row should be drawn again.
  bool stopped_for_foreground = false;
  TerminalStateHeld state = new_terminal_state();
};

// Opens the door where `input_fd` is a terminal; false where it is not.
bool open_terminal(Terminal& terminal, int input_fd);

// Keystroke mode on; false where the terminal refuses it (or the program
// cannot have it, being in the background with SIGTTIN ignored).
bool enter_keystroke_mode(Terminal& terminal);

// The settings and signal actions as they were; a signal held meanwhile
// takes its course now.
void leave_keystroke_mode(Terminal& terminal);

enum class TerminalReadStatus { bytes, timed_out, resized, resumed, closed };

struct TerminalBytes {
  TerminalReadStatus status;
  std::size_t count;  // for TerminalReadStatus::bytes
};

// In keystroke mode, waits up to `timeout_ms` (-1: without limit) for bytes
// and reads what has come. `resized`: the window changed its size.
// `resumed`: the process was stopped (by a held signal, or by SIGSTOP) and
// has been continued; keystroke mode is on again, and whatever the caller
// had on the screen's line should be drawn again. `closed`: the terminal
// has hung up or cannot be read.
TerminalBytes read_terminal(Terminal& terminal, char* into, std::size_t room, int timeout_ms);

// For Ctrl-C, Ctrl-\ and Ctrl-Z typed at an entry: restores the terminal and
// sends the signal to the whole process group, as the terminal's own
// character would (so Ctrl-Z stops a whole pipeline and the shell's prompt
// comes back), taking its default course here (ending or stopping). True
// where the process goes on (stopped and continued, or the signal ignored):
// keystroke mode is on again, and the line should be drawn again.
bool take_typed_signal(Terminal& terminal, TypedSignal signal);

// Writes to the terminal itself, not through standard output.
void write_screen(const Terminal& terminal, std::string_view text);

// Blanks the screen and puts the cursor at the top left; on a `dumb`
// terminal scrolls what was there away with line ends.
void clear_terminal(const Terminal& terminal);

// Out of keystroke mode, the next line as the terminal's own line mode gives
// it, in UTF-8: the bytes read, 0 at the end of input, -1 on an error (errno).
long read_terminal_line(Terminal& terminal, char* into, std::size_t room);

// The width of the terminal's window in columns; 80 where it is not known.
int screen_width(const Terminal& terminal);

// Whether `output_fd` is a pipe or a socket: its reader (tee) may write on
// the terminal after the program has, and may show the prompt itself.
bool output_is_a_pipe(int output_fd);

// Where `output_fd` is such a pipe, just written to or not (`wrote`): a
// wait until its reader has taken all of it, then until it has written
// what it read, so that what the program writes on the terminal itself
// lands after it, as it would without the pipe. That second wait asks
// `reader_has_drawn` with `context` (which may ask the terminal where its cursor is) every
// few milliseconds, where it is given, text was written and keystroke mode
// is on; else it is a moment. A second at the most in all: false where the
// second ran out before `reader_has_drawn` said yes. The wait is in
// keystroke mode where `keystroke_mode_allowed` and the program has the
// terminal, so that keys typed meanwhile wait unechoed. No wait on Windows.
using ReaderHasDrawn = bool (*)(void* context);
bool wait_for_pipe_reader(Terminal& terminal, int output_fd, bool wrote, bool keystroke_mode_allowed,
                          ReaderHasDrawn reader_has_drawn, void* context);

// The rows of the window of the terminal that descriptor `fd` writes to,
// without opening the door; 0 where `fd` is not a terminal or the rows are
// not known.
int window_rows(int fd);

// The columns of that window, the same way; 0 where not known.
int window_columns(int fd);

}  // namespace console
