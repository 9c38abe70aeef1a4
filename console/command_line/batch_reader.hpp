// SPDX-License-Identifier: MIT
// A batch's standard input, a line at a time, read through the input buffer
// a script's conversation reads through (input.hpp): memory stays flat
// however long the input, and the line ends are the script's (LF, CR LF,
// CR NUL or a lone CR). A line longer than longest_entry is refused as a
// whole and skipped, but for a comment or a blank line, which is skipped
// whatever its length.
//
// What a line holds (`split_load_line`): blank lines and lines starting with
// "#" are skipped, and so is a first line that starts with a letter (a
// spreadsheet's header); the others are the entries of one load, in the
// prompts' order, separated by blanks (spaces, tabs) or by a comma with
// blanks around it or not. A UTF-8 byte-order mark at the start of the
// input is dropped.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "console/command_line/options.hpp"
#include "console/input.hpp"

namespace console {

struct LineReader {
  InputBuffer input;
  long line_number = 0;  // of the last line taken, from 1
};

void open_line_reader(LineReader& reader);

enum class BatchLineStatus { line, too_long, end };

struct Line {
  BatchLineStatus status;
  std::string_view text;  // without its line end; valid until the next line is taken
  std::string refusal;    // for too_long: why
};

// The next line of `fd`.
Line next_line(LineReader& reader, int fd);

enum class LoadLineStatus { load, skipped, header, refused };

struct LoadLine {
  LoadLineStatus status;
  std::array<std::string_view, most_load_entries> entries{};  // for a load: its entries' texts
  std::string refusal;                                        // for a refused line: why
};

// The line split into as many entries as the program has (their options
// name them in the messages); `first`: no line came before it but blank
// lines and comments.
LoadLine split_load_line(std::string_view line, bool first, std::span<const Option> entries);

}  // namespace console
