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
#include <string>
#include <string_view>

namespace console {

// Room for any float with up to 3 decimals: 39 digits, a sign, a point.
using FixedText = std::array<char, 48>;

// `value` (finite) in fixed point with `decimals` (0 to 3) digits after the
// point, in `text`; the length written.
std::size_t write_fixed(float value, int decimals, FixedText& text);

// The same as a string.
std::string format_fixed(float value, int decimals);

// Hands `write` the pieces of `text` with its fields replaced by `values`,
// in order: the text between the fields as it stands, each value formatted.
// No allocation: a result line goes out as a few pieces, not a new string.
template <class Write>
void render_text(std::string_view text, std::initializer_list<float> values, Write&& write) {
  const float* next_value = values.begin();
  std::size_t piece = 0;
  for (std::size_t at = text.find('%'); at != std::string_view::npos && next_value != values.end();
       at = text.find('%', at + 1)) {
    const std::string_view field = text.substr(at, 4);
    if (field != "%.2f" && field != "%.3f") continue;
    write(text.substr(piece, at - piece));
    FixedText formatted;
    write(std::string_view(formatted.data(), write_fixed(*next_value++, field[2] - '0', formatted)));
    piece = at + 4;
    at += 3;
  }
  write(text.substr(piece));
}

}  // namespace console
