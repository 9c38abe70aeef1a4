#include "console/console.hpp"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/input.hpp"
#include "console/number_entry.hpp"
#include "console/number_format.hpp"
#include "console/output.hpp"
#include "console/terminal.hpp"
#include "console/utf8.hpp"

namespace console {
namespace {

// How much of a refused entry its message shows.
constexpr std::size_t shown_characters = 40;

// How long the bytes of one keystroke (an escape sequence, a UTF-8
// character) may lag behind its first; terminals send them at once.
constexpr int same_key_ms = 100;
constexpr int no_limit = -1;

bool term_is_dumb() {
  const char* term = std::getenv("TERM");
  return term != nullptr && std::strcmp(term, "dumb") == 0;
}

// Everything for standard output goes out before the screen is written.
void to_screen(Console& console, std::string_view text) {
  flush_output(console.output);
  write_screen(console.terminal, text);
}

std::string_view typed_bytes(const TypedBytes& typed) {
  return {typed.bytes.data() + typed.begin, typed.end - typed.begin};
}

// Typed bytes moved to the input buffer, for a terminal read in its own
// line mode, where Enter is a line end.
void hand_typed_bytes_to_input(Console& console) {
  std::string bytes(typed_bytes(console.typed));
  console.typed.begin = console.typed.end = 0;
  for (char& byte : bytes) {
    if (byte == '\r') byte = '\n';
  }
  if (!bytes.empty()) append_bytes(console.input, bytes);
}

// Reads more of a script (or of the terminal in its own line mode) into the
// input buffer, standard output flushed first; a read error is reported and
// then counts as the end of input.
void read_more_input(Console& console) {
  flush_output(console.output);
  if (console.at_terminal) {
    // The terminal's own line mode: a line at a time, through the door,
    // after whatever keystroke reads took of it already.
    if (console.typed.begin < console.typed.end) {
      hand_typed_bytes_to_input(console);
      return;
    }
    std::array<char, 4096> line;
    const long got = read_terminal_line(console.terminal, line.data(), line.size());
    if (got > 0) {
      append_bytes(console.input, std::string_view(line.data(), static_cast<std::size_t>(got)));
      return;
    }
    if (got < 0) console.input.read_error = errno;
    console.input.at_end = true;
  } else {
    read_more(console.input, STDIN_FILENO);
  }
  if (console.input.read_error != 0) {
    report(console.output, std::string("cannot read standard input: ") + std::strerror(console.input.read_error));
    console.input.read_error = 0;
  }
}

// --- Keystrokes at a terminal, from the one buffer of typed bytes.

enum class KeystrokeStatus { key, resumed, closed };

struct NextKeystroke {
  KeystrokeStatus status;
  Keystroke keystroke;
};

// Reads what the terminal has behind the typed bytes, within `timeout_ms`.
TerminalRead read_typed(Console& console, int timeout_ms) {
  TypedBytes& typed = console.typed;
  if (typed.begin > 0) {
    std::memmove(typed.bytes.data(), typed.bytes.data() + typed.begin, typed.end - typed.begin);
    typed.end -= typed.begin;
    typed.begin = 0;
  }
  const TerminalBytes got =
      read_terminal(console.terminal, typed.bytes.data() + typed.end, typed.bytes.size() - typed.end, timeout_ms);
  if (got.status == TerminalRead::bytes) typed.end += got.count;
  return got.status;
}

// The next keystroke, in keystroke mode: exactly its bytes are taken, and
// whatever came behind them stays for the next read.
NextKeystroke next_keystroke(Console& console) {
  TypedBytes& typed = console.typed;
  for (;;) {
    if (typed.begin < typed.end) {
      const DecodedKeystroke decoded = decode_keystroke(typed_bytes(typed), true);
      if (decoded.length > 0) {
        typed.begin += decoded.length;
        return {KeystrokeStatus::key, decoded.keystroke};
      }
      // Cut short: a moment for the rest, then what there is makes the key.
      const TerminalRead status = read_typed(console, same_key_ms);
      if (status == TerminalRead::bytes) continue;
      if (status == TerminalRead::resumed) return {KeystrokeStatus::resumed, {}};
      const DecodedKeystroke whole = decode_keystroke(typed_bytes(typed), false);
      typed.begin += whole.length;
      return {KeystrokeStatus::key, whole.keystroke};
    }
    const TerminalRead status = read_typed(console, no_limit);
    if (status == TerminalRead::resumed) return {KeystrokeStatus::resumed, {}};
    if (status == TerminalRead::closed) return {KeystrokeStatus::closed, {}};
  }
}

// --- Keys.

// The rule of a script: the rest of the last entry's line, else the next
// line; the rest of the line the key came from is dropped.
Key key_from_script(Console& console, bool rest_of_line_counts) {
  KeyTake take{KeyFound::none, {}};
  if (rest_of_line_counts) {
    while ((take = take_key_from_rest_of_line(console.input)).found == KeyFound::needs_more) read_more_input(console);
  }
  if (take.found == KeyFound::none) {
    while ((take = take_key_from_next_line(console.input)).found == KeyFound::needs_more) read_more_input(console);
  }
  if (take.found == KeyFound::key && take.key.text() != "\n") {
    while (!drop_rest_of_line(console.input)) read_more_input(console);
  }
  return take.key;
}

// One keystroke at the terminal; a terminal that refuses keystroke mode
// still gives its next line.
Key keystroke_at_terminal(Console& console) {
  flush_output(console.output);
  if (!enter_keystroke_mode(console.terminal)) return key_from_script(console, false);
  NextKeystroke next{KeystrokeStatus::resumed, {}};
  while (next.status == KeystrokeStatus::resumed) next = next_keystroke(console);
  leave_keystroke_mode(console.terminal);
  if (next.status == KeystrokeStatus::closed) return {};
  return next.keystroke.key;
}

Key read_key(Console& console) {
  if (console.at_terminal) return keystroke_at_terminal(console);
  return key_from_script(console, true);
}

// --- Entries.

PromptHistory& history_of(Console& console, std::string_view prompt) {
  for (PromptHistory& history : console.histories) {
    if (history.prompt == prompt) return history;
  }
  console.histories.push_back(PromptHistory{prompt, {}});
  return console.histories.back();
}

// One line typed at the terminal and edited by the program, appended to the
// input; the end of input where Ctrl-D ends an empty line or the terminal
// goes away.
void edit_line(Console& console, std::string_view prompt) {
  flush_output(console.output);
  if (!enter_keystroke_mode(console.terminal)) {
    read_more_input(console);
    return;
  }
  LineEditor editor;
  editor.prompt = prompt;
  editor.width = screen_width(console.terminal);
  editor.history = &history_of(console, prompt);
  note_prompt_shown(editor);
  std::string screen;
  EditStatus outcome = EditStatus::editing;
  while (outcome == EditStatus::editing) {
    screen.clear();
    const NextKeystroke next = next_keystroke(console);
    if (next.status == KeystrokeStatus::closed) {
      outcome = EditStatus::end_of_input;
      break;
    }
    EditOutcome edit;
    if (next.status == KeystrokeStatus::key) edit = apply_keystroke(editor, next.keystroke, console.terminal.keys);
    outcome = edit.status;
    if (outcome == EditStatus::signal) {
      if (!take_typed_signal(console.terminal, edit.signal)) {
        outcome = EditStatus::end_of_input;
        break;
      }
      outcome = EditStatus::editing;
      redraw_row(editor, screen);
    } else if (next.status == KeystrokeStatus::resumed) {
      // Back from a stop: the prompt and the line as they were.
      redraw_row(editor, screen);
    } else {
      draw_row(editor, screen);
    }
    write_screen(console.terminal, screen);
  }
  if (outcome == EditStatus::entered) {
    write_screen(console.terminal, "\n");
    remember_line(*editor.history, editor.line);
    append_line(console.input, editor.line);
  } else {
    console.input.at_end = true;
  }
  leave_keystroke_mode(console.terminal);
}

void more_entries(Console& console, std::string_view prompt) {
  if (console.edits_lines) {
    edit_line(console, prompt);
  } else {
    read_more_input(console);
  }
}

[[noreturn]] void input_ended(Console& console) {
  write_output(console.output, "\n");
  report(console.output, "input ended before the entries were complete");
  std::exit(1);
}

}  // namespace

void open_console(Console& console, std::string_view program_name) {
  console.program_name = program_name;
  console.at_terminal = open_terminal(console.terminal, STDIN_FILENO);
  console.dumb_terminal = console.at_terminal && term_is_dumb();
  console.edits_lines = console.at_terminal && !console.dumb_terminal && program_edits_lines;
  open_input(console.input);
  open_output(console.output, program_name);
}

void clear_screen(Console& console) {
  if (!console.at_terminal) return;
  flush_output(console.output);
  clear_terminal(console.terminal, console.dumb_terminal);
}

Key wait_key(Console& console) {
  if (!console.at_terminal) return {};
  return read_key(console);
}

Key read_key_echo(Console& console) {
  const Key key = read_key(console);
  const std::string_view typed = key.text();
  const bool enter = typed == "\r" || typed == "\n";
  if (console.at_terminal) {
    if (enter) {
      to_screen(console, "\r");
    } else if (is_printable_character(typed)) {
      to_screen(console, typed);
    }
  } else if (!enter && is_printable_character(typed)) {
    write_output(console.output, typed);
  }
  return key;
}

void write_line(Console& console, std::string_view text) {
  write_output(console.output, text);
  write_output(console.output, "\n");
}

void write_text(Console& console, std::string_view text, std::initializer_list<float> values) {
  // A prompt or a question has no fields to fill: straight to the output.
  if (values.size() == 0) {
    write_output(console.output, text);
    return;
  }
  render_text(text, values, [&console](std::string_view piece) { write_output(console.output, piece); });
}

float read_number(Console& console, std::string_view prompt) {
  for (;;) {
    const NextEntry next = take_entry(console.input);
    if (next.kind == EntryKind::needs_more) {
      more_entries(console, prompt);
      continue;
    }
    if (next.kind == EntryKind::end_of_input) input_ended(console);
    if (next.kind == EntryKind::entry) {
      const NumberEntry entry = parse_number(next.text);
      if (entry.outcome == NumberEntry::Outcome::number) return entry.value;
      if (entry.outcome == NumberEntry::Outcome::overflow) fault_stop(console, FaultKind::overflow);
      report(console.output, "not a number: " + quote_typed_text(next.text, shown_characters) +
                                 " (type digits with an optional decimal point, like 42.5)");
    } else {
      report(console.output, "not a number: " + quote_typed_text(next.text, shown_characters) + " (too long)");
      while (!skip_run(console.input)) read_more_input(console);
    }
    while (!drop_rest_of_line(console.input)) read_more_input(console);
    // At a terminal, Enter has already begun a new line; a transcript needs one.
    if (!console.at_terminal) write_output(console.output, "\n");
    write_text(console, prompt);
  }
}

void close_console(Console& console) { flush_output(console.output); }

void fault_stop(Console& console, FaultKind kind) {
  write_error(console.output,
              "Floating point error: " + std::string(fault_name(kind)) + ".\nAbnormal program termination\n");
  std::_Exit(3);
}

}  // namespace console
