#include "console/output.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace console {
namespace {

[[noreturn]] void output_failed(std::string_view program, int error) {
  const std::string line = std::string(program) + ": cannot write standard output: " + std::strerror(error) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::_Exit(1);
}

}  // namespace

void set_up_standard_output() {
  if (::isatty(STDOUT_FILENO) != 0) {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
  } else {
    // One block of 64 KiB for the life of the process, as stdio's own would
    // be: a long scripted run then costs one write per block.
    constexpr std::size_t block = 64 * 1024;
    std::setvbuf(stdout, new char[block], _IOFBF, block);
  }
}

void write_output(std::string_view program, std::string_view text) {
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) output_failed(program, errno);
}

void flush_output(std::string_view program) {
  if (std::fflush(stdout) != 0) output_failed(program, errno);
}

void report(std::string_view program, std::string_view message) {
  flush_output(program);
  std::string line(program);
  line += ": ";
  line += message;
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace console
