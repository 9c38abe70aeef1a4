// Standard output, checked: a failed write ends the run with a message and
// exit status 1 (a closed pipe still raises SIGPIPE as usual). Messages on
// standard error come after everything written before them to standard
// output, so that a combined log reads in order.
#pragma once

#include <string_view>

namespace console {

// Unbuffered at a terminal, so that every prompt shows at once; otherwise
// fully buffered and flushed before each read that may wait.
void set_up_standard_output();

// `program` names the program in the message of a failed write.
void write_output(std::string_view program, std::string_view text);

void flush_output(std::string_view program);

// Standard output flushed, then one line on standard error led by the program's name.
void report(std::string_view program, std::string_view message);

}  // namespace console
