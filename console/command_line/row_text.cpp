// SPDX-License-Identifier: MIT
#include "console/command_line/row_text.hpp"

#include "console/numbers/decimal_digits.hpp"

namespace console {

// The digits are written back from the end of `room`, whose ten places just hold the largest
// count, 4294967295. The view points into `room`.
std::string_view count_text(std::uint32_t count, std::array<char, 10>& room) {
  char* const end = room.data() + room.size();
  const char* const begin = write_digits_backwards(end, count);
  return {begin, static_cast<std::size_t>(end - begin)};
}

std::string_view count_name(const CountColumns& columns, std::uint32_t count, std::array<char, 32>& room) {
  std::array<char, 10> digits_room{};
  const std::string_view digits = count_text(count, digits_room);
  // Name and digits share 32 characters: a name of up to 22 leaves room for any count.
  std::memcpy(room.data(), columns.name.data(), columns.name.size());
  std::memcpy(room.data() + columns.name.size(), digits.data(), digits.size());
  return {room.data(), columns.name.size() + digits.size()};
}

}  // namespace console
