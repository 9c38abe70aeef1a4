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

#include <initializer_list>
#include <string>
#include <string_view>

namespace console {

// `value` (finite) in fixed point with `decimals` digits after the point.
std::string format_fixed(float value, int decimals);

// `text` with its fields replaced by `values`, in order.
std::string render_text(std::string_view text, std::initializer_list<float> values);

}  // namespace console
