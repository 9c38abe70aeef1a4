// SPDX-License-Identifier: MIT
// Standard output in one block, checked: written with write(2) when the
// block is full, before every wait for input and at every exit (the fault
// stop too); at a terminal after every text, so that each prompt shows at
// once. A failed write ends the run with a message and exit status 1 (a
// closed pipe still raises SIGPIPE as usual); SIGXFSZ is held while a block
// is written, so that a file size limit is such a failed write, not a kill.
// Messages on standard error come after everything written before them to
// standard output, so that a combined log reads in order.
//
// A table (loads.hpp) is written in whole rows: where the block fills, it
// is written up to the end of its last whole row and the rest stays for the
// next write; at a terminal a row is written when it is whole. While a
// block is written, the signals that would end the run wait, so that a run
// ended by one (TERM, INT, QUIT, HUP...) leaves whole rows behind it. To a
// pipe, a socket or a terminal, where a write may wait as long as the
// reader does, the block goes out in pieces of at most PIPE_BUF bytes, each
// ending at a row's end where one is within it, and between two pieces the
// signals are let through, so that one ends the run at once, between rows,
// even while the reader takes nothing. A row longer than PIPE_BUF takes
// several pieces there, and a signal between them leaves it cut. A write
// that fails part-way (a full disk, a file size limit) takes a regular file
// back to its last whole row, and the message says how many rows were
// written.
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
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

namespace console {

struct Output {
  std::string_view program_name;  // for the message of a failed write
  bool unbuffered = false;        // standard output is a terminal
  std::unique_ptr<char[]> block;  // left uninitialised: only what is written is read
  std::size_t used = 0;

  // A table's rows (write_in_rows).
  bool in_rows = false;
  std::size_t ends_room = 0;                  // the row ends held before the block is written: 1 at a terminal
  std::size_t piece_size = 0;                 // a pipe or a terminal: the most a write takes, else 0
  bool pieces_whole_or_nothing = false;       // a pipe: a piece is written with no signal held
  std::unique_ptr<std::uint32_t[]> row_ends;  // in the block: each end × 2, + 1 for a row (not a header)
  std::size_t ends_held = 0;
  std::size_t headers_held = 0;  // of the ends held, those of a header
  long long rows_written = 0;    // rows written whole so far
  // The bytes of the row begun that are written already: a row longer than
  // the block goes out in pieces, and a failure takes a file back over them too.
  std::size_t begun_written = 0;
};

inline constexpr std::size_t output_block_size = 64 * 1024;

void open_output(Output& output, std::string_view program_name);

// From now on the output is a table, written in whole rows.
void write_in_rows(Output& output);

// What was written since the last end is a whole row (or the header, which
// counts as no row in the messages).
void end_row(Output& output);
void end_header(Output& output);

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

// Room for `size` bytes at the block's end, to be written in place and then
// taken with take_room; null at a terminal or where the block has less left,
// where write_output is the way.
[[gnu::always_inline]] inline char* room_at_end(Output& output, std::size_t size) {
  if (output.unbuffered || output.used + size > output_block_size) return nullptr;
  return output.block.get() + output.used;
}
[[gnu::always_inline]] inline void take_room(Output& output, std::size_t size) { output.used += size; }

// The end of a row (or of the header) at what the block holds, noted;
// the block written where it holds as many ends as it has room for.
[[gnu::always_inline]] inline void note_end(Output& output, bool row) {
  output.row_ends[output.ends_held++] = static_cast<std::uint32_t>(output.used * 2 + (row ? 1 : 0));
  if (output.ends_held >= output.ends_room) [[unlikely]]
    flush_output(output);
}

// The `size` bytes written at room_at_end taken, and what was written since
// the last end a whole row, as take_room then end_row: inline, for a row
// written in place.
[[gnu::always_inline]] inline void take_row(Output& output, std::size_t size) {
  take_room(output, size);
  note_end(output, true);
}

// What is held written as far as it goes (a table's whole rows), a failure
// ignored: for the way out when the run must end anyway.
void flush_output_quietly(Output& output);

// Standard output flushed, then one line on standard error led by the program's name.
void report(Output& output, std::string_view message);

// Standard output flushed, then the text as it is on standard error.
void write_error(Output& output, std::string_view text);

}  // namespace console
