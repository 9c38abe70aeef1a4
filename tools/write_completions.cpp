// SPDX-License-Identifier: MIT
// Writes a program's shell completion script from its options table, for
// the build: write_completions PROGRAM SHELL OUTPUT, PROGRAM game_weight or
// powder_charge, SHELL bash, zsh or fish (console/command_line/completions.hpp).

#include <cstdio>
#include <fstream>
#include <string_view>

#include "console/command_line/completions.hpp"
#include "game_weight/columns.hpp"
#include "powder_charge/columns.hpp"

namespace {

constexpr console::ProgramOptions programs[] = {
    game_weight::options,
    powder_charge::options,
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("usage: write_completions PROGRAM SHELL OUTPUT\n", stderr);
    return 2;
  }
  const std::optional<console::Shell> shell = console::shell_named(argv[2]);
  for (const console::ProgramOptions& program : programs) {
    if (program.program_name != argv[1] || !shell) continue;
    std::ofstream output(argv[3], std::ios::binary);
    output << console::completion_script(program, *shell);
    output.close();
    if (!output) {
      std::fprintf(stderr, "write_completions: cannot write %s\n", argv[3]);
      return 1;
    }
    return 0;
  }
  std::fprintf(stderr, "write_completions: no program %s or shell %s\n", argv[1], argv[2]);
  return 2;
}
