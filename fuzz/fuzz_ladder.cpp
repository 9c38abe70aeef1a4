// SPDX-License-Identifier: MIT
// Ladders on any bytes: a text read as a ladder without a fault gives at
// least one value; a stepped ladder's values are of the entries' grammar,
// each followed by the ladder's unit where its parts carry one (which the
// caller judges against the entry's quantity), and move by its step, never
// going back, as number entry reads them (checked on the first few hundred
// values, since a ladder may be endless in practice). A list's values are
// the caller's to read as entries.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "console/numbers/ladder.hpp"
#include "console/numbers/number_entry.hpp"
#include "fuzz/fuzzer_flags.hpp"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzzing::add_flags_not_given(argc, argv, {fuzzing::quiet_program});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const console::LadderReading reading = console::read_ladder(text);
  if (reading.fault != console::LadderFault::none || reading.ladder.kind == console::LadderKind::single) return 0;
  console::LadderCursor cursor{};
  std::string_view value;
  int count = 0;
  float previous = 0.0F;
  bool any_number = false;
  const bool up = reading.ladder.step > 0;
  while (count < 300 && console::next_ladder_value(reading.ladder, cursor, value)) {
    const bool steps = reading.ladder.kind == console::LadderKind::steps;
    if (steps && !reading.ladder.unit.empty()) {
      if (!value.ends_with(reading.ladder.unit)) std::abort();
      value.remove_suffix(reading.ladder.unit.size());
    }
    const console::NumberEntry entry = console::parse_number(value);
    if (steps && entry.status == console::NumberEntryStatus::not_a_number) std::abort();
    // Rounded once each, stepped values never go back.
    if (entry.status == console::NumberEntryStatus::number) {
      if (steps && any_number && (up ? entry.value < previous : entry.value > previous)) {
        std::abort();
      }
      previous = entry.value;
      any_number = true;
    }
    ++count;
  }
  if (count == 0) std::abort();
  return 0;
}
