// SPDX-License-Identifier: MIT
// powder_charge: how many bullets a supply of powder loads, and the powder
// cost of each, from the supply's weight and price and one charge's weight.
//
// The screen texts stand below in the order they appear.

#include <string_view>

#include "console/arguments.hpp"
#include "console/console.hpp"
#include "console/conversation.hpp"
#include "console/out_of_memory.hpp"
#include "powder_charge/formulas.hpp"

namespace {

// What --help says of this program.
constexpr console::Usage usage{
    "Asks for the weight of a supply of powder in pounds, its price and the\n"
    "weight of one charge in grains, and shows how many bullets the supply\n"
    "loads and the powder cost of each; then asks whether to do another\n"
    "(y or n).\n",
    "division by zero, overflow", "1 25 45"};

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

// One text with two fields, as it is written on every pass.
void write_results(console::Console& screen, const powder_charge::PowderResult& result) {
  console::write_text(screen,
                      "==========================================================================\n"
                      "         The number of bullets you can load is  %.2f.\n"
                      "                 The powder cost per bullet is $ %.3f.\n"
                      "==========================================================================\n",
                      {result.count, result.cost_per_bullet});
}

// Entries, then the results; an arithmetic fault stops the run here.
void run_pass(console::Console& screen) {
  console::write_text(screen, "\n\n");
  powder_charge::PowderEntries entries{};
  entries.powder_weight = console::ask_number(screen, "        Enter the weight of the powder in pounds: ");
  entries.powder_cost = console::ask_number(screen, "                Enter the the cost of the powder: ");
  entries.charge_weight = console::ask_number(screen, "    Enter the the weight of the charge in grains: ");
  console::write_line(screen, "");
  write_results(screen, powder_charge::compute_powder(entries));
}

}  // namespace

int main(int argc, char** argv) {
  constexpr std::string_view program_name = "powder_charge";
  console::stop_on_out_of_memory(program_name);
  console::take_arguments(argc, argv, program_name, usage);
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
      run_pass(screen);
      if (!console::ask_for_another(screen)) break;
      console::clear_screen(screen);
    }
  } catch (const console::ArithmeticFault& fault) {
    console::fault_stop(screen, fault.kind);
  }
  console::write_closing(screen);
  return 0;
}
