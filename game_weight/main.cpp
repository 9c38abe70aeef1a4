// SPDX-License-Identifier: MIT
// game_weight: the Optimum Game Weight of a varment and a large game bullet,
// and the bullet's kinetic energy, from its weight and velocity.
//
// The screen texts stand below in the order they appear.

#include <string_view>

#include "console/command_line/loads.hpp"
#include "console/command_line/options.hpp"
#include "console/conversation/console.hpp"
#include "console/conversation/conversation.hpp"
#include "console/streams/out_of_memory.hpp"
#include "game_weight/columns.hpp"
#include "game_weight/formulas.hpp"

namespace {

constexpr std::string_view program_name = "game_weight";

constexpr console::ProgramOptions options = console::program_options(program_name, game_weight::columns);
static_assert(options.entry_count == 2, "GameWeightEntries holds two");

// What --help says of this program.
constexpr console::Usage usage{
    "Usage: game_weight [OPTION]... WEIGHT VELOCITY\n"
    "  or:  game_weight [OPTION]... --weight=GRAINS --velocity=FPS\n"
    "  or:  game_weight [OPTION]... --batch [FILE]...\n"
    "  or:  game_weight [OPTION]... --load=NAME\n"
    "  or:  game_weight\n",
    "Asks for a bullet's weight in grains and its velocity in feet per second,\n"
    "and shows the Optimum Game Weight in pounds for a varment and for a large\n"
    "game bullet, and the kinetic energy in foot-pounds; then asks whether to\n"
    "do another (y or n). With --units=metric the entries are in grams and\n"
    "metres per second, the game weights in kilograms and the energy in joules,\n"
    "in the conversation too.\n",
    "overflow",
    "  printf '150 3000\\nn\\n' | game_weight\n"
    "  game_weight 150 3000\n"
    "  game_weight --format=json --weight=150 --velocity=3000\n"
    "  game_weight --batch --format=csv log.csv > results.csv\n"
    "  game_weight --batch --weight=150 --format=csv range.csv\n"
    "  game_weight --load='308 Win' --format=json\n"
    "  game_weight 150,165,180 2400:3200:100\n"};

void write_introduction(console::Console& screen) {
  using console::write_line;
  write_line(screen, "");
  write_line(screen, "");
  write_line(screen, "              This program determines the Optimum Game Weight");
  write_line(screen, "        for specific bullet type, bullet weight, and bullet velocity.");
  write_line(screen, "       This program is derived from the formula given in the Lyman");
  write_line(screen, "     47th Edition Reloading Handbook.  This is only a guide and should");
  write_line(screen, "       NOT be used exclusively to determine the bullets you use for");
  write_line(screen, "                          ANY specific game.");
  write_line(screen, "");
  write_line(screen, "     The Author of this progam assumes NO liability for any damages");
  write_line(screen, "                      resulting from its use.");
  write_line(screen, "");
  console::write_credit_block(screen);
  write_line(screen, "");
  write_line(screen, "");
  write_line(screen, "                   Please press any key to continue...");
}

// One text, as it is written on every pass.
void write_explanation(console::Console& screen) {
  console::write_text(screen,
                      "\n"
                      "\n"
                      "              Varment bullets are hollow points or other\n"
                      "             types that fragment readily to prevent over\n"
                      "                    penetration on small game.\n"
                      "\n"
                      "       Large game bullets are solid or full metal jacket types\n"
                      "     designed to give the maximum penetration needed for large game.\n"
                      "\n");
}

// The prompts of a pass, in imperial or metric units, their colons in one column.
struct Prompts {
  std::string_view weight;
  std::string_view velocity;
};

constexpr Prompts imperial_prompts{"      Enter the weight of the bullet in grains: ",
                                   "  Enter the bullet velocity in feet per second: "};
constexpr Prompts metric_prompts{"       Enter the weight of the bullet in grams: ",
                                 "Enter the bullet velocity in metres per second: "};

// Entries, then the results in the units' block; an arithmetic fault stops the run here.
void run_pass(console::Console& screen, console::Units units) {
  const Prompts& prompts = units == console::Units::metric ? metric_prompts : imperial_prompts;
  write_explanation(screen);
  game_weight::GameWeightEntries entries{};
  entries.weight = console::ask_number(screen, prompts.weight);
  entries.velocity = console::ask_number(screen, prompts.velocity);
  console::write_line(screen, "");
  const game_weight::Row row = game_weight::row_of(entries, units);
  console::write_text(screen, game_weight::table_of(units).text, {row[2], row[3], row[4]});
}

// The load of the command line, or a batch of them: a row each, no conversation.
int answer_loads(const console::CommandLine& line) {
  console::LoadStream loads;
  console::open_loads(loads, options, line, game_weight::columns);
  console::start_table(loads, game_weight::table_of(line.units));
  while (console::next_load(loads)) {
    try {
      const game_weight::GameWeightEntries entries{loads.values[0], loads.values[1]};
      console::write_answer(loads, game_weight::row_of(entries, line.units));
    } catch (const console::ArithmeticFault& fault) {
      console::load_faulted(loads, fault.kind);
    }
  }
  return console::close_loads(loads);
}

}  // namespace

int main(int argc, char** argv) {
  console::stop_on_out_of_memory(program_name);
  const console::CommandLine line = console::read_arguments(argc, argv, options, usage);
  if (line.mode != console::Mode::conversation) return answer_loads(line);
  // The conversation, in the units of --units (imperial with no argument).

  console::Console screen;
  console::open_console(screen, program_name);

  console::clear_screen(screen);
  write_introduction(screen);
  console::wait_key(screen);
  console::clear_screen(screen);

  // Passes for as long as the answer is y or Y, each after the first on a
  // cleared screen; an arithmetic fault in a pass is the fault stop.
  try {
    for (;;) {
      run_pass(screen, line.units);
      if (!console::ask_for_another(screen)) break;
      console::clear_screen(screen);
    }
  } catch (const console::ArithmeticFault& fault) {
    console::fault_stop(screen, fault.kind);
  }
  console::write_closing(screen);
  return 0;
}
