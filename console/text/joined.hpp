// SPDX-License-Identifier: MIT
// Texts joined into one string, in one call: messages are built of many
// pieces, and a chain of `+` would repeat its allocations and clean-ups,
// inline, at every message. And counts as the messages write them.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace console {

std::string joined(std::initializer_list<std::string_view> pieces);

// The count in decimal digits, grouped by three with commas: 122,880.
std::string grouped_digits(unsigned long long count);

}  // namespace console
