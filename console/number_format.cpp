#include "console/number_format.hpp"

#include <array>
#include <bit>
#include <cstdint>

#include "console/working.hpp"

namespace console {
namespace {

// The value of a finite float, exactly: (-1)^negative × digits × 2^exponent.
struct ExactFloat {
  bool negative;
  std::uint32_t digits;  // below 2^24
  int exponent;          // -149 to 104
};

ExactFloat exact_value(float value) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  const auto field = static_cast<int>((bits >> 23) & 0xFF);
  const std::uint32_t fraction = bits & 0x7FFFFF;
  if (field == 0) return {(bits >> 31) != 0, fraction, -149};
  return {(bits >> 31) != 0, fraction | 0x800000U, field - 150};
}

// The decimal digits of `value`, written backwards from `end`.
char* write_digits(char* end, uint128 value) {
  do {
    *--end = static_cast<char>('0' + static_cast<int>(value % 10));
    value /= 10;
  } while (value != 0);
  return end;
}

}  // namespace

std::string format_fixed(float value, int decimals) {
  // A float is an integer times a power of two, so value × 10^decimals is a
  // fraction with a power-of-two denominator: its rounding to an integer, to
  // nearest with ties to even, is exact in integers. The largest float is
  // below 2^128 and so fits, with its decimals, in 128 bits once the
  // decimals are taken apart: an integral value has only zeros after the point.
  const ExactFloat exact = exact_value(value);
  std::uint64_t scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;

  uint128 whole = 0;
  std::uint64_t fraction = 0;
  if (exact.exponent >= 0) {
    whole = uint128{exact.digits} << exact.exponent;
  } else {
    const uint128 scaled = uint128{exact.digits} * scale;  // below 2^44
    const int shift = -exact.exponent;
    uint128 rounded = 0;
    if (shift < 64) {
      rounded = scaled >> shift;
      const uint128 rest = scaled & ((uint128{1} << shift) - 1);
      const uint128 half = uint128{1} << (shift - 1);
      if (rest > half || (rest == half && (rounded & 1) != 0)) ++rounded;
    }
    // From 64 on, scaled is below half of 2^shift and rounds to zero.
    whole = rounded / scale;
    fraction = static_cast<std::uint64_t>(rounded % scale);
  }

  // The largest float has 39 digits before the point.
  std::array<char, 64> buffer{};
  char* const end = buffer.data() + buffer.size();
  char* begin = end;
  for (int i = 0; i < decimals; ++i) {
    *--begin = static_cast<char>('0' + static_cast<int>(fraction % 10));
    fraction /= 10;
  }
  if (decimals > 0) *--begin = '.';
  begin = write_digits(begin, whole);
  // A negative zero keeps its sign, as printf writes it.
  if (exact.negative) *--begin = '-';
  return {begin, end};
}

std::string render_text(std::string_view text, std::initializer_list<float> values) {
  std::string rendered;
  rendered.reserve(text.size() + 16);
  const float* next_value = values.begin();
  for (std::size_t at = 0; at < text.size();) {
    const std::string_view rest = text.substr(at);
    const bool is_field = rest.starts_with("%.2f") || rest.starts_with("%.3f");
    if (is_field && next_value != values.end()) {
      rendered += format_fixed(*next_value++, rest[2] - '0');
      at += 4;
    } else {
      rendered += text[at++];
    }
  }
  return rendered;
}

}  // namespace console
