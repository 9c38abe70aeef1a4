// SPDX-License-Identifier: MIT
// Every text of up to `longest` characters over `alphabet`, the empty text
// first, shorter texts before longer: for tests that try each short input a
// reader may meet.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace test_support {

inline std::vector<std::string> every_text(std::string_view alphabet, std::size_t longest) {
  std::vector<std::string> texts{""};
  for (std::size_t length = 1, from = 0; length <= longest; ++length) {
    const std::size_t to = texts.size();
    for (std::size_t i = from; i < to; ++i) {
      for (const char c : alphabet) texts.push_back(texts[i] + c);
    }
    from = to;
  }
  return texts;
}

}  // namespace test_support
