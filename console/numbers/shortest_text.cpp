// SPDX-License-Identifier: MIT
#include <cstddef>
#include <cstdint>

#include "console/numbers/shortest_float.hpp"

namespace console {
// One pass over the text, on the path of every batch row's entries.
bool is_shortest_text(std::string_view text) {
  const std::size_t size = text.size();
  if (size == 0 || size > 12) return false;
  std::size_t point = size;
  std::size_t first_nonzero = size;
  std::size_t last_nonzero = size;
  std::uint64_t digits = 0;
  for (std::size_t at = 0; at < size; ++at) {
    const char c = text[at];
    if (c == '.' && point == size) {
      point = at;
    } else if (c < '0' || c > '9') {
      return false;
    } else {
      digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
      if (c != '0') {
        first_nonzero = first_nonzero == size ? at : first_nonzero;
        last_nonzero = at;
      }
    }
  }
  // A whole part below 10^7 without a leading zero; a fraction ending in a digit from 1.
  if (point == 0 || point > 7 || (point > 1 && text.front() == '0')) return false;
  if (point < size && (point + 1 == size || text.back() == '0')) return false;
  if (first_nonzero == size) return size == 1;  // zero
  const std::size_t significant =
      last_nonzero - first_nonzero + 1 - (first_nonzero < point && point < last_nonzero ? 1 : 0);
  // Scientific notation: the digits, a point after the first of several, and "e+05".
  const std::size_t scientific = significant + (significant > 1 ? 1 : 0) + 4;
  if (significant == 7) {
    // Seven digits then end in the digits' last (no trailing zero), so
    // `digits` is the seven.
    const std::size_t decimals = point < size ? size - point - 1 : 0;
    return size <= scientific && digits < seven_digits_shortest_below(decimals);
  }
  return significant <= 6 && size <= scientific;
}

}  // namespace console
