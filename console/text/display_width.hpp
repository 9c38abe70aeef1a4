// SPDX-License-Identifier: MIT
// Display columns: how many columns of a terminal a character and a
// grapheme cluster take, and the units an editor moves over, which are the
// clusters (grapheme.hpp). From the tables that
// tools/generate_display_widths.py and tools/generate_text_properties.py
// write from the Unicode Character Database.
#pragma once

#include <cstddef>
#include <string_view>

#include "console/text/grapheme.hpp"

namespace console {

// 2 for East Asian Wide and Fullwidth characters, 0 for combining marks,
// format and control characters, 1 for any other.
int character_columns(char32_t code_point);

// The columns of one grapheme cluster: those of its first character, or two
// for an emoji presentation sequence (a character, then U+FE0F) and for a
// flag (two regional indicators), as most terminals draw them.
int cluster_columns(std::string_view cluster);

// Whether terminals disagree on the columns of a cluster: an emoji sequence
// (with a skin-tone modifier, a ZERO WIDTH JOINER, U+FE0F, a keycap or tag
// characters) or regional indicators. tmux 3.3 draws an emoji with a
// skin-tone modifier in four columns, xterm in two.
bool cluster_width_in_doubt(std::string_view cluster);

// The most columns a terminal may draw a cluster in: two for each of its
// characters that takes a column.
int widest_cluster_columns(std::string_view cluster);

// The columns of UTF-8 text, cluster by cluster; a byte outside UTF-8 takes one.
std::size_t text_columns(std::string_view text);

}  // namespace console
