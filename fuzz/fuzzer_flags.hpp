// SPDX-License-Identifier: MIT
// libFuzzer flags that a fuzzer adds to its command line in
// LLVMFuzzerInitialize, each one unless it is given there. Every fuzzer
// closes the standard streams of the code under test (-close_fd_mask=3):
// the programs' refusals and rows would be a line on standard error for
// almost every input. libFuzzer keeps its own and the sanitizers' reports on
// a copy of standard error; -close_fd_mask=0 on the command line shows the
// programs' messages again, for an input replayed by hand.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "console/streams/input.hpp"

namespace fuzzing {

inline constexpr std::string_view quiet_program = "-close_fd_mask=3";

// Longer inputs than libFuzzer's default, so that an input can hold an
// entry or a record beyond the longest one read whole.
inline const std::string longer_than_an_entry = "-max_len=" + std::to_string(console::longest_entry + 4096);

// Adds each of `flags` ("-name=value", kept alive by the caller) whose name is
// not already on the command line; the flags are read after
// LLVMFuzzerInitialize returns.
inline void add_flags_not_given(int* argc, char*** argv, std::initializer_list<std::string_view> flags) {
  static std::vector<char*> with_flags;
  with_flags.assign(*argv, *argv + *argc);
  for (const std::string_view flag : flags) {
    const std::string_view name = flag.substr(0, flag.find('=') + 1);
    bool given = false;
    for (int i = 1; i < *argc; ++i) given = given || std::string_view((*argv)[i]).starts_with(name);
    if (!given) with_flags.push_back(const_cast<char*>(flag.data()));
  }
  *argc = static_cast<int>(with_flags.size());
  with_flags.push_back(nullptr);
  *argv = with_flags.data();
}

}  // namespace fuzzing
