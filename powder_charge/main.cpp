// SPDX-License-Identifier: MIT
// powder_charge: how many bullets a supply of powder loads, and the powder
// cost of each, from the supply's weight and price and one charge's weight.
//
// The screen texts stand below in the order they appear.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "console/command_line/options.hpp"
#include "console/conversation/console.hpp"
#include "console/conversation/conversation.hpp"
#include "console/conversation/screen_text.hpp"
#include "console/streams/out_of_memory.hpp"
#include "powder_charge/answer_loads.hpp"
#include "powder_charge/columns.hpp"
#include "powder_charge/formulas.hpp"

namespace {

using powder_charge::PowderEntries;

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

// The blank lines before the first prompt of a pass.
constexpr std::string_view pass_start = "\n\n";

// The prompts of a pass, in imperial or metric units, their colons in one column.
using Prompts = std::array<console::EntryPrompt<PowderEntries>, 3>;
constexpr std::string_view imperial_powder_prompt = "        Enter the weight of the powder in pounds: ";
constexpr Prompts imperial_prompts{
    {{&PowderEntries::powder_weight, imperial_powder_prompt},
     {&PowderEntries::powder_cost, "                Enter the the cost of the powder: "},
     {&PowderEntries::charge_weight, "    Enter the the weight of the charge in grains: "}}};
constexpr std::string_view metric_powder_prompt = "     Enter the weight of the powder in kilograms: ";
constexpr Prompts metric_prompts{
    {{&PowderEntries::powder_weight, metric_powder_prompt},
     {&PowderEntries::powder_cost, "                Enter the the cost of the powder: "},
     {&PowderEntries::charge_weight, "     Enter the the weight of the charge in grams: "}}};
static_assert(console::asks_each_field(powder_charge::entry_recipe, imperial_prompts));
static_assert(console::asks_each_field(powder_charge::entry_recipe, metric_prompts));

// The line end after the entries; then the result block (columns.hpp) and
// the repeat question.
constexpr std::string_view entries_end = "\n";

// A pass's texts in the units: the blank lines with the first prompt, and
// the results with the question, each written as one piece.
struct PassTexts {
  const Prompts& prompts;
  std::string_view opening;
};
constexpr PassTexts imperial_texts{imperial_prompts, console::joined_text<pass_start, imperial_powder_prompt>.view()};
constexpr PassTexts metric_texts{metric_prompts, console::joined_text<pass_start, metric_powder_prompt>.view()};
// Each opening ends with the first prompt, which a refusal writes again.
static_assert(imperial_texts.opening.ends_with(imperial_prompts[0].prompt));
static_assert(metric_texts.opening.ends_with(metric_prompts[0].prompt));
constexpr auto results = console::split_fields<powder_charge::text_places.size()>(
    console::joined_text<entries_end, powder_charge::result_block, console::repeat_question>.view());

// Entries, then the results and the repeat question; an arithmetic fault
// is raised. Made for each units' texts, so that their sizes are known
// where they are copied.
template <const PassTexts& texts>
[[gnu::always_inline]] inline void run_pass_in(console::Console& screen, console::Units units) {
  const PowderEntries entries = console::ask_entries(screen, texts.prompts, texts.opening);
  // The line end after the entries comes before a fault stop too.
  const auto shown =
      console::computed_before(screen, entries_end, [&] { return powder_charge::text_results(entries, units); });
  console::write_fields(screen, results, shown);
}

void run_pass(console::Console& screen, const console::Units& units) {
  if (units == console::Units::metric) {
    run_pass_in<metric_texts>(screen, units);
  } else {
    run_pass_in<imperial_texts>(screen, units);
  }
}

constexpr console::Conversation<console::Units> conversation{
    .program_name = powder_charge::program_name,
    .introduction = write_introduction,
    // No clearing: the first pass is written below the introduction.
    .clear_after_introduction = false,
    .pass = run_pass};

}  // namespace

int main(int argc, char** argv) {
  console::stop_on_out_of_memory(powder_charge::program_name);
  const console::CommandLine line = console::read_arguments(argc, argv, powder_charge::options, usage);
  if (line.mode != console::Mode::conversation) return powder_charge::answer_loads(line);
  return console::run_conversation(conversation, line.units);
}
