// SPDX-License-Identifier: MIT
// The page's one program: its first argument names the calculator
// (game_weight or powder_charge), the rest are that program's command line,
// answered as the program answers it without a conversation (loads.hpp):
// rows on standard output, usage errors and refused rows on standard error,
// the same exit statuses. The page runs it once a result is asked for, in
// an instance of its own, its standard streams caught by the page.

#include <string_view>

#include "console/command_line/options.hpp"
#include "console/streams/out_of_memory.hpp"
#include "game_weight/answer_loads.hpp"
#include "game_weight/columns.hpp"
#include "powder_charge/answer_loads.hpp"
#include "powder_charge/columns.hpp"

namespace {

// The page never asks for --help; what it would say points to the programs' own.
constexpr console::Usage usage{"Usage: PROGRAM [OPTION]...\n",
                               "The web page's calculator: see the program's own --help.\n", "overflow", ""};

struct Calculator {
  std::string_view name;
  const console::ProgramOptions& options;
  int (*answer_loads)(const console::CommandLine& line);
};

constexpr Calculator calculators[]{{game_weight::program_name, game_weight::options, game_weight::answer_loads},
                                   {powder_charge::program_name, powder_charge::options, powder_charge::answer_loads}};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  for (const Calculator& calculator : calculators) {
    if (calculator.name != argv[1]) continue;
    console::stop_on_out_of_memory(calculator.name);
    // The program's name stands first, as in its own command line.
    const console::CommandLine line = console::read_arguments(argc - 1, argv + 1, calculator.options, usage);
    // No entry: the page has nothing to show yet (the programs would start their conversation).
    if (line.mode == console::Mode::conversation) return 0;
    return calculator.answer_loads(line);
  }
  return 2;
}
