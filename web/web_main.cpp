// SPDX-License-Identifier: MIT
// The page's one program: its first argument names the calculator
// (game_weight or powder_charge), the rest are that program's command line,
// answered as the program answers it without a conversation (loads.hpp):
// rows on standard output, usage errors and refused rows on standard error,
// the same exit statuses. The page runs it once a result is asked for, in
// an instance of its own, its standard streams caught by the page.
// `calculators --fields` writes both programs' fields as JSON
// (program_fields.hpp), which the page reads once at its start.

#include <cstdio>
#include <string>
#include <string_view>

#include "console/command_line/options.hpp"
#include "console/streams/out_of_memory.hpp"
#include "game_weight/answer_loads.hpp"
#include "game_weight/columns.hpp"
#include "powder_charge/answer_loads.hpp"
#include "powder_charge/columns.hpp"
#include "program_fields.hpp"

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

static_assert(web::plain_json_texts(game_weight::options, game_weight::columns));
static_assert(web::plain_json_texts(powder_charge::options, powder_charge::columns));

int write_fields() {
  const web::ProgramFields programs[]{{game_weight::options, game_weight::columns},
                                      {powder_charge::options, powder_charge::columns}};
  const std::string json = web::fields_json(programs);
  const bool written = std::fwrite(json.data(), 1, json.size(), stdout) == json.size();
  return std::fflush(stdout) == 0 && written ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  if (std::string_view(argv[1]) == "--fields") return write_fields();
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
