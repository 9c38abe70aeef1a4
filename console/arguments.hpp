// The command line: no argument runs the conversation; --help and --version
// answer and end the run; anything else is an error.
#pragma once

#include <string_view>

namespace console {

// Returns where there is no argument. --help writes `usage` and --version
// the program's name and version to standard output, and the run ends with
// exit status 0; any other argument is named on standard error with a hint
// of --help, and the run ends with exit status 2.
void take_arguments(int argc, char** argv, std::string_view program_name, std::string_view usage);

}  // namespace console
