// SPDX-License-Identifier: MIT
// The powers of ten that fit 64 bits, 10^0 to 10^19, for the exact decimal
// conversions of number entry and formatting. At namespace scope, so that
// the compiler builds the table once and not on each call.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace console {

inline constexpr std::array<std::uint64_t, 20> powers_of_ten = [] {
  std::array<std::uint64_t, 20> powers{};
  powers[0] = 1;
  for (std::size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 10;
  return powers;
}();

}  // namespace console
