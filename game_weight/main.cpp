// SPDX-License-Identifier: MIT
// game_weight: the Optimum Game Weight of a varment and a large game bullet,
// and the bullet's kinetic energy, from its weight and velocity.
//
// The screen texts stand below in the order they appear.

#include <array>
#include <string_view>

#include "console/command_line/options.hpp"
#include "console/conversation/console.hpp"
#include "console/conversation/conversation.hpp"
#include "console/conversation/screen_text.hpp"
#include "console/streams/out_of_memory.hpp"
#include "game_weight/answer_loads.hpp"
#include "game_weight/columns.hpp"
#include "game_weight/formulas.hpp"

namespace {

using game_weight::GameWeightEntries;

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

// One text, as it is written on every pass, before the first prompt.
constexpr std::string_view explanation =
    "\n"
    "\n"
    "              Varment bullets are hollow points or other\n"
    "             types that fragment readily to prevent over\n"
    "                    penetration on small game.\n"
    "\n"
    "       Large game bullets are solid or full metal jacket types\n"
    "     designed to give the maximum penetration needed for large game.\n"
    "\n";

// The prompts of a pass, in imperial or metric units, their colons in one column.
using Prompts = std::array<console::EntryPrompt<GameWeightEntries>, 2>;
constexpr std::string_view imperial_weight_prompt = "      Enter the weight of the bullet in grains: ";
constexpr Prompts imperial_prompts{
    {{&GameWeightEntries::weight, imperial_weight_prompt},
     {&GameWeightEntries::velocity, "  Enter the bullet velocity in feet per second: "}}};
constexpr std::string_view metric_weight_prompt = "       Enter the weight of the bullet in grams: ";
constexpr Prompts metric_prompts{{{&GameWeightEntries::weight, metric_weight_prompt},
                                  {&GameWeightEntries::velocity, "Enter the bullet velocity in metres per second: "}}};
static_assert(console::asks_each_field(game_weight::entry_recipe, imperial_prompts));
static_assert(console::asks_each_field(game_weight::entry_recipe, metric_prompts));

// The line end after the entries; then the units' result block
// (columns.hpp) and the repeat question.
constexpr std::string_view entries_end = "\n";

// A pass's texts in the units: the explanation with the first prompt, and
// the results with the question, each written as one piece.
struct PassTexts {
  const Prompts& prompts;
  std::string_view opening;
  console::FieldText<game_weight::text_places.size()> results;
};
constexpr PassTexts imperial_texts{
    imperial_prompts, console::joined_text<explanation, imperial_weight_prompt>.view(),
    console::split_fields<game_weight::text_places.size()>(
        console::joined_text<entries_end, game_weight::result_block, console::repeat_question>.view())};
constexpr PassTexts metric_texts{
    metric_prompts, console::joined_text<explanation, metric_weight_prompt>.view(),
    console::split_fields<game_weight::text_places.size()>(
        console::joined_text<entries_end, game_weight::metric_result_block, console::repeat_question>.view())};
// Each opening ends with the first prompt, which a refusal writes again.
static_assert(imperial_texts.opening.ends_with(imperial_prompts[0].prompt));
static_assert(metric_texts.opening.ends_with(metric_prompts[0].prompt));

// Entries, then the results in the units' block and the repeat question; an
// arithmetic fault is raised. Made for each units' texts, so that their
// sizes are known where they are copied.
template <const PassTexts& texts>
[[gnu::always_inline]] inline void run_pass_in(console::Console& screen, console::Units units) {
  const GameWeightEntries entries = console::ask_entries(screen, texts.prompts, texts.opening);
  // The line end after the entries comes before a fault stop too.
  const auto shown =
      console::computed_before(screen, entries_end, [&] { return game_weight::text_results(entries, units); });
  console::write_fields(screen, texts.results, shown);
}

void run_pass(console::Console& screen, const console::Units& units) {
  if (units == console::Units::metric) {
    run_pass_in<metric_texts>(screen, units);
  } else {
    run_pass_in<imperial_texts>(screen, units);
  }
}

constexpr console::Conversation<console::Units> conversation{.program_name = game_weight::program_name,
                                                             .introduction = write_introduction,
                                                             .clear_after_introduction = true,
                                                             .pass = run_pass};

}  // namespace

int main(int argc, char** argv) {
  console::stop_on_out_of_memory(game_weight::program_name);
  const console::CommandLine line = console::read_arguments(argc, argv, game_weight::options, usage);
  if (line.mode != console::Mode::conversation) return game_weight::answer_loads(line);
  // The conversation, in the units of --units (imperial with no argument).
  return console::run_conversation(conversation, line.units);
}
