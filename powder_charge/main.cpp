// SPDX-License-Identifier: MIT
// powder_charge: how many bullets a supply of powder loads, and the powder
// cost of each, from the supply's weight and price and one charge's weight.
//
// The screen texts stand below in the order they appear.

#include <string_view>

#include "console/command_line/loads.hpp"
#include "console/command_line/options.hpp"
#include "console/conversation/console.hpp"
#include "console/conversation/conversation.hpp"
#include "console/streams/out_of_memory.hpp"
#include "powder_charge/columns.hpp"
#include "powder_charge/formulas.hpp"

namespace {

constexpr std::string_view program_name = "powder_charge";

constexpr console::ProgramOptions options =
    console::program_options(program_name, powder_charge::columns, powder_charge::own_options);
static_assert(options.entry_count == 3, "PowderEntries holds three");

// Where each cost stands among the command line's values.
constexpr std::size_t bullet_value = options.value_index("bullet");
constexpr std::size_t primer_value = options.value_index("primer");
constexpr std::size_t case_value = options.value_index("case");
constexpr std::size_t reloads_value = options.value_index("reloads");

// What --help says of this program.
constexpr console::Usage usage{
    "Usage: powder_charge [OPTION]... POWDER PRICE CHARGE\n"
    "  or:  powder_charge [OPTION]... --powder=POUNDS --price=COST --charge=GRAINS\n"
    "  or:  powder_charge [OPTION]... --batch [FILE]...\n"
    "  or:  powder_charge [OPTION]... --load=NAME\n"
    "  or:  powder_charge\n",
    "Asks for the weight of a supply of powder in pounds, its price and the\n"
    "weight of one charge in grains, and shows how many bullets the supply\n"
    "loads and the powder cost of each; then asks whether to do another\n"
    "(y or n). With --units=metric the powder is in kilograms and the charge\n"
    "in grams. With any of --bullet, --primer, --case and --reloads it shows\n"
    "the whole cost of a round too: the powder's, the bullet's, the primer's\n"
    "and the case's divided by the times it is loaded. In a batch they may be\n"
    "columns too, a row's own over the options. With --per=50 it shows the\n"
    "cost of a box of 50 rounds too.\n",
    "division by zero, overflow",
    "  printf '1 25 45\\nn\\n' | powder_charge\n"
    "  powder_charge 1 25 45\n"
    "  powder_charge --bullet=0.25 --primer=0.05 --case=0.5 --reloads=5 1 25 45\n"
    "  powder_charge --batch --format=csv log.csv > results.csv\n"
    "  powder_charge --load='308 Win' --charge=44\n"
    "  powder_charge --per=50 1 25 40:46:0.5\n"};

void write_introduction(console::Console& screen) {
  using console::write_line;
  write_line(screen, "");
  write_line(screen, "");
  write_line(screen, "         This program determimes the number of bullets you can");
  write_line(screen, "             load and the cost per bullet from a specified");
  write_line(screen, "                  amount of powder and charge weight.");
  write_line(screen, "");
  console::write_credit_block(screen);
  write_line(screen, "");
  write_line(screen, "                   Please press any key to continue...");
}

// The prompts of a pass, in imperial or metric units, their colons in one column.
struct Prompts {
  std::string_view powder;
  std::string_view price;
  std::string_view charge;
};

constexpr Prompts imperial_prompts{
    "        Enter the weight of the powder in pounds: ", "                Enter the the cost of the powder: ",
    "    Enter the the weight of the charge in grains: "};
constexpr Prompts metric_prompts{
    "     Enter the weight of the powder in kilograms: ", "                Enter the the cost of the powder: ",
    "     Enter the the weight of the charge in grams: "};

// Entries, then the results; an arithmetic fault stops the run here.
void run_pass(console::Console& screen, console::Units units) {
  const Prompts& prompts = units == console::Units::metric ? metric_prompts : imperial_prompts;
  console::write_text(screen, "\n\n");
  powder_charge::PowderEntries entries{};
  entries.powder_weight = console::ask_number(screen, prompts.powder);
  entries.powder_cost = console::ask_number(screen, prompts.price);
  entries.charge_weight = console::ask_number(screen, prompts.charge);
  console::write_line(screen, "");
  const powder_charge::Row row = powder_charge::row_of(entries, units, nullptr, {});
  console::write_text(screen, powder_charge::result_block, {row[3], row[4]});
}

// The costs of a round: the load's, else the defaults.
powder_charge::RoundCosts round_costs_of(const console::LoadStream& loads) {
  powder_charge::RoundCosts costs;
  const auto take = [&loads](std::size_t value, float& cost) {
    if (loads.given[value]) cost = loads.values[value];
  };
  take(bullet_value, costs.bullet);
  take(primer_value, costs.primer);
  take(case_value, costs.case_cost);
  take(reloads_value, costs.reloads);
  return costs;
}

// The load of the command line, or a batch of them: a row each, no conversation.
int answer_loads(const console::CommandLine& line) {
  console::LoadStream loads;
  console::open_loads(loads, options, line, powder_charge::columns);
  const bool round = console::costs_shown(loads);
  const std::span<const std::uint32_t> counts(line.counts.data(), line.count_count);
  console::start_table(loads, powder_charge::table_of(line.units, round, counts));
  while (console::next_load(loads)) {
    try {
      const powder_charge::PowderEntries entries{loads.values[0], loads.values[1], loads.values[2]};
      const powder_charge::RoundCosts costs = round_costs_of(loads);
      const powder_charge::Row row = powder_charge::row_of(entries, line.units, round ? &costs : nullptr, counts);
      console::write_answer(loads, std::span<const float>(row.data(), powder_charge::columns.size() + counts.size()));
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

  console::Console screen;
  console::open_console(screen, program_name);

  console::clear_screen(screen);
  write_introduction(screen);
  console::wait_key(screen);
  // No clearing: the first pass is written below the introduction.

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
