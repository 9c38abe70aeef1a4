// SPDX-License-Identifier: MIT
// Runs a calculator as a child process with its standard input from a pipe,
// collecting its standard output and standard error and how it ended. In
// the build for the Windows programs under wine, a start that failed as
// wine's start does is made again (see run_program.cpp).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace test_support {

struct ProgramRun {
  std::string out;
  std::string err;
  int exit_code = -1;     // -1 where it was killed by a signal
  int signal_number = 0;  // the signal that ended it, if any
  // The peak resident memory of the child. A forked child starts as a copy of
  // its parent and that copy counts too, so keep the parent small (feed a
  // large input from a file) where the figure matters.
  long peak_memory_kib = 0;
};

struct RunOptions {
  bool output_to_dev_full = false;       // standard output is /dev/full instead of a pipe
  std::string input_file;                // standard input from this file instead of `input`
  bool errors_to_output = false;         // standard error on the same pipe as standard output
  long address_space_limit_kib = 0;      // above 0: the program's address space capped (ulimit -v)
  std::vector<std::string> arguments;    // after the command's words, each one whole (spaces kept)
  std::string working_directory;         // where the program starts; the test's own where empty
  std::vector<std::string> environment;  // NAME=VALUE, set for the program; NAME= with nothing unsets
  std::string output_file{};             // standard output to this file (created or emptied) instead of a pipe
  long file_size_limit_bytes = 0;        // above 0: the size of files the program writes capped (ulimit -f)
  bool output_closed = false;            // the program started with standard output closed
  bool errors_closed = false;            // the program started with standard error closed
  bool non_blocking = false;             // standard input and output pipes left O_NONBLOCK, as some parents leave them
};

ProgramRun run_program(const std::string& path, std::string_view input, RunOptions options = {});

// One step of a conversation through pipes: wait until standard output has
// shown `awaited`, then write `answer`.
struct Exchange {
  std::string awaited;
  std::string answer;
};

// Runs the program answering each prompt only once it has arrived, as a
// person (or an expect script) at the other end of a pipe would; the input
// is closed after the last answer. A prompt that never arrives (the program
// waits without having flushed it) ends the run, killed, after `hang_guard`.
ProgramRun run_conversation(const std::string& path, const std::vector<Exchange>& exchanges);

}  // namespace test_support
