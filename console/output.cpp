#include "console/output.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace console {
namespace {

[[noreturn]] void output_failed(const Console& console, int error) {
  report(console, std::string("cannot write standard output: ") + std::strerror(error));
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

void write_output(const Console& console, std::string_view text) {
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) output_failed(console, errno);
}

void flush_output(const Console& console) {
  if (std::fflush(stdout) != 0) output_failed(console, errno);
}

void report(const Console& console, std::string_view message) {
  std::string line(console.program_name);
  line += ": ";
  line += message;
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace console
