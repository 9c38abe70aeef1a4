// One keystroke, as `wait_key` and `read_key_echo` return it.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace console {

struct Key {
  // The keystroke's character in UTF-8, or the single byte typed where it is
  // not UTF-8. Empty for a key without a character (an arrow or function
  // key) and at the end of input. Enter is "\r" at a terminal, "\n" from a
  // script; upper and lower case are different characters.
  std::array<char, 4> bytes{};
  std::size_t size = 0;

  std::string_view text() const { return {bytes.data(), size}; }
};

// The key for the `size` bytes at `first`; at most four are kept.
Key key_of(std::string_view character);

}  // namespace console
