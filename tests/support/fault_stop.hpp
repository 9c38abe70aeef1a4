// SPDX-License-Identifier: MIT
// What the fault stop writes on standard error, for the tests to expect.
#pragma once

#include <string>
#include <string_view>

namespace test_support {

// The two lines of the fault stop exactly, with `line_end` after each
// ("\r\n" from a terminal).
inline std::string fault_stop_message(std::string_view name, std::string_view line_end = "\n") {
  return "Floating point error: " + std::string(name) + "." + std::string(line_end) + "Abnormal program termination" +
         std::string(line_end);
}

// The same as a whole-text pattern for a death test.
inline std::string fault_stop_pattern(std::string_view name) {
  return "^Floating point error: " + std::string(name) + "\\.\nAbnormal program termination\n$";
}

}  // namespace test_support
