// SPDX-License-Identifier: MIT
#include "console/text/edit_distance.hpp"

#include <algorithm>
#include <array>

namespace console {

// Fills the distance table row by row, keeping only the last three rows: current[j] is the
// distance between the first i characters of `a` and the first j of `b`.
std::size_t edit_distance(std::string_view a, std::string_view b) {
  a = a.substr(0, longest_compared_name);
  b = b.substr(0, longest_compared_name);
  using Row = std::array<std::size_t, longest_compared_name + 1>;
  Row before{}, previous{}, current{};
  for (std::size_t j = 0; j <= b.size(); ++j) previous[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    current[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t substitution = previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
      current[j] = std::min({previous[j] + 1, current[j - 1] + 1, substitution});
      // A swap builds on the row two back: for "ab" and "ba", before[0] + 1 = 1 beats the 2 found
      // above.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        current[j] = std::min(current[j], before[j - 2] + 1);
      }
    }
    before = previous;
    previous = current;
  }
  return previous[b.size()];
}

}  // namespace console
