// SPDX-License-Identifier: MIT
// Texts joined into one string, in one call: messages are built of many
// pieces, and a chain of `+` would repeat its allocations and clean-ups,
// inline, at every message.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace console {

std::string joined(std::initializer_list<std::string_view> pieces);

}  // namespace console
