// SPDX-License-Identifier: MIT
// Starting the program under test in a child process. The command is a path,
// or a path with arguments separated by spaces: a program built for another
// processor is named with the emulator that runs it, for example
// "qemu-aarch64 -L /usr/aarch64-linux-gnu build-aarch64/bin/game_weight".
#pragma once

#include <string>
#include <vector>

namespace test_support {

// Replaces the calling (child) process with `command`, with `arguments`
// after its words, each one whole (spaces and all); exits 127 where it
// cannot be started. A limit above 0 caps the address space of the program
// started (setrlimit RLIMIT_AS, as `ulimit -v` does), set last before it.
[[noreturn]] void exec_command(const std::string& command, long address_space_limit_kib = 0,
                               const std::vector<std::string>& arguments = {});

// Moves a descriptor the parent made for a child's standard streams to 3 or
// above, close-on-exec. Where the test itself runs with a standard stream
// closed, a new pipe end could otherwise be that stream's own number, and
// the child's dup2() onto it would keep its close-on-exec flag.
int clear_of_standard_streams(int fd);

}  // namespace test_support
