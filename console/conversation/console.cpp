// SPDX-License-Identifier: MIT
#include "console/conversation/console.hpp"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/numbers/number_entry.hpp"
#include "console/numbers/number_format.hpp"
#include "console/streams/fault_stop.hpp"
#include "console/streams/input.hpp"
#include "console/streams/out_of_memory.hpp"
#include "console/streams/output.hpp"
#include "console/terminal/edit_session.hpp"
#include "console/terminal/keystrokes.hpp"
#include "console/terminal/terminal.hpp"
#include "console/terminal/terminal_sequences.hpp"
#include "console/text/display_width.hpp"
#include "console/text/joined.hpp"
#include "console/text/utf8.hpp"

namespace console {

// Everything the console keeps at a terminal.
struct TerminalSide {
  Terminal terminal;
  TypedBytes typed;
  PromptHistories histories;
  ClusterWidths cluster_widths;        // the columns the terminal was seen to draw clusters in
  bool prompt_shown_by_output = true;  // standard output is the terminal, or a pipe whose reader shows it
  bool output_is_a_pipe = false;       // its reader (tee) writes on the terminal after the program has
  bool row_drawn_here = false;         // a key's wait drew the written row on the terminal: its line end is due
  bool reader_asked = false;           // whether a pipe's reader shows standard output was found out
  bool cleared = false;                // the screen was cleared: its cursor went to the top left
  bool written_since_clear = false;    // and standard output wrote text since
  bool last_line_pasted = false;       // the last line handed over ended with a pasted Enter
  // A pipe's reader was seen to draw what it read just as written (tee, a
  // slow filter), so that the cursor tells when it has: false once it was
  // not seen to within the wait's bound (grep, sed, or a reader that shows nothing).
  bool reader_draws_as_written = true;
  // The text standard output wrote since the screen was cleared, while the
  // cursor's row is known from it alone: no entry has been typed since.
  std::string since_clear;
  bool since_clear_known = false;
  std::string row;        // what standard output wrote on the screen's row so far
  std::string last_line;  // the line before it, for a row still empty
};

Console::Console() = default;
Console::~Console() = default;

namespace {

// The display columns that a refusal's quoted text may take, so that the
// whole line fits 80 columns whatever was typed: `frame` is the message
// with the text quoted empty, and "..." may follow the quote.
std::size_t room_for_quoted(const Console& console, std::string_view frame) {
  constexpr std::size_t line_columns = 80;
  constexpr std::size_t cut_mark = 3;
  const std::size_t taken =
      text_columns(console.output.program_name) + text_columns(": ") + text_columns(frame) + cut_mark;
  return taken < line_columns ? line_columns - taken : 1;
}

// Where the cursor stands once the terminal has drawn `row` from the
// row's start, in a window `width` columns wide: a row that fills the
// window leaves it on the last column, until the next character.
std::size_t column_after(std::string_view row, std::size_t width) {
  const std::size_t columns = text_columns(row);
  if (columns == 0) return 1;
  return columns % width == 0 ? width : columns % width + 1;
}

// The rows that `text` takes from the top left of a cleared window, the
// cursor's row included; `window_rows` at the most, as the window scrolls.
std::size_t row_after(std::string_view text, std::size_t width, std::size_t window_rows) {
  std::size_t row = 1;
  for (std::size_t line_end = text.find('\n'); line_end != std::string_view::npos; line_end = text.find('\n')) {
    const std::size_t columns = text_columns(text.substr(0, line_end));
    row += columns == 0 ? 1 : (columns + width - 1) / width;
    text.remove_prefix(line_end + 1);
  }
  const std::size_t columns = text_columns(text);
  if (columns > width) row += (columns - 1) / width;
  return window_rows > 0 ? std::min(row, window_rows) : row;
}

// Whether the terminal's cursor stands where the pipe's reader leaves it
// once it has drawn what standard output wrote: on the row's column, and
// after a clear on the row the text takes. A terminal that does not answer
// tells nothing: the wait ends.
bool reader_has_drawn(void* context) {
  TerminalSide& side = *static_cast<TerminalSide*>(context);
  if (!side.cluster_widths.terminal_answers) return true;
  const CursorPlace place = ask_cursor_place(side.typed, side.terminal);
  if (place.row == 0) {
    side.cluster_widths.terminal_answers = false;
    return true;
  }
  const auto width = static_cast<std::size_t>(screen_width(side.terminal));
  if (place.column != column_after(side.row, width)) return false;
  if (!side.since_clear_known) return true;
  const auto rows = static_cast<std::size_t>(window_rows(side.terminal.screen_fd));
  return place.row == row_after(side.since_clear, width, rows);
}

// Standard output flushed; where it is a pipe whose reader writes on the
// terminal (tee), a wait until the reader has taken it all and drawn it, so
// that what the program writes on the terminal itself (an echo, a drawn
// row, the cleared screen) lands after it, as it would without the pipe.
// The wait is in keystroke mode where the program has the terminal, so that
// keys typed meanwhile wait for the next entry unechoed, as they do at
// every other moment of a run.
void flush_for_screen(Console& console) {
  const bool wrote = console.output.used > 0;
  flush_output(console.output);
  if (console.terminal == nullptr || !console.terminal->output_is_a_pipe) return;
  TerminalSide& side = *console.terminal;
  const bool look = side.prompt_shown_by_output && side.reader_draws_as_written && !side.terminal.dumb;
  const bool drawn =
      wait_for_pipe_reader(side.terminal, STDOUT_FILENO, wrote, console.reading == EntryReading::edited_line,
                           look ? reader_has_drawn : nullptr, &side);
  side.reader_draws_as_written = side.reader_draws_as_written && drawn;
}

// Everything for standard output goes out before the screen is written.
void to_screen(Console& console, std::string_view text) {
  flush_for_screen(console);
  write_screen(console.terminal->terminal, text);
}

// Keeps what standard output shows on the row, to draw it again after a stop.
// At a terminal only: a script's run is never redrawn.
void note_written(Console& console, std::string_view text) {
  TerminalSide& side = *console.terminal;
  side.written_since_clear = side.written_since_clear || (side.cleared && !text.empty());
  if (side.since_clear_known) side.since_clear += text;
  const std::size_t last_end = text.rfind('\n');
  if (last_end == std::string_view::npos) {
    side.row += text;
    return;
  }
  const std::size_t before = last_end == 0 ? std::string_view::npos : text.rfind('\n', last_end - 1);
  if (before == std::string_view::npos) {
    side.last_line = side.row;
    side.last_line += text.substr(0, last_end);
  } else {
    side.last_line = text.substr(before + 1, last_end - before - 1);
  }
  side.row = text.substr(last_end + 1);
}

// The row as standard output left it, after a stop: the question, or the
// last line of the introduction.
void redraw_written_row(Console& console) {
  TerminalSide& side = *console.terminal;
  if (!side.row.empty()) {
    write_screen(side.terminal, joined({"\r", side.row, side.terminal.dumb ? std::string_view() : erase_to_line_end}));
  } else if (!side.last_line.empty()) {
    write_screen(side.terminal, "\r" + side.last_line + "\n");
  }
}

// --- More input, where the buffered bytes run out: one function a way.

void report_read_error(Console& console) {
  if (console.input.read_error == 0) return;
  report(console.output, std::string("cannot read standard input: ") + std::strerror(console.input.read_error));
  console.input.read_error = 0;
}

void more_from_script(Console& console) {
  read_more(console.input, STDIN_FILENO);
  report_read_error(console);
}

// The terminal's own line mode: a line at a time, after whatever keystroke
// reads took of it already (a line of that at a time, so that a key typed
// behind it stays a keystroke).
void more_from_line_mode(Console& console) {
  TerminalSide& side = *console.terminal;
  if (side.typed.begin < side.typed.end) {
    append_bytes(console.input, take_typed_line(side.typed));
    return;
  }
  std::array<char, 4096> line;
  const long got = read_terminal_line(side.terminal, line.data(), line.size());
  if (got > 0) {
    append_bytes(console.input, std::string_view(line.data(), static_cast<std::size_t>(got)));
    return;
  }
  if (got < 0) console.input.read_error = errno;
  console.input.at_end = true;
  report_read_error(console);
}

// Through a pipe, whether its reader shows standard output on this
// terminal (tee does; the shell reading $(...) does not) is found out once,
// in keystroke mode, at the first wait after text was written since the
// screen was cleared: a cursor still at the top left shows none of it, and
// the rows are drawn here from then on. A terminal that does not answer is
// taken to show it.
void find_out_whether_reader_shows(Console& console) {
  TerminalSide& side = *console.terminal;
  if (!side.output_is_a_pipe || side.reader_asked || !side.written_since_clear || side.terminal.dumb) return;
  side.reader_asked = true;
  const CursorPlace place = ask_cursor_place(side.typed, side.terminal);
  if (place.row == 1 && place.column == 1) side.prompt_shown_by_output = false;
}

// One line typed at the terminal and edited by the program; a terminal that
// refuses keystroke mode still gives its next line.
void more_from_edited_line(Console& console, std::string_view prompt) {
  TerminalSide& side = *console.terminal;
  if (!enter_keystroke_mode(side.terminal)) {
    more_from_line_mode(console);
    return;
  }
  find_out_whether_reader_shows(console);
  // After a stop for the foreground the prompt is drawn again with the line.
  const bool prompt_shown = side.prompt_shown_by_output && !side.terminal.stopped_for_foreground;
  const EditedLine edited =
      edit_line(side.terminal, side.typed, side.histories, side.cluster_widths, prompt, prompt_shown);
  leave_keystroke_mode(side.terminal);
  if (edited.status == EditedLineStatus::end_of_input) {
    console.input.at_end = true;
    return;
  }
  append_line(console.input, edited.line);
  side.last_line_pasted = edited.pasted;
  // The entry's line end began a new row on the screen.
  side.last_line.clear();
  side.row.clear();
  side.since_clear_known = false;
  side.since_clear.clear();
}

// More input for whatever is being taken, standard output flushed first
// (a prompt shows before any wait); at a terminal `prompt` is the entry's.
void more_input(Console& console, std::string_view prompt) {
  flush_for_screen(console);
  switch (console.reading) {
    case EntryReading::script: more_from_script(console); break;
    case EntryReading::terminal_line_mode: more_from_line_mode(console); break;
    case EntryReading::edited_line: more_from_edited_line(console, prompt); break;
  }
}

bool needs_more(const NextEntry& next) { return next.status == NextEntryStatus::needs_more; }
bool needs_more(const NextNumberEntry& next) { return needs_more(next.next); }
bool needs_more(const KeyTake& take) { return take.status == KeyTakeStatus::needs_more; }
bool needs_more(bool done) { return !done; }

// `take` on the input, asked again after more input for as long as it needs more.
template <typename Take>
auto take_with_more(Console& console, std::string_view prompt, Take take) {
  for (;;) {
    const auto taken = take(console.input);
    if (!needs_more(taken)) return taken;
    more_input(console, prompt);
  }
}

// --- Keys.

bool is_blank_key(const Keystroke& keystroke) { return keystroke.name == KeyName::tab || keystroke.key.text() == " "; }

// The next keystroke in keystroke mode. A key in a paste is taken as from a
// script: blanks before it are passed over and the rest of its pasted line
// is dropped. After a stop the row is drawn again.
Key next_key_typed(Console& console) {
  TerminalSide& side = *console.terminal;
  LineEditor row = written_row(side.terminal, side.row);  // drawn again at a new width
  for (;;) {
    NextKeystroke next = next_keystroke(side.typed, side.terminal);
    if (next.status == KeystrokeStatus::closed) return {};
    if (next.status == KeystrokeStatus::resumed) {
      redraw_written_row(console);
      row = written_row(side.terminal, side.row);
    }
    if (next.status == KeystrokeStatus::resized && !side.row.empty()) redraw_at_new_width(row, side.terminal);
    if (next.status != KeystrokeStatus::key) continue;
    const KeyName name = next.keystroke.name;
    // The markers of a paste, and a cursor report that came too late, are no keys.
    if (name == KeyName::paste_begin || name == KeyName::paste_end || name == KeyName::cursor_report) continue;
    if (next.pasted && is_blank_key(next.keystroke)) continue;
    // The key is the grapheme cluster typed: y with an accent is no y.
    if (name == KeyName::character) take_rest_of_cluster(side.typed, next.keystroke.key);
    if (next.pasted && name != KeyName::enter) drop_rest_of_pasted_line(side.typed, side.terminal);
    return next.keystroke.key;
  }
}

// A key at the terminal: from the rest of a pasted entry line, as from a
// script; else one keystroke. A terminal that refuses keystroke mode still
// gives its next line.
Key key_at_terminal(Console& console) {
  TerminalSide& side = *console.terminal;
  if (side.last_line_pasted) {
    const KeyTake take = take_key_from_rest_of_line(console.input);
    if (take.status == KeyTakeStatus::key) {
      drop_rest_of_line(console.input);
      return take.key;
    }
  }
  flush_for_screen(console);
  if (!enter_keystroke_mode(side.terminal)) {
    KeyTake take = take_with_more(console, {}, take_key_from_next_line);
    if (take.status == KeyTakeStatus::key && take.key.text() != "\n") take_with_more(console, {}, drop_rest_of_line);
    return take.key;
  }
  find_out_whether_reader_shows(console);
  // Where standard output does not show the row (a file, or $(...)), or the
  // program was stopped before its wait (started with &, then fg), the row
  // is drawn on the terminal here.
  if (!side.prompt_shown_by_output || side.terminal.stopped_for_foreground) {
    redraw_written_row(console);
    side.row_drawn_here = !side.prompt_shown_by_output && !side.row.empty();
  }
  const Key key = next_key_typed(console);
  leave_keystroke_mode(side.terminal);
  return key;
}

// A row that a key's wait drew on the terminal ends there with the wait
// (after the key's echo), as standard output's line end ends it elsewhere.
void end_row_drawn_here(Console& console) {
  if (console.reading == EntryReading::script || !console.terminal->row_drawn_here) return;
  console.terminal->row_drawn_here = false;
  to_screen(console, "\n");
}

[[noreturn]] void exit_as_input_ended(Console& console) {
  write_output(console.output, "\n");
  report(console.output, "input ended before the entries were complete");
  std::exit(1);
}

}  // namespace

void open_console(Console& console, std::string_view program_name) {
  watch_output_for_out_of_memory(console.output);
  open_input(console.input);
  open_output(console.output, program_name);
  auto side = std::make_unique<TerminalSide>();
  if (!open_terminal(side->terminal, STDIN_FILENO)) return;
  console.reading = side->terminal.own_line_mode ? EntryReading::terminal_line_mode : EntryReading::edited_line;
  side->output_is_a_pipe = output_is_a_pipe(STDOUT_FILENO);
  side->prompt_shown_by_output = console.output.unbuffered || side->output_is_a_pipe;
  watch_terminal_for_out_of_memory(side->terminal);  // held on the heap: it stays where it is
  console.terminal = std::move(side);
}

// The terminal is cleared only where standard output shows on it. With
// standard output a file (or $(...), once found out) the terminal holds
// only what is drawn there, the prompts, entries and waits: each pass goes
// on below the last, and the shell's command line stays.
void clear_screen(Console& console) {
  if (console.reading == EntryReading::script) return;
  flush_for_screen(console);
  TerminalSide& side = *console.terminal;
  side.row.clear();
  side.last_line.clear();
  if (!side.prompt_shown_by_output) return;
  clear_terminal(side.terminal);
  side.cleared = true;
  side.written_since_clear = false;
  side.since_clear_known = true;
  side.since_clear.clear();
}

Key wait_key(Console& console) {
  if (console.reading == EntryReading::script) return {};
  const Key key = key_at_terminal(console);
  end_row_drawn_here(console);
  return key;
}

namespace {

// The echo of a key at the terminal, on the terminal itself, then the line
// end on standard output.
void echo_key_at_terminal(Console& console, std::string_view typed) {
  const bool enter = typed.size() == 1 && (typed[0] == '\r' || typed[0] == '\n');
  if (enter) {
    to_screen(console, "\r");
  } else if (shows_alone(typed.substr(0, std::max<std::size_t>(1, utf8_character_length(typed))))) {
    // A cluster shows where its first character would show alone.
    to_screen(console, typed);
  }
  end_row_drawn_here(console);
  write_line(console, "");
}

// The echo of a key from a script and the line end, as one piece: the
// key's bytes, a line end after those that show.
[[gnu::always_inline]] inline void echo_key_from_script(Output& output, const Key& key) {
  const std::string_view typed = key.text();
  // A letter, a digit or a sign shows: no look-up for the usual answer.
  const bool plain = typed.size() == 1 && typed[0] >= ' ' && typed[0] <= '~';
  const bool enter = typed.size() == 1 && (typed[0] == '\r' || typed[0] == '\n');
  const std::size_t shown = plain || (!enter && shows_alone(typed)) ? typed.size() : 0;
  if (!output.unbuffered && output.used + key.bytes.size() + 1 <= output_block_size) {
    char* const at = output.block.get() + output.used;
    std::memcpy(at, key.bytes.data(), key.bytes.size());
    at[shown] = '\n';
    output.used += shown + 1;
    return;
  }
  std::array<char, sizeof(key.bytes) + 1> line;
  std::memcpy(line.data(), key.bytes.data(), key.bytes.size());
  line[shown] = '\n';
  write_output(output, {line.data(), shown + 1});
}

}  // namespace

Key read_key_echo_line(Console& console) {
  if (console.reading == EntryReading::script) {
    // The rule of a script (input.hpp).
    ScriptKeyProgress progress;
    const KeyTake take =
        take_with_more(console, {}, [&progress](InputBuffer& input) { return take_script_key(input, progress); });
    echo_key_from_script(console.output, take.key);
    return take.key;
  }
  const Key key = key_at_terminal(console);
  echo_key_at_terminal(console, key.text());
  return key;
}

void write_line(Console& console, std::string_view text) {
  write_output(console.output, text);
  write_output(console.output, "\n");
  if (console.reading == EntryReading::script) return;  // a script's run is never redrawn
  note_written(console, text);
  note_written(console, "\n");
}

void write_text(Console& console, std::string_view text, std::span<const float> values) {
  const bool at_terminal = console.reading != EntryReading::script;
  // A prompt or a question has no fields to fill: straight to the output.
  if (values.size() == 0) {
    write_output(console.output, text);
    if (at_terminal) note_written(console, text);
    return;
  }
  if (!at_terminal) {
    render_text(text, values, [&console](std::string_view piece) { write_output(console.output, piece); });
    return;
  }
  render_text(text, values, [&console](std::string_view piece) {
    write_output(console.output, piece);
    note_written(console, piece);
  });
}

namespace {

// After an entry that is not a number, or the end of input: the refusal,
// the prompt again and the next tries, until a number.
[[gnu::noinline]] float read_number_again(Console& console, std::string_view prompt, NextEntry next,
                                          NumberEntry entry) {
  for (;;) {
    if (next.status == NextEntryStatus::end_of_input) exit_as_input_ended(console);
    if (next.status == NextEntryStatus::entry) {
      if (entry.status == NumberEntryStatus::number) return entry.value;
      if (entry.status == NumberEntryStatus::overflow) fault_stop(console, FaultKind::overflow);
      constexpr std::string_view not_a_number = "not a number: ";
      constexpr std::string_view hint = " (type digits, like 42.5)";
      const std::size_t room = room_for_quoted(console, joined({not_a_number, quote_typed_text({}), hint}));
      report(console.output, joined({not_a_number, quote_typed_text(next.text, room), hint}));
    } else {
      const std::size_t room = room_for_quoted(console, "entry " + too_long_reason({}, 0));
      report(console.output, "entry " + too_long_reason(next.text, room));
      take_with_more(console, prompt, skip_run);
    }
    take_with_more(console, prompt, drop_rest_of_line);
    // At a terminal, Enter has already begun a new line; a transcript needs one.
    if (console.reading == EntryReading::script) write_output(console.output, "\n");
    write_text(console, prompt);
    const NextNumberEntry taken = take_with_more(console, prompt, take_number_entry);
    next = taken.next;
    entry = taken.number;
  }
}

}  // namespace

// The usual case, a number, kept apart from the refusals.
float read_number(Console& console, std::string_view prompt) {
  const NextNumberEntry taken = take_with_more(console, prompt, take_number_entry);
  if (taken.next.status == NextEntryStatus::entry && taken.number.status == NumberEntryStatus::number) {
    return taken.number.value;
  }
  return read_number_again(console, prompt, taken.next, taken.number);
}

void close_console(Console& console) { flush_output(console.output); }

void fault_stop(Console& console, FaultKind kind) { fault_stop(console.output, kind); }

}  // namespace console
