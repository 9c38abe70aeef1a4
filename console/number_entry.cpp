#include "console/number_entry.hpp"

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <string>

namespace console {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::size_t skip_digits(std::string_view text, std::size_t at) {
  while (at < text.size() && is_digit(text[at])) ++at;
  return at;
}

// Whether the whole text is an entry of the grammar in number_entry.hpp.
bool matches_grammar(std::string_view text) {
  std::size_t at = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  const std::size_t mantissa_begin = at;
  at = skip_digits(text, at);
  std::size_t digit_count = at - mantissa_begin;
  if (at < text.size() && text[at] == '.') {
    const std::size_t fraction_begin = ++at;
    at = skip_digits(text, at);
    digit_count += at - fraction_begin;
  }
  if (digit_count == 0) return false;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    const std::size_t exponent_digits = at;
    at = skip_digits(text, at);
    if (at == exponent_digits) return false;
  }
  return at == text.size();
}

}  // namespace

NumberEntry parse_number(std::string_view text) {
  if (!matches_grammar(text)) return {NumberEntry::Outcome::not_a_number, 0.0F};
  // strtof rounds correctly on every library these programs build with, and
  // reads the decimal point of the C locale, which a program that never calls
  // setlocale keeps. It needs a terminated string; the text is one run of an
  // entry, so a copy is cheap.
  const std::string terminated(text);
  const float value = std::strtof(terminated.c_str(), nullptr);
  // Beyond the largest float strtof gives infinity; below the smallest
  // subnormal, a zero of the entry's sign.
  if (std::isinf(value)) return {NumberEntry::Outcome::overflow, 0.0F};
  return {NumberEntry::Outcome::number, value};
}

}  // namespace console
