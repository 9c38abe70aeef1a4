// SPDX-License-Identifier: MIT
#include "console/command_line/ladder_walk.hpp"

namespace console {

void open_walk(LadderWalk& walk, std::span<const std::string_view> entry_texts) {
  walk.count = entry_texts.size();
  for (std::size_t i = 0; i < walk.count; ++i) walk.ladders[i] = read_ladder(entry_texts[i]).ladder;
  restart_walk(walk);
}

void restart_walk(LadderWalk& walk) {
  walk.cursors = {};
  walk.started = false;
}

bool next_combination(LadderWalk& walk, std::size_t& changed) {
  if (!walk.started) {
    walk.started = true;
    // The first call takes a value from every ladder, so `changed` is 0 and the caller reads them
    // all.
    for (std::size_t i = 0; i < walk.count; ++i) next_ladder_value(walk.ladders[i], walk.cursors[i], walk.texts[i]);
    changed = 0;
    return true;
  }
  // Counts like an odometer from the last entry: a spent ladder rewinds to its first value and the
  // one before it steps. With 1,2 and 5,6: 1 5, 1 6, 2 5 (`changed` 0), 2 6.
  for (std::size_t i = walk.count; i-- > 0;) {
    changed = i;
    if (next_ladder_value(walk.ladders[i], walk.cursors[i], walk.texts[i])) return true;
    walk.cursors[i] = {};
    next_ladder_value(walk.ladders[i], walk.cursors[i], walk.texts[i]);
  }
  // Every ladder is back on its first value but `started` stays set, so restart_walk must come
  // before another walk.
  return false;
}

bool is_laddered(const LadderWalk& walk, std::size_t index) { return walk.ladders[index].kind != LadderKind::single; }

}  // namespace console
