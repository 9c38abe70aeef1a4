// SPDX-License-Identifier: MIT
#include "console/text/windows_1252.hpp"

#include <array>
#include <cstdint>
#include <cstring>

#include "console/text/utf8.hpp"

namespace console {
namespace {

// The code points of 0x80 to 0x9F; an undefined byte keeps its own number.
constexpr std::array<char16_t, 32> high_controls{0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                                 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

bool is_utf8(std::string_view text) {
  // Plain ASCII, nearly every text, eight bytes at a time.
  std::size_t at = 0;
  // The bound keeps the eight-byte load inside the text; up to seven bytes at the end are left to
  // the loops below.
  for (; at + 8 <= text.size(); at += 8) {
    std::uint64_t block = 0;
    std::memcpy(&block, text.data() + at, sizeof block);
    // The mask keeps each byte's top bit, so non-zero means a non-ASCII byte in this block; `at`
    // stays at the block's start.
    if ((block & 0x8080808080808080U) != 0) break;
  }
  while (at < text.size() && static_cast<unsigned char>(text[at]) < 0x80) ++at;
  while (at < text.size()) {
    const std::size_t length = utf8_character_length(text.substr(at));
    // Zero must end the loop here, since `at` would otherwise never advance.
    if (length == 0) return false;
    at += length;
  }
  return true;
}

std::string utf8_from_windows_1252(std::string_view text) {
  std::string bytes;
  // Only an estimate: 0x80 becomes U+20AC, three bytes in UTF-8, so the string may still grow.
  bytes.reserve(text.size() * 2);
  for (const char c : text) {
    // Where char is signed, 0x80 and above would be negative and miss the table.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80 && byte < 0xA0) {
      // For example, 0x93 gives index 19, U+201C.
      append_utf8(bytes, high_controls[byte - 0x80U]);
    } else {
      append_utf8(bytes, byte);
    }
  }
  return bytes;
}

}  // namespace console
