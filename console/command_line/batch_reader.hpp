// SPDX-License-Identifier: MIT
// A batch's standard input, a line at a time, read through the input buffer
// a script's conversation reads through (input.hpp): memory stays flat
// however long the input, and the line ends are the script's (LF, CR LF,
// CR NUL or a lone CR). A line longer than longest_entry characters is refused as a
// whole and skipped, but for a comment or a blank line, which is skipped
// whatever its length. A UTF-8 byte-order mark at the start of the input is
// dropped. What the lines hold is csv_reader.hpp's.
#pragma once

#include <string>
#include <string_view>

#include "console/streams/input.hpp"

namespace console {

struct LineReader {
  InputBuffer input;
  long line_number = 0;  // of the last line taken, from 1
};

void open_line_reader(LineReader& reader);

// not_text: the line holds a NUL byte, which no text has (a file of
// UTF-16, or no text at all, as /dev/zero); nothing more of the input is
// then worth reading.
enum class BatchLineStatus { line, too_long, not_text, end };

struct Line {
  BatchLineStatus status;
  std::string_view text;  // without its line end; valid until the next line is taken
  std::string refusal;    // for too_long: why
};

// The next line of `fd`. Given `long_line`, a line longer than
// longest_entry that is no comment or blank line is taken whole into it, up
// to `most` characters (its blanks in front dropped), and refused as too
// long only beyond that.
Line next_line(LineReader& reader, int fd, std::string* long_line = nullptr, std::size_t most = 0);

}  // namespace console
