// SPDX-License-Identifier: MIT
// Whether a code point is in a generated table of sorted, disjoint ranges
// (each a record with `first` and `last`), by binary search.
#pragma once

#include <algorithm>

namespace console {

template <typename Ranges>
const typename Ranges::value_type* range_of(const Ranges& ranges, char32_t code_point) {
  const auto after =
      std::upper_bound(ranges.begin(), ranges.end(), code_point,
                       [](char32_t point, const typename Ranges::value_type& r) { return point < r.first; });
  if (after == ranges.begin() || code_point > (after - 1)->last) return nullptr;
  return &*(after - 1);
}

template <typename Ranges>
bool is_in(const Ranges& ranges, char32_t code_point) {
  return range_of(ranges, code_point) != nullptr;
}

}  // namespace console
