#include "console/number_entry.hpp"

#include <charconv>
#include <cstddef>
#include <system_error>

namespace console {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::size_t skip_digits(std::string_view text, std::size_t at) {
  while (at < text.size() && is_digit(text[at])) ++at;
  return at;
}

// Where the grammar's pieces lie in an entry that matches it.
struct Shape {
  std::size_t mantissa_begin;  // after the sign
  std::size_t integer_end;     // end of the digits before the point
  std::size_t fraction_begin;  // first digit after the point (== mantissa_end without a point)
  std::size_t mantissa_end;
  bool matches;
};

Shape shape_of(std::string_view text) {
  Shape shape{};
  std::size_t at = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  shape.mantissa_begin = at;
  at = skip_digits(text, at);
  shape.integer_end = at;
  std::size_t digit_count = at - shape.mantissa_begin;
  shape.fraction_begin = at;
  if (at < text.size() && text[at] == '.') {
    shape.fraction_begin = ++at;
    at = skip_digits(text, at);
    digit_count += at - shape.fraction_begin;
  }
  shape.mantissa_end = at;
  if (digit_count == 0) return shape;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    const std::size_t exponent_digits = at;
    at = skip_digits(text, at);
    if (at == exponent_digits) return shape;
  }
  shape.matches = at == text.size();
  return shape;
}

// The decimal exponent of the leading digit, saturated far beyond any
// single-precision value: at least 0 for a value of 1 or more, negative below.
long leading_exponent(std::string_view text, const Shape& shape) {
  constexpr long saturation = 1'000'000'000;
  long exponent = 0;
  if (shape.mantissa_end < text.size()) {
    std::size_t at = shape.mantissa_end + 1;
    const bool negative = text[at] == '-';
    if (text[at] == '+' || text[at] == '-') ++at;
    for (; at < text.size() && exponent < saturation; ++at) exponent = exponent * 10 + (text[at] - '0');
    if (negative) exponent = -exponent;
  }
  std::size_t first = shape.mantissa_begin;
  while (first < shape.integer_end && text[first] == '0') ++first;
  if (first < shape.integer_end) {
    const auto integer_digits = static_cast<long>(shape.integer_end - first);
    return exponent + (integer_digits < saturation ? integer_digits : saturation) - 1;
  }
  std::size_t fraction = shape.fraction_begin;
  while (fraction < shape.mantissa_end && text[fraction] == '0') ++fraction;
  const auto zeros = static_cast<long>(fraction - shape.fraction_begin);
  return exponent - (zeros < saturation ? zeros : saturation) - 1;
}

}  // namespace

NumberEntry parse_number(std::string_view text) {
  const Shape shape = shape_of(text);
  if (!shape.matches) return {NumberEntry::Outcome::not_a_number, 0.0F};
  // from_chars takes the same decimal forms but no leading plus sign.
  const std::size_t start = text.front() == '+' ? 1 : 0;
  float value = 0.0F;
  const auto [end, error] = std::from_chars(text.data() + start, text.data() + text.size(), value,
                                            std::chars_format::general);
  if (error == std::errc{} && end == text.data() + text.size()) return {NumberEntry::Outcome::number, value};
  if (error != std::errc::result_out_of_range) return {NumberEntry::Outcome::not_a_number, 0.0F};
  // Out of range leaves the value unset: a magnitude of 1 or more overflowed,
  // anything else was too small even for a subnormal and is a signed zero.
  if (leading_exponent(text, shape) >= 0) return {NumberEntry::Outcome::overflow, 0.0F};
  return {NumberEntry::Outcome::number, text.front() == '-' ? -0.0F : 0.0F};
}

}  // namespace console
