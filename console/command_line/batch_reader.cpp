// SPDX-License-Identifier: MIT
#include "console/command_line/batch_reader.hpp"

namespace console {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Of a line too long to be taken whole: the blanks at its front dropped,
// reading on where they fill the buffer; then the first other character,
// or a line end where there is none.
char first_after_blanks(LineReader& reader, int fd) {
  InputBuffer& input = reader.input;
  for (;;) {
    while (input.begin < input.end && is_blank(input.bytes[input.begin])) ++input.begin;
    if (input.begin < input.end) return input.bytes[input.begin];
    if (!read_more(input, fd)) return '\n';
  }
}

}  // namespace

void open_line_reader(LineReader& reader) {
  reader = LineReader{};
  open_input(reader.input);
}

Line next_line(LineReader& reader, int fd) {
  for (;;) {
    const NextLine line = take_line(reader.input);
    if (line.status == NextLineStatus::end_of_input) return {BatchLineStatus::end, {}, {}};
    if (line.status == NextLineStatus::needs_more) {
      read_more(reader.input, fd);
      continue;
    }
    ++reader.line_number;
    // Of a line too long, its opening alone: an endless one of NULs ends here.
    if (line.text.find('\0') != std::string_view::npos) return {BatchLineStatus::not_text, {}, {}};
    if (line.status == NextLineStatus::line) return {BatchLineStatus::line, line.text, {}};
    Line refused{BatchLineStatus::too_long, {}, too_long_reason(line.text)};
    // A comment or a blank line is skipped whatever its length.
    const char first = first_after_blanks(reader, fd);
    while (!drop_rest_of_line(reader.input)) read_more(reader.input, fd);
    if (first == '#' || first == '\n') return {BatchLineStatus::line, {}, {}};
    return refused;
  }
}

}  // namespace console
