// SPDX-License-Identifier: MIT
#include "console/text/joined.hpp"

namespace console {

// Builds message text: the pieces are measured first, so that one reservation holds them all, and
// counts get their commas.
std::string joined(std::initializer_list<std::string_view> pieces) {
  std::size_t size = 0;
  for (const std::string_view piece : pieces) size += piece.size();
  std::string text;
  text.reserve(size);
  for (const std::string_view piece : pieces) text += piece;
  return text;
}

std::string grouped_digits(unsigned long long count) {
  std::string digits = std::to_string(count);
  // Working from the right keeps earlier positions valid: 1234567 gets commas at 4, then 1.
  for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, 1, ',');
  return digits;
}

}  // namespace console
