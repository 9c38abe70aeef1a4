// SPDX-License-Identifier: MIT
// A fixed-point text as a string, for comparing with an expected one.
#pragma once

#include <string>

#include "console/numbers/number_format.hpp"

namespace test_support {

// `value` with `decimals` digits after the point, as write_fixed writes it.
inline std::string format_fixed(float value, int decimals) {
  console::FixedText text;
  return std::string(console::write_fixed(value, decimals, text));
}

}  // namespace test_support
