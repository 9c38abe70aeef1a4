// SPDX-License-Identifier: MIT
#include "console/command_line/batch_reader.hpp"

#include "console/text/joined.hpp"
#include "console/text/utf8.hpp"

namespace console {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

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
    if (line.status == NextLineStatus::line) return {BatchLineStatus::line, line.text, {}};
    Line refused{BatchLineStatus::too_long, {}, too_long_reason(line.text)};
    // A comment or a blank line is skipped whatever its length.
    const char first = first_after_blanks(reader, fd);
    while (!drop_rest_of_line(reader.input)) read_more(reader.input, fd);
    if (first == '#' || first == '\n') return {BatchLineStatus::line, {}, {}};
    return refused;
  }
}

LoadLine split_load_line(std::string_view line, bool first, std::span<const Option> entries) {
  LoadLine load{LoadLineStatus::skipped, {}, {}};
  std::string_view rest = trimmed(line);
  if (rest.empty() || rest.front() == '#') return load;
  if (first && is_letter(rest.front())) {
    load.status = LoadLineStatus::header;
    return load;
  }
  std::size_t count = 0;
  while (!rest.empty()) {
    std::size_t length = 0;
    while (length < rest.size() && !is_blank(rest[length]) && rest[length] != ',') ++length;
    const std::string_view entry = rest.substr(0, length);
    rest = trimmed(rest.substr(length));
    // One comma, with blanks around it or not, or blanks alone, separate.
    const bool comma = !rest.empty() && rest.front() == ',';
    if (comma) rest = trimmed(rest.substr(1));
    if (entry.empty() || (comma && rest.empty())) {
      load.status = LoadLineStatus::refused;
      load.refusal = "an empty entry between commas";
      return load;
    }
    if (count == entries.size()) {
      load.status = LoadLineStatus::refused;
      load.refusal = joined({"one entry too many: ", quote_typed_text(entry)});
      return load;
    }
    load.entries[count++] = entry;
  }
  if (count < entries.size()) {
    load.status = LoadLineStatus::refused;
    load.refusal = joined({"the ", entries[count].name, " is missing"});
    return load;
  }
  load.status = LoadLineStatus::load;
  return load;
}

}  // namespace console
