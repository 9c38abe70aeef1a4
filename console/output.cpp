// SPDX-License-Identifier: MIT
#include "console/output.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace console {
namespace {

void write_all(int fd, const char* bytes, std::size_t size, int& error) {
  while (size > 0) {
    // At most 1 GiB a call: the count of write() is an unsigned int on Windows.
    const unsigned chunk = size < (1U << 30) ? static_cast<unsigned>(size) : (1U << 30);
    const auto written = ::write(fd, bytes, chunk);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      error = written < 0 ? errno : EIO;
      return;
    }
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
}

// The message is written piece by piece: nothing is allocated on the way out.
[[noreturn]] void exit_as_output_failed(const Output& output, int error) {
  const char* reason = std::strerror(error);
  int ignored = 0;
  for (const std::string_view piece : {output.program_name, std::string_view(": cannot write standard output: "),
                                       std::string_view(reason), std::string_view("\n")}) {
    write_all(STDERR_FILENO, piece.data(), piece.size(), ignored);
  }
  std::_Exit(1);
}

}  // namespace

void open_output(Output& output, std::string_view program_name) {
  output.program_name = program_name;
  output.unbuffered = ::isatty(STDOUT_FILENO) != 0;
  output.block.reset(new char[output_block_size]);
  output.used = 0;
}

void write_output_through(Output& output, std::string_view text) {
  if (output.used + text.size() > output_block_size) flush_output(output);
  if (text.size() >= output_block_size) {
    // Larger than the block: straight through.
    int error = 0;
    write_all(STDOUT_FILENO, text.data(), text.size(), error);
    if (error != 0) exit_as_output_failed(output, error);
    return;
  }
  std::memcpy(output.block.get() + output.used, text.data(), text.size());
  output.used += text.size();
  if (output.unbuffered) flush_output(output);
}

void flush_output(Output& output) {
  if (output.used == 0) return;
  int error = 0;
  write_all(STDOUT_FILENO, output.block.get(), output.used, error);
  output.used = 0;
  if (error != 0) exit_as_output_failed(output, error);
}

void flush_output_quietly(Output& output) {
  int ignored = 0;
  write_all(STDOUT_FILENO, output.block.get(), output.used, ignored);
  output.used = 0;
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
  int ignored = 0;
  write_all(STDERR_FILENO, text.data(), text.size(), ignored);
}

}  // namespace console
