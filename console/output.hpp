// Standard output, checked: a failed write ends the run with a message and
// exit status 1 (a closed pipe still raises SIGPIPE as usual).
#pragma once

#include <string_view>

#include "console/record.hpp"

namespace console {

// Unbuffered at a terminal, so that every prompt shows at once; otherwise
// fully buffered and flushed before each read that may wait.
void set_up_standard_output();

void write_output(const Console& console, std::string_view text);

void flush_output(const Console& console);

// One line on standard error, led by the program's name.
void report(const Console& console, std::string_view message);

}  // namespace console
