// SPDX-License-Identifier: MIT
// Standard output in one block, checked: written with write(2) when the
// block is full, before every wait for input and at every exit (the fault
// stop too); at a terminal after every text, so that each prompt shows at
// once. A failed write ends the run with a message and exit status 1 (a
// closed pipe still raises SIGPIPE as usual). Messages on standard error
// come after everything written before them to standard output, so that a
// combined log reads in order.
//
// Where a run ends. No name marks it: read_arguments, every function that
// is handed the console, an Output, a load stream or the terminal, and the
// programs' own functions that call one, may end the run: a failed write
// (status 1), the end of input where an entry is due (1), a usage error
// (2), --help and --version once answered (0), the fault stop (3), and
// Ctrl-C or Ctrl-\ typed at the terminal taking their signal's course.
// Running out of memory ends it at any allocation. Every other function
// returns or throws.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

namespace console {

struct Output {
  std::string_view program_name;  // for the message of a failed write
  bool unbuffered = false;        // standard output is a terminal
  std::unique_ptr<char[]> block;  // left uninitialised: only what is written is read
  std::size_t used = 0;
};

inline constexpr std::size_t output_block_size = 64 * 1024;

void open_output(Output& output, std::string_view program_name);

// Past the block's end, or at a terminal: the way through write(2).
void write_output_through(Output& output, std::string_view text);

// Inline, since a pass writes some forty pieces and most are a copy into the block.
[[gnu::always_inline]] inline void write_output(Output& output, std::string_view text) {
  if (output.unbuffered || output.used + text.size() > output_block_size) {
    write_output_through(output, text);
    return;
  }
  std::memcpy(output.block.get() + output.used, text.data(), text.size());
  output.used += text.size();
}

void flush_output(Output& output);

// What is held written as far as it goes, a failure ignored: for the way
// out when the run must end anyway.
void flush_output_quietly(Output& output);

// Standard output flushed, then one line on standard error led by the program's name.
void report(Output& output, std::string_view message);

// Standard output flushed, then the text as it is on standard error.
void write_error(Output& output, std::string_view text);

}  // namespace console
