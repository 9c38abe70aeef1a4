// SPDX-License-Identifier: MIT
// What an entry's or a cost's value may be, wherever it comes from: the
// command line, a batch's row or a saved load; and the messages that refuse
// one. Every entry and cost has the limit of an entry typed or read from a
// batch (longest_entry).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "console/numbers/unit_suffixes.hpp"

namespace console {

// The most entries and costs a program has, and the most entries of a load.
inline constexpr std::size_t most_values = 8;
inline constexpr std::size_t most_load_entries = 4;

// What one entry or cost is, as its value is checked.
struct ValueRule {
  std::string_view name = {};                       // its option's name, and the messages' word ("the weight")
  bool whole_from_one = false;                      // a whole number from 1 (--reloads)
  bool above_zero = false;                          // a number above 0 (a limit: --min-energy)
  std::optional<Quantity> quantity = std::nullopt;  // what an entry measures: the units it takes
};

// The largest whole number an option takes (--reloads, --rounds, ...).
inline constexpr unsigned long most_whole_number = 16'777'216;

// Whether `text` is a whole number from 1 to 16,777,216 (every one exact in
// single precision), as --reloads is.
bool is_whole_from_one(std::string_view text);

// Why `text` cannot be the value of `value`, as a message (a negative one
// among them); empty where it can.
std::string refusal_of(const ValueRule& value, std::string_view text);

// The message for `text`, a negative number: no entry or cost is negative on
// the command line, in a batch or in a saved load (the conversation takes
// what it always took).
std::string negative_refusal(const ValueRule& value, std::string_view text);

// The message for `text`, a number with a unit `unit` that `value` does not take.
std::string unknown_unit(const ValueRule& value, std::string_view unit, std::string_view text);

}  // namespace console
