// SPDX-License-Identifier: MIT
// Number formatting for the result lines, exact and independent of the locale.
//
// A text may hold the fields "%.2f" and "%.3f"; each is replaced by the next
// value, widened to double and written in fixed point with that many
// decimals: a minus sign before a negative value (and before a negative
// zero, as printf writes it), no plus sign, no padding, at least one digit
// before the point, every digit of a large value, and rounding of the exact
// binary value to nearest with halfway cases to the even digit (703.125 with
// two decimals is 703.12). Any other character, "%" included, stands as it is.
// A field with no value left is written as it stands.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <string_view>

namespace console {

// Room for any float with up to 3 decimals: 39 digits, a sign, a point.
using FixedText = std::array<char, 48>;

// `value` (finite) in fixed point with `decimals` (0 to 3) digits after the
// point, written into `text`; the digits as they stand in it.
std::string_view write_fixed(float value, int decimals, FixedText& text);

// Hands `write` the pieces of `text` with its fields replaced by `values`,
// in order: the text between the fields as it stands, each value formatted.
// No allocation: a result line goes out as a few pieces, not a new string;
// and no search once the values are used up, so a text without values goes
// out whole.
template <class Write>
void render_text(std::string_view text, std::span<const float> values, Write&& write) {
  std::size_t piece = 0;  // where the text not yet written begins
  std::size_t at = 0;     // where the search for the next field goes on
  for (const float value : values) {
    while ((at = text.find('%', at)) != std::string_view::npos) {
      const std::string_view field = text.substr(at, 4);
      if (field == "%.2f" || field == "%.3f") break;
      ++at;
    }
    if (at == std::string_view::npos) break;
    write(std::string_view(text.data() + piece, at - piece));
    FixedText formatted;
    write(write_fixed(value, text[at + 2] - '0', formatted));
    piece = at += 4;
  }
  write(std::string_view(text.data() + piece, text.size() - piece));
}

template <class Write>
void render_text(std::string_view text, std::initializer_list<float> values, Write&& write) {
  render_text(text, std::span<const float>(values.begin(), values.size()), write);
}

}  // namespace console
