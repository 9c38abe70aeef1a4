// SPDX-License-Identifier: MIT
// The pieces of the conversation that both calculators share: the credit
// block, the prompts for entries and the repeat question.
#pragma once

#include <string_view>

#include "console/conversation/record.hpp"

namespace console {

// The credit block, on the introduction screen and at the end of a run.
inline constexpr std::string_view credit_first_line =
    "                     Reloading Calculators, by the Reloader's Bench team";
inline constexpr std::string_view credit_second_line = "                            Written for hand loaders";

// The repeat question, led by the blank line before it: one piece, as it
// is written on every pass.
inline constexpr std::string_view repeat_question = "\n       Would you like to do another (y or n)? ";

void write_credit_block(Console& console);

// Writes the prompt (no line end) and reads its entry; ends the run as
// read_number does.
float ask_number(Console& console, std::string_view prompt);

// A blank line, the repeat question, the echoed key and a line end: true for y or Y.
bool ask_for_another(Console& console);

// A blank line, the credit block, and the output flushed: the end of a run.
void write_closing(Console& console);

}  // namespace console
