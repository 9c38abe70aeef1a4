// SPDX-License-Identifier: MIT
#include "console/command_line/row_text.hpp"

#include "console/numbers/bit_cast.hpp"
#include "console/numbers/decimal_digits.hpp"

namespace console {

std::string_view value_text(Shown shown, float value, ValueRoom& room) {
  if (shown == Shown::entry) {
    const auto bits = bit_cast<std::uint32_t>(value);
    for (std::size_t i = 0; i < room.known.texts.size(); ++i) {
      const std::string_view text = room.known.texts[i];
      if (!text.empty() && bit_cast<std::uint32_t>(room.known.values[i]) == bits) return text;
    }
    return write_shortest(value, room.shortest);
  }
  if (shown == Shown::verdict) return value != 0.0F ? "true" : "false";
  return write_fixed(value, shown == Shown::two_decimals ? 2 : 3, room.fixed);
}

std::string_view count_text(std::uint32_t count, std::array<char, 10>& room) {
  char* const end = room.data() + room.size();
  const char* const begin = write_digits_backwards(end, count);
  return {begin, static_cast<std::size_t>(end - begin)};
}

std::string_view count_name(const CountColumns& columns, std::uint32_t count, std::array<char, 32>& room) {
  std::array<char, 10> digits_room{};
  const std::string_view digits = count_text(count, digits_room);
  std::memcpy(room.data(), columns.name.data(), columns.name.size());
  std::memcpy(room.data() + columns.name.size(), digits.data(), digits.size());
  return {room.data(), columns.name.size() + digits.size()};
}

}  // namespace console
