// SPDX-License-Identifier: MIT
#include "console/arguments.hpp"
#include "console/version.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace console {
namespace {

// Writes all of `text` to `stream` and ends the run: with `status`, or with
// 1 where the text could not be written (--help > /dev/full).
[[noreturn]] void answer(std::FILE* stream, std::string_view text, int status) {
  // fwrite may succeed by filling the buffer alone, so the flush is what brings a failed write to
  // light while the status can still change. A failure replaces even status 2 with 1.
  const bool written = std::fwrite(text.data(), 1, text.size(), stream) == text.size() && std::fflush(stream) == 0;
  std::exit(written ? status : 1);
}

// The summary has to end its own last line, since the single newline after it then makes the blank
// line. The example is given without a final newline and with its inner ones as backslash and n,
// for the shell's printf to expand: 150\n3000 becomes printf '150\n3000\nn\n'.
std::string help_text(std::string_view program_name, const Usage& usage) {
  const std::string name(program_name);
  return "Usage: " + name + " [--help | --version]\n\n" + std::string(usage.summary) +
         "\n"
         "At a terminal the entries are typed on an edited line (Up recalls earlier\n"
         "ones) and keys are single keystrokes. From a pipe or a file the entries\n"
         "are read in turn and the answer is the first character of the next line.\n"
         "\n"
         "Options:\n"
         "  --help     show this text and exit\n"
         "  --version  show the program's name and version and exit\n"
         "\n"
         "Exit status:\n"
         "  0  the run ended after the last pass\n"
         "  1  the input ended before the entries were complete, or output failed\n"
         "  2  an argument was not understood\n"
         "  3  an arithmetic fault (" +
         std::string(usage.fault_causes) +
         ") stopped the run\n"
         "\n"
         "Example:\n"
         "  printf '" +
         std::string(usage.example) + "\\nn\\n' | " + name + "\n";
}

}  // namespace

void take_arguments(int argc, char** argv, std::string_view program_name, const Usage& usage) {
  // Also covers an argc of 0, where argv[1] must not be read.
  if (argc <= 1) return;
  const std::string_view argument = argv[1];
  // The exact count makes an option followed by anything else an error.
  if (argc == 2 && argument == "--help") answer(stdout, help_text(program_name, usage), 0);
  if (argc == 2 && argument == "--version") {
    answer(stdout, std::string(program_name) + " " + program_version + "\n", 0);
  }
  // A known option gets this far only with something after it, so argv[2] exists and is the one to
  // name: "--help x" reports x, and so does "x --help".
  const std::string_view unexpected =
      argument == "--help" || argument == "--version" ? std::string_view(argv[2]) : argument;
  answer(stderr,
         std::string(program_name) + ": unexpected argument '" + std::string(unexpected) + "'; try '" +
             std::string(program_name) + " --help'\n",
         2);
}

}  // namespace console
