// SPDX-License-Identifier: MIT
// Shell completions for a program, written from its options table, so that
// they never drift from what it takes: for bash, zsh and fish. They offer
// the long options (a name and "=" where a value follows) and the short
// ones; after an option of words (--format, --units), its words, also after
// a prefix the program takes for it (--form=); nothing after an entry, a
// cost or a count, which are numbers, nor after another text; file names
// after --loads-file and for the words after --batch, the files it reads;
// and after --load the names of the loads file's loads (the --loads-file
// given before it, else the configuration's), where it can be read. The
// build writes them (tools/write_completions.cpp) and installs them where
// each shell looks (tools/CMakeLists.txt).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "console/command_line/options.hpp"

namespace console {

enum class Shell { bash, zsh, fish };

// The shell of that name ("bash", "zsh", "fish"), if it is one.
std::optional<Shell> shell_named(std::string_view name);

// The whole script for the program's options.
std::string completion_script(const ProgramOptions& program, Shell shell);

}  // namespace console
