// SPDX-License-Identifier: MIT
// Extended grapheme clusters (UAX #29): what a reader takes for one
// character, such as a letter with its combining marks, a Hangul syllable
// of jamo, a flag of two regional indicators, or an emoji with its
// modifiers and the others joined to it by ZERO WIDTH JOINER. From the
// table that tools/generate_text_properties.py writes from the Unicode
// Character Database. A byte outside UTF-8 is a character whose property
// is Other.
#pragma once

#include <cstddef>
#include <string_view>

namespace console {

// The end of the cluster that begins at byte `at` of `text` (`at` < size).
std::size_t cluster_end(std::string_view text, std::size_t at);

// The start of the cluster that ends at byte `at` of `text` (`at` > 0).
std::size_t cluster_start_before(std::string_view text, std::size_t at);

}  // namespace console
