// SPDX-License-Identifier: MIT
// An entry's text as a ladder of values, read one at a time:
//
// - `START:STOP:STEP`: START, START+STEP, ... up to STOP, included where a
//   step lands on it; a negative STEP goes down. The values are stepped in
//   decimal, exactly, from the digits of the text (0.1:0.5:0.1 is five
//   values, the third 0.3), and each is given as a decimal text that number
//   entry then reads like any other entry, rounding it once. The parts may
//   carry one unit, the same on each (150gr:160gr:5gr), which each value's
//   text carries too ("155gr") for the entry to read.
// - `A,B,C`: those texts, in that order, each an entry for the caller to
//   read (and to refuse) like any other. Two items that are both digits
//   alone (the first may have a sign) with one or two digits in the second
//   (`45,5`, `0,5`, `150,25`) read as a decimal written with a comma too, and
//   are refused as such: `45.5` is the decimal, `45,5.0` the list. A second
//   item of three digits is a list (`2400,2800`, `150,165`), as a thousands
//   separator would write it only with a leading 0, refused as grouped.
// - A STEP no larger than the spacing of single-precision values at the
//   larger of START and STOP in size is refused: two values of the ladder
//   could then enter as the same number (`150:151:1e-30`, or
//   `1:2e7:1` beyond 2^24).
// - Anything else: the text itself, the one value.
//
// A ladder is never stored as its values: a cursor holds where it stands, so
// a ladder of any length takes the same memory as one value.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "console/numbers/working.hpp"  // the 128-bit integers

namespace console {

enum class LadderKind { single, steps, list };

// Why a text is not a ladder.
enum class LadderFault {
  none,
  missing_part,     // "2400:3200", "2400::100", "150,,160"
  too_many_parts,   // "1:2:3:4"
  not_a_number,     // a part of START:STOP:STEP outside the entries' grammar; `bad_part` names it
  grouped_digits,   // "3,000": a list value after the first that starts with 0 and a digit,
                    // as a thousands separator writes it; `Ladder::bad_part` names it
  decimal_comma,    // "45,5": two plain numbers, the second of one or two digits, which read as
                    // a decimal with a comma as well as a list; `bad_part` is the second
  zero_step,        // "1:2:0"
  step_too_fine,    // "150:151:1e-30": the step does not exceed the spacing of single-precision
                    // values at the larger of START and STOP, so two values may enter alike
  step_away,        // "1:2:-1": the step leads away from STOP
  too_many_digits,  // START, STOP and STEP on one decimal scale need more than 126 bits
  units_differ,     // "150gr:10g:1gr": a part without the unit of START, or with another; `bad_part` names it
};

__extension__ typedef __int128 int128;

struct Ladder {
  LadderKind kind = LadderKind::single;
  std::string_view text;
  // Steps: the values are (start + k × step) × 10^exponent.
  int128 start = 0;
  int128 stop = 0;
  int128 step = 0;
  long long exponent = 0;
  std::string_view unit;  // steps: the unit each part carries ("gr"), or none
};

struct LadderReading {
  Ladder ladder;
  LadderFault fault = LadderFault::none;
  std::string_view bad_part;  // the part that is not a number
};

// `text` read as a ladder; a text without ':' or ',' is a single value,
// refused or not later as an entry.
LadderReading read_ladder(std::string_view text);

// Room for a stepped value's text: a sign, 39 digits, a point, an exponent,
// a unit of at most most_unit_characters.
inline constexpr std::size_t most_unit_characters = 8;
using LadderText = std::array<char, 64 + most_unit_characters>;

// Where a walk along a ladder stands.
struct LadderCursor {
  int128 current = 0;    // steps: the scaled value due next
  std::size_t at = 0;    // a list: where the item due next begins; single: 1 once given
  bool started = false;  // steps: current holds a value
  LadderText text{};     // the stepped value last given
};

// The ladder's next value, its text pointing into the ladder's text or into
// `cursor.text`; false once every value was given. A cursor value-initialised
// ({}) starts at the first value.
bool next_ladder_value(const Ladder& ladder, LadderCursor& cursor, std::string_view& value);

}  // namespace console
