// SPDX-License-Identifier: MIT
// The command line: no argument runs the conversation; --help and --version
// answer and end the run; anything else is an error.
#pragma once

#include <string_view>

namespace console {

// What --help says of one program; the rest of the text is the same for both.
struct Usage {
  std::string_view summary;       // what it asks for and shows, as lines
  std::string_view fault_causes;  // what stops it with an arithmetic fault
  std::string_view example;       // the entries of one pass, for `printf '...' | program`
};

// Returns where there is no argument. --help writes the usage and --version
// the program's name and version to standard output, and the run ends with
// exit status 0; any other argument is named on standard error with a hint
// of --help, and the run ends with exit status 2.
void take_arguments(int argc, char** argv, std::string_view program_name, const Usage& usage);

}  // namespace console
