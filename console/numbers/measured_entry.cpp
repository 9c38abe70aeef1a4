// SPDX-License-Identifier: MIT
#include "console/numbers/measured_entry.hpp"

#include <string>

#include "console/numbers/arithmetic.hpp"
#include "console/numbers/number_entry.hpp"

namespace console {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_unit_character(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '/'; }

// Where a unit's spelling begins: after the number and any blanks, at the
// run of letters and '/' that ends the text; the text's size where there is
// none.
std::size_t unit_start(std::string_view text) {
  std::size_t start = text.size();
  while (start > 0 && is_unit_character(text[start - 1])) --start;
  // An exponent's "e" belongs to the number, and a number must come first.
  std::size_t number_end = start;
  while (number_end > 0 && is_blank(text[number_end - 1])) --number_end;
  if (number_end == 0) return text.size();
  return start;
}

// `number` read as an entry, or as a box's price over its count where
// `box_price`, a comma its decimal point where `decimal_comma`; whether it is
// its shortest text noted for a plain entry alone.
MeasuredEntry number_of(std::string_view number, bool decimal_comma, bool box_price = false) {
  NotedNumberEntry noted{};
  const bool comma = decimal_comma && number.find(',') != std::string_view::npos;
  std::string pointed;
  if (comma) {
    pointed = number;
    for (char& c : pointed) c = c == ',' ? '.' : c;
  }
  const std::string_view read = comma ? std::string_view(pointed) : number;
  if (box_price) {
    noted.entry = parse_box_price(read);  // the text has its count: not its shortest
  } else if (comma) {
    noted.entry = parse_number(read);  // the text has a comma: not its shortest
  } else {
    noted = parse_number_noting_shortest(read);
  }
  const NumberEntry& entry = noted.entry;
  switch (entry.status) {
    case NumberEntryStatus::number: return {MeasuredEntryStatus::number, entry.value, {}, noted.shortest};
    case NumberEntryStatus::overflow: return {MeasuredEntryStatus::overflow, 0.0F, {}};
    case NumberEntryStatus::not_a_number: break;
  }
  return {MeasuredEntryStatus::not_a_number, 0.0F, {}};
}

// `value` in `from` converted to `to`, or the overflow of its conversion.
MeasuredEntry converted(float value, Unit from, Unit to) {
  try {
    return {MeasuredEntryStatus::number, convert_unit(value, from, to), {}};
  } catch (const ArithmeticFault&) {
    return {MeasuredEntryStatus::overflow, 0.0F, {}};
  }
}

}  // namespace

MeasuredEntry parse_measured(std::string_view text, const EntryUnits& units, bool decimal_comma) {
  const MeasuredEntry whole = number_of(text, decimal_comma);
  if (!units.quantity) {
    // A price or a count: a box's price over its count too ("42.99/100").
    if (whole.status != MeasuredEntryStatus::not_a_number || text.find('/') == std::string_view::npos) return whole;
    return number_of(text, decimal_comma, true);
  }
  if (whole.status == MeasuredEntryStatus::number) {
    MeasuredEntry entry = converted(whole.value, units.plain, units.wanted);
    entry.shortest = whole.shortest && entry.status == MeasuredEntryStatus::number;
    return entry;
  }
  if (whole.status == MeasuredEntryStatus::overflow) return whole;
  const std::size_t start = unit_start(text);
  if (start == text.size()) return whole;
  std::string_view number = text.substr(0, start);
  while (!number.empty() && is_blank(number.back())) number.remove_suffix(1);
  const MeasuredEntry measured = number_of(number, decimal_comma);
  if (measured.status == MeasuredEntryStatus::not_a_number) return measured;
  const std::string_view spelling = text.substr(start);
  const std::optional<Unit> unit = unit_named(spelling);
  if (!unit || !measures(*unit, *units.quantity)) return {MeasuredEntryStatus::unknown_unit, 0.0F, spelling};
  if (measured.status == MeasuredEntryStatus::overflow) return measured;
  return converted(measured.value, *unit, units.wanted);
}

}  // namespace console
