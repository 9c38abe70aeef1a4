// SPDX-License-Identifier: MIT
// Number entry on any bytes: an entry the grammar accepts gives the same
// float as strtof in the C locale (which the program never leaves), and one
// it refuses is refused by the check of the grammar below, written apart
// from the one in number_entry.cpp, as a table of states.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "console/numbers/number_entry.hpp"
#include "fuzz/fuzzer_flags.hpp"

namespace {

// entry = [sign] (digits ["." [digits]] | "." digits) [("e"|"E") [sign] digits]
enum State { start, signed_, integer, point_first, fraction, exponent_mark, exponent_sign, exponent, reject };

State step(State state, char c) {
  const bool digit = c >= '0' && c <= '9';
  const bool sign = c == '+' || c == '-';
  const bool point = c == '.';
  const bool mark = c == 'e' || c == 'E';
  switch (state) {
    case start: return sign ? signed_ : digit ? integer : point ? point_first : reject;
    case signed_: return digit ? integer : point ? point_first : reject;
    case integer: return digit ? integer : point ? fraction : mark ? exponent_mark : reject;
    case point_first: return digit ? fraction : reject;
    case fraction: return digit ? fraction : mark ? exponent_mark : reject;
    case exponent_mark: return sign ? exponent_sign : digit ? exponent : reject;
    case exponent_sign: return digit ? exponent : reject;
    case exponent: return digit ? exponent : reject;
    case reject: return reject;
  }
  return reject;
}

bool accepted(std::string_view text) {
  State state = start;
  for (const char c : text) state = step(state, c);
  return state == integer || state == fraction || state == exponent;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzzing::add_flags_not_given(argc, argv, {fuzzing::quiet_program});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const console::NumberEntry entry = console::parse_number(text);
  if (!accepted(text)) {
    if (entry.status != console::NumberEntryStatus::not_a_number) std::abort();
    return 0;
  }
  const std::string terminated(text);
  const float expected = std::strtof(terminated.c_str(), nullptr);
  if (std::isinf(expected)) {
    if (entry.status != console::NumberEntryStatus::overflow) std::abort();
    return 0;
  }
  std::uint32_t got_bits = 0, expected_bits = 0;
  std::memcpy(&got_bits, &entry.value, 4);
  std::memcpy(&expected_bits, &expected, 4);
  if (entry.status != console::NumberEntryStatus::number || got_bits != expected_bits) std::abort();
  return 0;
}
