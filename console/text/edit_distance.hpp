// SPDX-License-Identifier: MIT
// How far apart two names are, for the nearest known name in a message
// ("did you mean --velocity?", the nearest saved loads).
#pragma once

#include <cstddef>
#include <string_view>

namespace console {

// The longest names compared; the characters after them are not.
inline constexpr std::size_t longest_compared_name = 31;

// The optimal string alignment distance of two names (insertions,
// deletions, substitutions and swaps of neighbours, one each), over their
// first longest_compared_name characters.
std::size_t edit_distance(std::string_view a, std::string_view b);

}  // namespace console
