// SPDX-License-Identifier: MIT
// The terminal door on the Windows console: a console is recognised with
// GetConsoleMode (not _isatty, which is true for NUL); keystrokes are read
// with ReadConsoleInputW with line input, echo and processed input off (so
// Ctrl-C is a key, as on POSIX); the echo and clear_screen write to CONOUT$
// with WriteConsoleW; entries are read in the console's own line mode with
// ReadConsoleW. UTF-16 is converted to UTF-8 both ways. A key without a
// character (arrows, Home, End, Delete, function keys) becomes the VT
// sequence a POSIX terminal sends for it, so that one decoder serves both.
// The screen has no descriptor here: Terminal::screen_fd stays -1.
// The input mode changed for a keystroke is put back on every way out,
// Ctrl-Break and closing the window included (SetConsoleCtrlHandler).
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/terminal/terminal.hpp"
#include "console/terminal/terminal_sequences.hpp"
#include "console/terminal/terminal_windows_state.hpp"
#include "console/text/utf8.hpp"

namespace console {
namespace {

// For the console control handler, which runs on a thread of its own and
// can reach nothing else: the input handle and the mode to put back while
// keystroke mode is on.
HANDLE input_for_handler = nullptr;
DWORD mode_for_handler = 0;
volatile LONG keystroke_mode_for_handler = 0;

BOOL WINAPI put_back_console_mode(DWORD) {
  if (InterlockedCompareExchange(&keystroke_mode_for_handler, 0, 1) == 1) {
    SetConsoleMode(input_for_handler, mode_for_handler);
  }
  return FALSE;  // and then the default: the process ends
}

// The VT sequence of a key without a character; empty for a modifier alone.
std::string_view sequence_of(WORD key) {
  switch (key) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL:
    case VK_LWIN:
    case VK_RWIN: return {};
    case VK_UP: return up_key;
    case VK_DOWN: return down_key;
    case VK_RIGHT: return right_key;
    case VK_LEFT: return left_key;
    case VK_HOME: return home_key;
    case VK_END: return end_key;
    case VK_DELETE: return delete_key;
    default: return other_key;  // any other key without a character
  }
}

std::wstring wide_of(std::string_view text) {
  if (text.empty()) return {};
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

}  // namespace

bool open_terminal(Terminal& terminal, int input_fd) {
  if (input_fd != 0) return false;
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode = 0;
  if (input == nullptr || input == INVALID_HANDLE_VALUE || GetConsoleMode(input, &mode) == 0) return false;
  terminal.input_fd = input_fd;
  terminal.state->input = input;
  const char* term = std::getenv("TERM");
  terminal.dumb = term != nullptr && std::strcmp(term, "dumb") == 0;
  terminal.own_line_mode = true;
  HANDLE screen = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
  terminal.state->screen = screen == INVALID_HANDLE_VALUE ? nullptr : screen;
  input_for_handler = input;
  SetConsoleCtrlHandler(put_back_console_mode, TRUE);
  return true;
}

bool enter_keystroke_mode(Terminal& terminal) {
  TerminalState& state = *terminal.state;
  if (state.keystroke_mode) return true;
  DWORD mode = 0;
  if (GetConsoleMode(state.input, &mode) == 0) return false;
  state.saved_input_mode = mode;
  mode_for_handler = mode;
  const DWORD keystroke = mode & ~static_cast<DWORD>(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_PROCESSED_INPUT);
  InterlockedExchange(&keystroke_mode_for_handler, 1);
  if (SetConsoleMode(state.input, keystroke) == 0) {
    InterlockedExchange(&keystroke_mode_for_handler, 0);
    return false;
  }
  state.keystroke_mode = true;
  return true;
}

void leave_keystroke_mode(Terminal& terminal) {
  TerminalState& state = *terminal.state;
  if (!state.keystroke_mode) return;
  SetConsoleMode(state.input, state.saved_input_mode);
  InterlockedExchange(&keystroke_mode_for_handler, 0);
  state.keystroke_mode = false;
}

TerminalBytes read_terminal(Terminal& terminal, char* into, std::size_t room, int timeout_ms) {
  TerminalState& state = *terminal.state;
  for (;;) {
    const DWORD waited = WaitForSingleObject(state.input, timeout_ms < 0 ? INFINITE : static_cast<DWORD>(timeout_ms));
    if (waited == WAIT_TIMEOUT) return {TerminalReadStatus::timed_out, 0};
    if (waited != WAIT_OBJECT_0) return {TerminalReadStatus::closed, 0};
    // One record at a time: what is typed behind a keystroke stays in the
    // console's own buffer, where its line mode finds it for the next entry.
    INPUT_RECORD records[1];
    DWORD count = 0;
    if (ReadConsoleInputW(state.input, records, 1, &count) == 0) return {TerminalReadStatus::closed, 0};
    std::string bytes;
    for (DWORD i = 0; i < count; ++i) {
      if (records[i].EventType != KEY_EVENT || !records[i].Event.KeyEvent.bKeyDown) continue;
      const KEY_EVENT_RECORD& key = records[i].Event.KeyEvent;
      for (WORD repeat = 0; repeat < (key.wRepeatCount > 0 ? key.wRepeatCount : 1); ++repeat) {
        if (key.uChar.UnicodeChar != 0) {
          append_utf16(bytes, static_cast<char16_t>(key.uChar.UnicodeChar), state.high_surrogate);
        } else {
          bytes += sequence_of(key.wVirtualKeyCode);
        }
      }
    }
    if (bytes.empty()) continue;  // key-ups, modifiers alone, other events
    // A repeated key beyond the room is dropped: held down that long, it is not type-ahead.
    const std::size_t kept = bytes.size() < room ? bytes.size() : room;
    bytes.copy(into, kept);
    return {TerminalReadStatus::bytes, kept};
  }
}

bool take_typed_signal(Terminal&, TypedSignal) { return true; }

void write_screen(const Terminal& terminal, std::string_view text) {
  if (terminal.state->screen == nullptr) return;
  const std::wstring wide = wide_of(text);
  DWORD written = 0;
  WriteConsoleW(terminal.state->screen, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
}

void clear_terminal(const Terminal& terminal) {
  HANDLE screen = terminal.state->screen;
  if (screen == nullptr) return;
  if (terminal.dumb) {
    write_screen(terminal, "\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n");
    return;
  }
  // Virtual-terminal sequences where the console takes them, the mode put
  // back at once; else the console's own functions.
  DWORD mode = 0;
  if (GetConsoleMode(screen, &mode) != 0 &&
      SetConsoleMode(screen, mode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0) {
    write_screen(terminal, home_and_erase_display);
    SetConsoleMode(screen, mode);
    return;
  }
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (GetConsoleScreenBufferInfo(screen, &info) == 0) return;
  const DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
  DWORD done = 0;
  const COORD home{0, 0};
  FillConsoleOutputCharacterW(screen, L' ', cells, home, &done);
  FillConsoleOutputAttribute(screen, info.wAttributes, cells, home, &done);
  SetConsoleCursorPosition(screen, home);
}

long read_terminal_line(Terminal& terminal, char* into, std::size_t room) {
  wchar_t wide[1024];
  DWORD count = 0;
  if (ReadConsoleW(terminal.state->input, wide, 1024, &count, nullptr) == 0) {
    errno = EIO;
    return -1;
  }
  // Ctrl-Z at the start of a line is the end of input, as the console's
  // own programs take it.
  if (count == 0 || wide[0] == 0x1A) return 0;
  std::string bytes;
  for (DWORD i = 0; i < count; ++i) append_utf16(bytes, static_cast<char16_t>(wide[i]), terminal.state->high_surrogate);
  // Standard input's text mode would make CR LF a line end: so does this.
  std::string lines;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    lines += bytes[i];
  }
  const std::size_t kept = lines.size() < room ? lines.size() : room;
  lines.copy(into, kept);
  return static_cast<long>(kept);
}

int screen_width(const Terminal& terminal) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (terminal.state->screen != nullptr && GetConsoleScreenBufferInfo(terminal.state->screen, &info) != 0) {
    return info.srWindow.Right - info.srWindow.Left + 1;
  }
  return 80;
}

int window_rows(int fd) {
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (handle == INVALID_HANDLE_VALUE || GetConsoleScreenBufferInfo(handle, &info) == 0) return 0;
  return info.srWindow.Bottom - info.srWindow.Top + 1;
}

int window_columns(int fd) {
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (handle == INVALID_HANDLE_VALUE || GetConsoleScreenBufferInfo(handle, &info) == 0) return 0;
  return info.srWindow.Right - info.srWindow.Left + 1;
}

void TerminalStateRelease::operator()(TerminalState* state) const { delete state; }

TerminalStateHeld new_terminal_state() { return TerminalStateHeld(new TerminalState{}); }

bool output_is_a_pipe(int output_fd) {
  struct stat status {};
  if (::fstat(output_fd, &status) != 0) return false;
  return S_ISFIFO(status.st_mode);
}

// A pipe's reader is not waited for here.
bool wait_for_pipe_reader(Terminal&, int, bool, bool, ReaderHasDrawn, void*) { return true; }

}  // namespace console
