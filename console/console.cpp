#include "console/console.hpp"

#include <unistd.h>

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

constexpr std::string_view clear_sequence = "\x1b[H\x1b[2J";
constexpr std::string_view dumb_clear = "\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n";

bool term_is_dumb() {
  const char* term = std::getenv("TERM");
  return term != nullptr && std::strcmp(term, "dumb") == 0;
}

Key read_key(Console& console) {
  const Key rest_of_line = take_key_from_rest_of_line(console);
  if (rest_of_line.size > 0) return rest_of_line;
  if (console.keyboard && !has_buffered_input(console)) return read_keystroke(console);
  return take_key_from_next_line(console);
}

[[noreturn]] void input_ended(Console& console) {
  write_output(console, "\n");
  flush_output(console);
  report(console, "input ended before the entries were complete");
  std::exit(1);
}

}  // namespace

void open_console(Console& console, std::string_view program_name) {
  console.program_name = program_name;
  console.keyboard = ::isatty(STDIN_FILENO) != 0;
  console.dumb_terminal = console.keyboard && term_is_dumb();
  console.screen_fd = console.keyboard ? open_screen(STDIN_FILENO) : -1;
  set_up_standard_output();
}

void clear_screen(Console& console) {
  if (!console.keyboard) return;
  write_to_screen(console, console.dumb_terminal ? dumb_clear : clear_sequence);
}

Key wait_key(Console& console) {
  if (!console.keyboard) return {};
  return read_key(console);
}

Key read_key_echo(Console& console) {
  const Key key = read_key(console);
  const std::string_view typed = key.text();
  const bool enter = typed == "\r" || typed == "\n";
  if (console.keyboard) {
    if (enter) {
      write_to_screen(console, "\r");
    } else if (is_printable_character(typed)) {
      write_to_screen(console, typed);
    }
  } else if (!enter && is_printable_character(typed)) {
    write_output(console, typed);
  }
  return key;
}

void write_line(Console& console, std::string_view text) {
  write_output(console, text);
  write_output(console, "\n");
}

void write_text(Console& console, std::string_view text, std::initializer_list<float> values) {
  if (values.size() == 0) {
    write_output(console, text);
  } else {
    write_output(console, render_text(text, values));
  }
}

float read_number(Console& console, std::string_view prompt) {
  for (;;) {
    const NextEntry next = take_entry(console);
    if (next.kind == EntryText::end_of_input) input_ended(console);
    if (next.kind == EntryText::entry) {
      const NumberEntry entry = parse_number(next.text);
      if (entry.outcome == NumberEntry::Outcome::number) return entry.value;
      if (entry.outcome == NumberEntry::Outcome::overflow) arithmetic_fault(FaultKind::overflow);
    }
    const std::string_view typed = next.kind == EntryText::entry ? next.text : next.opening;
    report(console, "not a number: " + quote_typed_text(typed, shown_characters) +
                        (next.kind == EntryText::too_long ? " (too long)" : ""));
    drop_rest_of_line(console);
    // At a terminal, Enter has already begun a new line; a transcript needs one.
    if (!console.keyboard) write_output(console, "\n");
    write_text(console, prompt);
  }
}

void close_console(Console& console) { flush_output(console); }

}  // namespace console
