// SPDX-License-Identifier: MIT
// Every combination of the ladders of a load's entries, one at a time, in
// the prompts' order with the first entry's ladder changing slowest; never
// stored, so that a walk of any length takes the memory of one load. An
// entry that is not a ladder keeps its one value in every combination.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "console/command_line/value_rules.hpp"
#include "console/numbers/ladder.hpp"

namespace console {

struct LadderWalk {
  std::array<Ladder, most_load_entries> ladders{};
  std::array<LadderCursor, most_load_entries> cursors{};
  std::array<std::string_view, most_load_entries> texts{};  // each entry's value in the combination taken last
  std::size_t count = 0;
  bool started = false;
};

// A walk over the ladders of `entry_texts` (an entry's text on the command
// line, read already as a ladder without a fault, or a single value).
void open_walk(LadderWalk& walk, std::span<const std::string_view> entry_texts);

// Back to before the first combination.
void restart_walk(LadderWalk& walk);

// The next combination in `walk.texts`; false after the last. `changed` is
// the first entry whose value changed: those before it keep theirs.
bool next_combination(LadderWalk& walk, std::size_t& changed);

// Whether entry `index` is a ladder of more than its own text.
bool is_laddered(const LadderWalk& walk, std::size_t index);

}  // namespace console
