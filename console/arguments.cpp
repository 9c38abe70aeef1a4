#include "console/arguments.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace console {
namespace {

// Writes all of `text` to `stream` and ends the run: with `status`, or with
// 1 where the text could not be written (--help > /dev/full).
[[noreturn]] void answer(std::FILE* stream, std::string_view text, int status) {
  const bool written = std::fwrite(text.data(), 1, text.size(), stream) == text.size() && std::fflush(stream) == 0;
  std::exit(written ? status : 1);
}

}  // namespace

void take_arguments(int argc, char** argv, std::string_view program_name, std::string_view usage) {
  if (argc <= 1) return;
  const std::string_view argument = argv[1];
  if (argc == 2 && argument == "--help") answer(stdout, usage, 0);
  if (argc == 2 && argument == "--version") {
    answer(stdout, std::string(program_name) + " " + RELOADING_CALCULATORS_VERSION + "\n", 0);
  }
  const std::string_view unexpected =
      argument == "--help" || argument == "--version" ? std::string_view(argv[2]) : argument;
  answer(stderr,
         std::string(program_name) + ": unexpected argument '" + std::string(unexpected) + "'; try '" +
             std::string(program_name) + " --help'\n",
         2);
}

}  // namespace console
