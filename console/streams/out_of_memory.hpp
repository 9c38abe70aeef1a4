// SPDX-License-Identifier: MIT
// Out of memory as a message and exit status 1, never an abort: wherever an
// allocation fails, standard output is flushed as far as it can be,
// "<program>: out of memory" goes to standard error, the terminal is
// restored if it was in keystroke mode and the run ends with exit status 1.
// Nothing is allocated on the way.
//
// The C++ runtime calls its new handler and its terminate handler without
// any context, so the program's name, its output and its terminal are kept for them in
// one record for the whole process, as a signal handler's would be.
#pragma once

#include <string_view>

#include "console/streams/output.hpp"
#include "console/terminal/terminal.hpp"

namespace console {

// Installs the handlers, first thing in main: from then on a failed `new`
// ends the run as above, and so does a terminate (terminate_run).
void stop_on_out_of_memory(std::string_view program_name);

// The output flushed, and the terminal restored, on the way out; each must
// live until the run ends.
void watch_output_for_out_of_memory(Output& output);
void watch_terminal_for_out_of_memory(Terminal& terminal);

// The stop itself: ends the run with exit status 1.
[[noreturn]] void out_of_memory_stop();

// For an exception that nothing caught, a fault of the program: the output
// flushed and the terminal restored as above, "<program>: internal error:
// an exception was not caught" on standard error, then std::abort().
[[noreturn]] void uncaught_exception_stop();

// The terminate handler (terminate_handler.cpp): out_of_memory_stop where no
// exception is active (the runtime could not allocate one to throw) or the
// exception is std::bad_alloc, else uncaught_exception_stop.
[[noreturn]] void terminate_run();

}  // namespace console
