// Starting the program under test in a child process. The command is a path,
// or a path with arguments separated by spaces: a program built for another
// processor is named with the emulator that runs it, for example
// "qemu-aarch64 -L /usr/aarch64-linux-gnu build-aarch64/bin/game_weight".
#pragma once

#include <string>

namespace test_support {

// Replaces the calling (child) process with `command`; exits 127 where it
// cannot be started.
[[noreturn]] void exec_command(const std::string& command);

}  // namespace test_support
