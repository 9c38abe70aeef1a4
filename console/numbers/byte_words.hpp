// SPDX-License-Identifier: MIT
// Eight bytes read as one word, for the tests that look at eight bytes of
// a text at once (its digits, its white space, its bytes above ASCII): on a
// little-endian machine the first byte is the word's lowest.
#pragma once

#include <cstdint>
#include <cstring>

namespace console {

// A one in each byte: times a byte's value, that value in every byte.
inline constexpr std::uint64_t byte_ones = 0x0101010101010101;

// The eight bytes at `at`, all of which are there to read.
inline std::uint64_t word_at(const char* at) {
  std::uint64_t word = 0;
  std::memcpy(&word, at, sizeof word);
  return word;
}

}  // namespace console
