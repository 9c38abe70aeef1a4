// SPDX-License-Identifier: MIT
#include "console/command_line/batch_reader.hpp"

namespace console {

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
    while (!drop_rest_of_line(reader.input)) read_more(reader.input, fd);
    return refused;
  }
}

}  // namespace console
