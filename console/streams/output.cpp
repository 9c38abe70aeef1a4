// SPDX-License-Identifier: MIT
#include "console/streams/output.hpp"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/numbers/decimal_digits.hpp"
#include "console/streams/streams_door.hpp"
#include "console/streams/waiting_io.hpp"

namespace console {
namespace {

// The row ends the block holds at most: a row is longer than 16 bytes (a
// csv row of five columns has 19 at the least); where more come, the block
// is written early.
constexpr std::size_t most_row_ends = output_block_size / 16;

// The bytes written; `error` is set where not all of them could be.
std::size_t write_all(int fd, const char* bytes, std::size_t size, int& error) {
  std::size_t done = 0;
  while (done < size) {
    const long written = write_waiting(fd, bytes + done, size - done);
    if (written <= 0) {
      error = written < 0 ? errno : EIO;
      return done;
    }
    done += static_cast<std::size_t>(written);
  }
  return done;
}

void write_ignoring_failure(int fd, std::string_view text) {
  int ignored = 0;
  write_all(fd, text.data(), text.size(), ignored);
}

// The count in decimal digits, from a buffer of the caller's: nothing is
// allocated on the way out.
std::string_view decimal(long long count, std::array<char, 24>& digits) {
  char* const end = digits.data() + digits.size();
  const char* const begin = write_digits_backwards(end, static_cast<uint128>(count));
  return {begin, static_cast<std::size_t>(end - begin)};
}

// The message is written piece by piece: nothing is allocated on the way
// out. A table's says how many rows were written whole.
[[noreturn]] void exit_as_output_failed(const Output& output, int error) {
  write_ignoring_failure(STDERR_FILENO, output.program_name);
  write_ignoring_failure(STDERR_FILENO, ": cannot write standard output: ");
  write_ignoring_failure(STDERR_FILENO, std::strerror(error));
  if (output.in_rows) {
    std::array<char, 24> digits{};
    write_ignoring_failure(STDERR_FILENO, "; ");
    write_ignoring_failure(STDERR_FILENO, decimal(output.rows_written, digits));
    write_ignoring_failure(STDERR_FILENO, output.rows_written == 1 ? " row was" : " rows were");
    write_ignoring_failure(STDERR_FILENO, " written whole");
  }
  write_ignoring_failure(STDERR_FILENO, "\n");
  std::_Exit(1);
}

// Of a table's rows in the block, those within its first `written` bytes
// counted as written whole; a regular file is taken back to the last of them.
void count_rows_written(Output& output, std::size_t written, bool failed) {
  std::size_t last_end = 0;
  bool ended = false;
  const std::size_t held = output.ends_held;
  if (held > 0 && (output.row_ends[held - 1] >> 1) <= written) {
    // The ends come in order: the last within what was written, as nearly
    // always, every one is, and the rows are the ends but the headers.
    last_end = output.row_ends[held - 1] >> 1;
    ended = true;
    output.rows_written += static_cast<long long>(held - output.headers_held);
  } else {
    for (std::size_t i = 0; i < held; ++i) {
      const std::size_t end = output.row_ends[i] >> 1;
      if (end > written) break;
      last_end = end;
      ended = true;
      output.rows_written += output.row_ends[i] & 1;
    }
  }
  // Past the last end: the row begun, with what of it went out before.
  output.begun_written = (ended ? 0 : output.begun_written) + written - last_end;
  if (failed) take_back(STDOUT_FILENO, output.begun_written);
}

// A table's `size` bytes from `bytes` to a pipe or a terminal, in pieces,
// each ending at the last of the row ends (`ends`, in `bytes`) within it
// where there is one. A pipe that takes all of a piece without waiting (an
// empty one) takes it with the ending signals held; else a piece of at most
// piece_size bytes, which a pipe takes whole or not at all, so that a signal
// that ends the run leaves whole pieces. Elsewhere (a socket, a terminal)
// each is written with the ending signals held, after a wait with them let
// through. A row longer than a piece can be cut. The bytes written; `error`
// is set where not all of them could be.
std::size_t write_in_pieces(const Output& output, const char* bytes, std::size_t size, const std::uint32_t* ends,
                            std::size_t end_count, int& error) {
  std::size_t done = 0;
  std::size_t next_end = 0;  // the first of `ends` not yet reached
  while (done < size && error == 0) {
    const std::size_t room = output.pieces_whole_or_nothing ? room_to_write(STDOUT_FILENO) : 0;
    const std::size_t most = std::min(size, done + std::max(room, output.piece_size));
    std::size_t piece_end = most;
    if (next_end < end_count && (ends[next_end] >> 1) <= most) {
      while (next_end + 1 < end_count && (ends[next_end + 1] >> 1) <= most) ++next_end;
      piece_end = ends[next_end++] >> 1;
    }
    const auto write_piece = [&] { done += write_all(STDOUT_FILENO, bytes + done, piece_end - done, error); };
    if (room > output.piece_size) {
      hold_signals_while(HeldSignals::ending_too, [&] { write_piece(); });
    } else if (output.pieces_whole_or_nothing) {
      write_piece();
    } else {
      wait_until_writable(STDOUT_FILENO);
      hold_signals_while(HeldSignals::ending_too, [&] { write_piece(); });
    }
  }
  return done;
}

bool in_pieces(const Output& output) { return output.in_rows && output.piece_size > 0; }

HeldSignals held_while_written(const Output& output) {
  return output.in_rows ? HeldSignals::ending_too : HeldSignals::file_size_limit;
}

enum class OnFailure { exit, go_on };

// The block's first `size` bytes written, the rest moved to its front; the
// errno of a failure, else 0.
int write_front(Output& output, std::size_t size, OnFailure on_failure) {
  int error = 0;
  std::size_t written = 0;
  if (in_pieces(output)) {
    written = write_in_pieces(output, output.block.get(), size, output.row_ends.get(), output.ends_held, error);
  }
  hold_signals_while(held_while_written(output), [&] {
    if (!in_pieces(output)) written = write_all(STDOUT_FILENO, output.block.get(), size, error);
    if (output.in_rows) count_rows_written(output, written, error != 0);
    if (error != 0 && on_failure == OnFailure::exit) exit_as_output_failed(output, error);
  });
  std::memmove(output.block.get(), output.block.get() + size, output.used - size);
  output.used -= size;
  // Every row end held lies within what was written.
  output.ends_held = 0;
  output.headers_held = 0;
  return error;
}

// The block's bytes up to the end of its last whole row.
std::size_t whole_end(const Output& output) {
  return output.ends_held == 0 ? 0 : output.row_ends[output.ends_held - 1] >> 1;
}

}  // namespace

void open_output(Output& output, std::string_view program_name) {
  output = Output{};
  output.program_name = program_name;
  output.unbuffered = ::isatty(STDOUT_FILENO) != 0;
  output.block.reset(new char[output_block_size]);
}

void write_in_rows(Output& output) {
  output.in_rows = true;
  output.ends_room = output.unbuffered ? 1 : most_row_ends;
  const WaitingWrites waiting = waiting_writes(STDOUT_FILENO);
  output.piece_size = waiting.piece_size;
  output.pieces_whole_or_nothing = waiting.whole_or_nothing;
  output.unbuffered = false;
  output.row_ends.reset(new std::uint32_t[most_row_ends]);
}

void end_row(Output& output) { note_end(output, true); }

void end_header(Output& output) {
  ++output.headers_held;
  note_end(output, false);
}

void write_output_through(Output& output, std::string_view text) {
  // A table writes its whole rows and keeps the row begun; anything else, all of it.
  if (output.used + text.size() > output_block_size && whole_end(output) > 0) {
    write_front(output, whole_end(output), OnFailure::exit);
  }
  if (output.used + text.size() > output_block_size) flush_output(output);
  if (text.size() >= output_block_size) {
    // Larger than the block: straight through, a piece of the row begun.
    int error = 0;
    std::size_t written = 0;
    if (in_pieces(output)) written = write_in_pieces(output, text.data(), text.size(), nullptr, 0, error);
    hold_signals_while(held_while_written(output), [&] {
      if (!in_pieces(output)) written = write_all(STDOUT_FILENO, text.data(), text.size(), error);
      output.begun_written += written;
      if (error != 0 && output.in_rows) take_back(STDOUT_FILENO, output.begun_written);
      if (error != 0) exit_as_output_failed(output, error);
    });
    return;
  }
  std::memcpy(output.block.get() + output.used, text.data(), text.size());
  output.used += text.size();
  if (output.unbuffered) flush_output(output);
}

void flush_output(Output& output) {
  if (output.used == 0) return;
  write_front(output, output.used, OnFailure::exit);
}

void flush_output_quietly(Output& output) {
  if (output.block == nullptr) return;
  write_front(output, output.in_rows ? whole_end(output) : output.used, OnFailure::go_on);
}

void report(Output& output, std::string_view message) {
  std::string line(output.program_name);
  line += ": ";
  line += message;
  line += '\n';
  write_error(output, line);
}

void write_error(Output& output, std::string_view text) {
  flush_output(output);
  // Nothing is left to say where standard error cannot be written.
  write_ignoring_failure(STDERR_FILENO, text);
}

}  // namespace console
