// Runs a calculator as a child process with its standard input from a pipe,
// collecting its standard output and standard error and how it ended.
#pragma once

#include <string>
#include <string_view>

namespace test_support {

struct ProgramRun {
  std::string out;
  std::string err;
  int exit_code = -1;      // -1 where it was killed by a signal
  int signal_number = 0;   // the signal that ended it, if any
  // The peak resident memory of the child. A forked child starts as a copy of
  // its parent and that copy counts too, so keep the parent small (feed a
  // large input from a file) where the figure matters.
  long peak_memory_kib = 0;
};

struct RunOptions {
  bool output_to_dev_full = false;  // standard output is /dev/full instead of a pipe
  std::string input_file;           // standard input from this file instead of `input`
};

ProgramRun run_program(const std::string& path, std::string_view input, RunOptions options = {});

}  // namespace test_support
