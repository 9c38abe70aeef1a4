// SPDX-License-Identifier: MIT
// The pieces of the conversation that both calculators share: the credit
// block, the prompts for entries and the repeat question.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

#include "console/conversation/console.hpp"
#include "console/conversation/record.hpp"
#include "console/conversation/screen_text.hpp"
#include "console/numbers/arithmetic.hpp"

namespace console {

// The credit block, on the introduction screen and at the end of a run.
inline constexpr std::string_view credit_first_line =
    "                     Reloading Calculators, by the Reloader's Bench team";
inline constexpr std::string_view credit_second_line = "                            Written for hand loaders";

// The repeat question, led by the blank line before it: written by the
// pass, after its results.
inline constexpr std::string_view repeat_question = "\n       Would you like to do another (y or n)? ";

void write_credit_block(Console& console);

// Writes the prompt (no line end) and reads its entry; ends the run as
// read_number does.
inline float ask_number(Console& console, std::string_view prompt) {
  write_text(console, prompt);
  return read_number(console, prompt);
}

// The answer to the repeat question, which the pass wrote last: the echoed
// key and a line end; true for y or Y.
bool answer_another(Console& console);

// A blank line, the credit block, and the output flushed: the end of a run.
void write_closing(Console& console);

// An entry's prompt and the field of the program's entries it fills.
template <typename Entries>
struct EntryPrompt {
  float Entries::*entry = nullptr;
  std::string_view prompt;
};

// Each prompt in turn, its entry read into its field; `opening`, the text
// before the first prompt with that prompt at its end, is written for the
// first, in one piece.
template <typename Entries, std::size_t N, std::size_t... later>
[[gnu::always_inline]] inline Entries ask_entries(Console& console, const std::array<EntryPrompt<Entries>, N>& prompts,
                                                  std::string_view opening, std::index_sequence<later...> /*later*/) {
  Entries entries{};
  write_piece(console, opening);
  entries.*prompts[0].entry = read_number(console, prompts[0].prompt);
  ((entries.*prompts[later + 1].entry = ask_number(console, prompts[later + 1].prompt)), ...);
  return entries;
}
template <typename Entries, std::size_t N>
[[gnu::always_inline]] inline Entries ask_entries(Console& console, const std::array<EntryPrompt<Entries>, N>& prompts,
                                                  std::string_view opening) {
  return ask_entries(console, prompts, opening, std::make_index_sequence<N - 1>());
}

// A program's conversation, its screens handed as plain functions; a pass
// takes the program's settings (its units).
template <typename Settings>
struct Conversation {
  std::string_view program_name;
  void (*introduction)(Console& console) = nullptr;
  bool clear_after_introduction = true;  // else the first pass is written below it
  // Entries, then the results and the repeat question; an arithmetic fault
  // is raised before the results are written.
  void (*pass)(Console& console, const Settings& settings) = nullptr;
};

// The whole conversation: the introduction on a cleared screen, a key, then
// passes for as long as the answer is y or Y, each after the first on a
// cleared screen; an arithmetic fault in a pass is the fault stop. The exit status.
template <typename Settings>
int run_conversation(const Conversation<Settings>& conversation, const Settings& settings) {
  Console screen;
  open_console(screen, conversation.program_name);
  clear_screen(screen);
  conversation.introduction(screen);
  wait_key(screen);
  if (conversation.clear_after_introduction) clear_screen(screen);
  try {
    for (;;) {
      conversation.pass(screen, settings);
      if (!answer_another(screen)) break;
      clear_screen(screen);
    }
  } catch (const ArithmeticFault& fault) {
    fault_stop(screen, fault.kind);
  }
  write_closing(screen);
  return 0;
}

}  // namespace console
