// SPDX-License-Identifier: MIT
#include "console/numbers/ladder.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "console/numbers/decimal_digits.hpp"
#include "console/numbers/number_entry.hpp"

namespace console {
namespace {

// A decimal as its text gives it: (-1)^negative × digits × 10^exponent,
// without trailing zeros in the digits.
struct Decimal {
  bool negative = false;
  uint128 digits = 0;
  long long exponent = 0;
};

// Scaled values stay below this, so that a value and a step add without overflow.
constexpr uint128 largest_scaled = uint128{1} << 125;

// Far beyond any float's exponent and the digits of any text.
constexpr long long exponent_saturation = 1'000'000'000;

// The decimal of a part of the entries' grammar; false where it has more
// significant digits than a ladder steps.
bool decimal_of(std::string_view text, Decimal& decimal) {
  std::size_t at = 0;
  decimal.negative = text[0] == '-';
  if (text[0] == '+' || text[0] == '-') ++at;
  bool after_point = false;
  for (; at < text.size() && text[at] != 'e' && text[at] != 'E'; ++at) {
    if (text[at] == '.') {
      after_point = true;
      continue;
    }
    const auto digit = static_cast<unsigned>(text[at] - '0');
    if (after_point) --decimal.exponent;
    if (decimal.digits == 0 && digit == 0) continue;
    if (decimal.digits > (largest_scaled - digit) / 10) return false;
    decimal.digits = decimal.digits * 10 + digit;
  }
  if (at < text.size()) {
    ++at;
    const bool exponent_negative = text[at] == '-';
    if (text[at] == '+' || text[at] == '-') ++at;
    long long written = 0;
    for (; at < text.size(); ++at) written = std::min(written * 10 + (text[at] - '0'), exponent_saturation);
    decimal.exponent += exponent_negative ? -written : written;
  }
  while (decimal.digits != 0 && decimal.digits % 10 == 0) {
    decimal.digits /= 10;
    ++decimal.exponent;
  }
  return true;
}

// The decimal's digits on the scale 10^exponent (at most its own), signed;
// false where they do not stay below largest_scaled.
bool scaled(const Decimal& decimal, long long exponent, int128& value) {
  uint128 digits = decimal.digits;
  for (long long e = decimal.exponent; e > exponent && digits != 0; --e) {
    if (digits > largest_scaled / 10) return false;
    digits *= 10;
  }
  value = decimal.negative ? -static_cast<int128>(digits) : static_cast<int128>(digits);
  return true;
}

// The parts of `text` cut at `separator`, counted up to `most` + 1.
std::size_t cut(std::string_view text, char separator, std::string_view* parts, std::size_t most) {
  std::size_t count = 0;
  std::size_t begin = 0;
  for (;;) {
    const std::size_t end = text.find(separator, begin);
    if (count < most) parts[count] = text.substr(begin, end == std::string_view::npos ? end : end - begin);
    ++count;
    if (end == std::string_view::npos || count > most) return count;
    begin = end + 1;
  }
}

bool is_number(std::string_view part) { return parse_number(part).status != NumberEntryStatus::not_a_number; }

bool is_unit_character(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '/'; }

// The unit that ends a part ("5gr": "gr"), taken off it; none where the
// part is a number as it is (an exponent's "e" is the number's).
std::string_view take_unit(std::string_view& part) {
  if (is_number(part)) return {};
  std::size_t start = part.size();
  while (start > 0 && is_unit_character(part[start - 1])) --start;
  const std::string_view unit = part.substr(start);
  part = part.substr(0, start);
  while (!part.empty() && (part.back() == ' ' || part.back() == '\t')) part.remove_suffix(1);
  return unit;
}

bool all_digits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "45,5", "-1,5", "150,25": two items that read as a decimal with a comma
// as well as a list; the second, the fraction it would be, of one or two
// digits.
bool reads_as_decimal_comma(std::string_view text) {
  const std::size_t comma = text.find(',');
  std::string_view whole = text.substr(0, comma);
  const std::string_view fraction = text.substr(comma + 1);
  if (!whole.empty() && (whole[0] == '-' || whole[0] == '+')) whole.remove_prefix(1);
  return all_digits(whole) && all_digits(fraction) && fraction.size() <= 2;
}

// Whether `step` is larger than the spacing of single-precision values
// just below `largest`, the ladder's largest value in size: then any two
// values a step apart round to different ones. Both are read as entries
// are; a largest value beyond single precision is the rows' overflow, not
// the step's fault.
bool step_changes_entries(std::string_view largest, std::string_view step) {
  const NumberEntry top = parse_number(largest);
  if (top.status != NumberEntryStatus::number) return true;
  const float magnitude = std::fabs(top.value);
  if (magnitude == 0) return true;
  const float spacing = magnitude - std::nextafter(magnitude, 0.0F);
  return std::fabs(parse_number(step).value) > spacing;
}

LadderReading read_list(std::string_view text) {
  LadderReading reading;
  reading.ladder.kind = LadderKind::list;
  reading.ladder.text = text;
  std::size_t begin = 0;
  for (;;) {
    const std::size_t end = text.find(',', begin);
    const std::string_view item = text.substr(begin, end == std::string_view::npos ? end : end - begin);
    if (item.empty()) {
      reading.fault = LadderFault::missing_part;
      return reading;
    }
    const bool grouped = begin > 0 && item.size() > 1 && item[0] == '0' && item[1] >= '0' && item[1] <= '9';
    if (reading.fault == LadderFault::none && grouped) {
      reading.fault = LadderFault::grouped_digits;
      reading.bad_part = item;
    }
    if (end == std::string_view::npos) break;
    begin = end + 1;
  }
  if (reading.fault == LadderFault::none && reads_as_decimal_comma(text)) {
    reading.fault = LadderFault::decimal_comma;
    reading.bad_part = text.substr(text.find(',') + 1);
  }
  return reading;
}

LadderReading read_steps(std::string_view text) {
  LadderReading reading;
  reading.ladder.kind = LadderKind::steps;
  reading.ladder.text = text;
  std::array<std::string_view, 3> parts{};
  const std::size_t count = cut(text, ':', parts.data(), parts.size());
  if (count > parts.size()) {
    reading.fault = LadderFault::too_many_parts;
    return reading;
  }
  if (count < parts.size() || std::any_of(parts.begin(), parts.end(), [](std::string_view p) { return p.empty(); })) {
    reading.fault = LadderFault::missing_part;
    return reading;
  }
  // One unit on every part, or none on any.
  const std::array<std::string_view, 3> written = parts;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::string_view unit = take_unit(parts[i]);
    if (i == 0) reading.ladder.unit = unit;
    if (unit.size() > most_unit_characters || parts[i].empty()) {
      reading.fault = LadderFault::not_a_number;
      reading.bad_part = written[i];
      return reading;
    }
    if (unit != reading.ladder.unit) {
      reading.fault = LadderFault::units_differ;
      reading.bad_part = written[i];
      return reading;
    }
  }
  std::array<Decimal, 3> decimals{};
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (!is_number(parts[i])) {
      reading.fault = LadderFault::not_a_number;
      reading.bad_part = written[i];
      return reading;
    }
    if (!decimal_of(parts[i], decimals[i])) {
      reading.fault = LadderFault::too_many_digits;
      return reading;
    }
  }
  // The finest scale of the three; a zero has none of its own.
  long long exponent = std::numeric_limits<long long>::max();
  for (const Decimal& decimal : decimals) {
    if (decimal.digits != 0) exponent = std::min(exponent, decimal.exponent);
  }
  if (decimals[2].digits == 0) {
    reading.fault = LadderFault::zero_step;
    return reading;
  }
  Ladder& ladder = reading.ladder;
  ladder.exponent = exponent;
  if (!scaled(decimals[0], exponent, ladder.start) || !scaled(decimals[1], exponent, ladder.stop) ||
      !scaled(decimals[2], exponent, ladder.step)) {
    reading.fault = LadderFault::too_many_digits;
    return reading;
  }
  if ((ladder.step > 0 && ladder.stop < ladder.start) || (ladder.step < 0 && ladder.stop > ladder.start)) {
    reading.fault = LadderFault::step_away;
    return reading;
  }
  const auto magnitude = [](int128 value) { return value < 0 ? -value : value; };
  const std::string_view largest = magnitude(ladder.start) > magnitude(ladder.stop) ? parts[0] : parts[1];
  if (!step_changes_entries(largest, parts[2])) reading.fault = LadderFault::step_too_fine;
  return reading;
}

// Zeros written out rather than an exponent up to this many.
constexpr long long most_written_zeros = 24;

// value × 10^exponent as a text of the entries' grammar: 3200, 0.3, 1e+39.
std::string_view write_scaled(int128 value, long long exponent, LadderText& text) {
  uint128 magnitude = value < 0 ? -static_cast<uint128>(value) : static_cast<uint128>(value);
  // The trailing zeros to the exponent (3000.0 is 3000); in 64 bits where
  // the value fits, as nearly every ladder's does.
  if (magnitude >> 64 == 0) {
    auto small = static_cast<std::uint64_t>(magnitude);
    for (; small != 0 && small % 10 == 0; small /= 10) ++exponent;
    magnitude = small;
  }
  while (magnitude != 0 && magnitude % 10 == 0) {
    magnitude /= 10;
    ++exponent;
  }
  if (magnitude == 0) exponent = 0;
  std::array<char, 40> digit_room{};
  const char* const digits_end = digit_room.data() + digit_room.size();
  const char* const digits_begin = write_digits_backwards(digit_room.data() + digit_room.size(), magnitude);
  const auto count = static_cast<long long>(digits_end - digits_begin);

  char* at = text.data();
  if (value < 0) *at++ = '-';
  if (exponent >= 0 && exponent <= most_written_zeros) {
    at = std::copy(digits_begin, digits_end, at);
    at = std::fill_n(at, exponent, '0');
  } else if (exponent < 0 && -exponent < count) {
    const char* const point = digits_end + exponent;
    at = std::copy(digits_begin, point, at);
    *at++ = '.';
    at = std::copy(point, digits_end, at);
  } else if (exponent < 0 && -exponent - count <= most_written_zeros) {
    *at++ = '0';
    *at++ = '.';
    at = std::fill_n(at, -exponent - count, '0');
    at = std::copy(digits_begin, digits_end, at);
  } else {
    at = std::copy(digits_begin, digits_end, at);
    *at++ = 'e';
    std::array<char, 24> exponent_room{};
    char* const exponent_end = exponent_room.data() + exponent_room.size();
    if (exponent < 0) *at++ = '-';
    const auto exponent_magnitude = static_cast<std::uint64_t>(exponent < 0 ? -exponent : exponent);
    at = std::copy(write_digits_backwards(exponent_end, exponent_magnitude), exponent_end, at);
  }
  return {text.data(), static_cast<std::size_t>(at - text.data())};
}

}  // namespace

LadderReading read_ladder(std::string_view text) {
  if (text.find(':') != std::string_view::npos) return read_steps(text);
  if (text.find(',') != std::string_view::npos) return read_list(text);
  LadderReading reading;
  reading.ladder.text = text;
  return reading;
}

bool next_ladder_value(const Ladder& ladder, LadderCursor& cursor, std::string_view& value) {
  switch (ladder.kind) {
    case LadderKind::single:
      if (cursor.at != 0) return false;
      cursor.at = 1;
      value = ladder.text;
      return true;
    case LadderKind::list: {
      if (cursor.at > ladder.text.size()) return false;
      const std::size_t end = std::min(ladder.text.find(',', cursor.at), ladder.text.size());
      value = ladder.text.substr(cursor.at, end - cursor.at);
      cursor.at = end + 1;
      return true;
    }
    case LadderKind::steps:
      if (!cursor.started) {
        cursor.started = true;
        cursor.current = ladder.start;
      } else {
        cursor.current += ladder.step;
      }
      if (ladder.step > 0 ? cursor.current > ladder.stop : cursor.current < ladder.stop) return false;
      value = write_scaled(cursor.current, ladder.exponent, cursor.text);
      // The unit after the digits, in the room left for it.
      std::copy(ladder.unit.begin(), ladder.unit.end(),
                cursor.text.begin() + static_cast<std::ptrdiff_t>(value.size()));
      value = {cursor.text.data(), value.size() + ladder.unit.size()};
      return true;
  }
  return false;
}

}  // namespace console
