// SPDX-License-Identifier: MIT
#include "console/command_line/batch_reader.hpp"

#include "console/text/utf8.hpp"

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

// Of a line too long for the buffer, what is left of it appended to
// `whole` up to `most` characters, and taken; false where it does not fit,
// or holds a NUL byte (in `not_text`), the rest of it then dropped. Its
// bytes are kept up to four for each character, and counted at its end.
bool take_long_line(LineReader& reader, int fd, std::string& whole, std::size_t most, bool& not_text) {
  InputBuffer& input = reader.input;
  bool fits = true;
  const auto taken = [&] { return fits && !more_characters_than(whole, most); };
  for (;;) {
    const std::string_view rest(input.bytes.get() + input.begin, input.end - input.begin);
    const std::size_t line_end = rest.find('\n');
    const std::string_view piece = rest.substr(0, line_end);
    if (piece.find('\0') != std::string_view::npos) {
      not_text = true;
      return false;
    }
    fits = fits && whole.size() + piece.size() <= 4 * most;
    if (fits) whole.append(piece);
    input.begin += line_end == std::string_view::npos ? rest.size() : line_end + 1;
    if (line_end != std::string_view::npos) return taken();
    if (!read_more(input, fd)) return taken();
  }
}

}  // namespace

void open_line_reader(LineReader& reader) {
  reader = LineReader{};
  open_input(reader.input);
}

Line next_line(LineReader& reader, int fd, std::string* long_line, std::size_t most) {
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
    if (long_line != nullptr && first != '#' && first != '\n') {
      // Taken to its line end, whether it fits or not.
      long_line->clear();
      bool not_text = false;
      const bool fits = take_long_line(reader, fd, *long_line, most, not_text);
      if (not_text) return {BatchLineStatus::not_text, {}, {}};
      if (fits) return {BatchLineStatus::line, *long_line, {}};
      long_line->clear();
      return refused;
    }
    while (!drop_rest_of_line(reader.input)) read_more(reader.input, fd);
    if (first == '#' || first == '\n') return {BatchLineStatus::line, {}, {}};
    return refused;
  }
}

}  // namespace console
