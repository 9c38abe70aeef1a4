// SPDX-License-Identifier: MIT
// Display columns: how many columns of a terminal a character takes, and
// the clusters an editor moves over: a cluster is a character with the
// combining marks (and other characters of no column) after it. From the table that
// tools/generate_display_widths.py writes from the Unicode Character
// Database.
#pragma once

#include <cstddef>
#include <string_view>

namespace console {

// 2 for East Asian Wide and Fullwidth characters, 0 for combining marks,
// format and control characters, 1 for any other.
int character_columns(char32_t code_point);

// The columns of UTF-8 text; a byte outside UTF-8 takes one.
std::size_t text_columns(std::string_view text);

// The end of the cluster that begins at byte `at` of `text` (`at` < size).
std::size_t cluster_end(std::string_view text, std::size_t at);

// The start of the cluster that ends at byte `at` of `text` (`at` > 0).
std::size_t cluster_start_before(std::string_view text, std::size_t at);

}  // namespace console
