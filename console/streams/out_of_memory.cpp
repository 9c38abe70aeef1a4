// SPDX-License-Identifier: MIT
#include "console/streams/out_of_memory.hpp"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <new>

#include "console/streams/output.hpp"

namespace console {
namespace {

struct OutOfMemoryWatch {
  std::string_view program_name;
  Output* output = nullptr;
  Terminal* terminal = nullptr;
};

// The one record the handlers can reach (see the header).
OutOfMemoryWatch watch;

void on_failed_new() { out_of_memory_stop(); }

// Standard output flushed, the terminal as it was (so the message is the
// last thing on the screen), then "<program>: <message>" on standard error
// in one write from the stack.
void end_of_run_message(std::string_view message) {
  if (watch.output != nullptr) flush_output_quietly(*watch.output);
  if (watch.terminal != nullptr) leave_keystroke_mode(*watch.terminal);
  char line[256];
  const std::size_t name_length = watch.program_name.size() < 128 ? watch.program_name.size() : 128;
  const std::size_t message_length = message.size() < 120 ? message.size() : 120;
  std::memcpy(line, watch.program_name.data(), name_length);
  std::memcpy(line + name_length, ": ", 2);
  std::memcpy(line + name_length + 2, message.data(), message_length);
  line[name_length + 2 + message_length] = '\n';
  [[maybe_unused]] const auto written =
      ::write(STDERR_FILENO, line, static_cast<unsigned>(name_length + message_length + 3));
}

}  // namespace

void stop_on_out_of_memory(std::string_view program_name) {
  watch.program_name = program_name;
  std::set_new_handler(on_failed_new);
  std::set_terminate(terminate_run);
}

void watch_output_for_out_of_memory(Output& output) { watch.output = &output; }

void watch_terminal_for_out_of_memory(Terminal& terminal) { watch.terminal = &terminal; }

void out_of_memory_stop() {
  end_of_run_message("out of memory");
  std::_Exit(1);
}

void uncaught_exception_stop() {
  end_of_run_message("internal error: an exception was not caught");
  std::abort();
}

}  // namespace console
