// SPDX-License-Identifier: MIT
#include "console/command_line/value_rules.hpp"

#include <cstdlib>

#include "console/numbers/measured_entry.hpp"
#include "console/streams/input.hpp"
#include "console/text/joined.hpp"
#include "console/text/utf8.hpp"

namespace console {
// Digits alone pass, since strtoul by itself would also take blanks or a sign. Eight characters
// are as many as 16777216 has, so the conversion cannot overflow: 99999999 gets through to the
// range test and fails there, and 000000001 is refused for its length though it equals 1.
bool is_whole_from_one(std::string_view text) {
  if (text.empty() || text.size() > 8 || text.find_first_not_of("0123456789") != std::string_view::npos) return false;
  const unsigned long count = std::strtoul(std::string(text).c_str(), nullptr, 10);
  return count >= 1 && count <= most_whole_number;
}

// The first check that fails gives the message, so the order decides what is said: -5 for a rule
// with above_zero is told it must be above 0, not that it cannot be negative. A whole_from_one
// rule returns early, its quantity and above_zero never looked at.
std::string refusal_of(const ValueRule& value, std::string_view text) {
  if (longer_than_an_entry(text)) return joined({"the ", value.name, " is ", too_long_reason(text)});
  if (value.whole_from_one) {
    return is_whole_from_one(text) ? ""
                                   : joined({"--", value.name, " is a whole number from 1 to ",
                                             grouped_digits(most_whole_number), ", not ", quote_typed_text(text)});
  }
  // The units of the check alone: a plain number converts to nothing here.
  const Unit plain = value.quantity ? unit_of(*value.quantity, false) : Unit::grain;
  const MeasuredEntry entry = parse_measured(text, {value.quantity, plain, plain});
  if (entry.status == MeasuredEntryStatus::not_a_number) {
    // A price over a count that is not a whole number from 1: its form said.
    const bool box = !value.quantity && text.find('/') != std::string_view::npos;
    return joined({"not a number for the ", value.name, ": ", quote_typed_text(text),
                   box ? " (a box's price over its count: 42.99/100)" : ""});
  }
  if (entry.status == MeasuredEntryStatus::unknown_unit) return unknown_unit(value, entry.unit, text);
  // Written as a negated comparison so that zero, a negative and a NaN are all refused.
  if (value.above_zero && !(entry.value > 0.0F)) {
    return joined({"--", value.name, " is a number above 0, not ", quote_typed_text(text)});
  }
  // Negative zero passes here, as it does not compare below 0.
  if (entry.status == MeasuredEntryStatus::number && entry.value < 0.0F) return negative_refusal(value, text);
  return "";
}

std::string negative_refusal(const ValueRule& value, std::string_view text) {
  return joined({"the ", value.name, " cannot be negative: ", quote_typed_text(text)});
}

// The spellings are joined in the order spellings_of gives them, a comma before each but the
// first.
std::string unknown_unit(const ValueRule& value, std::string_view unit, std::string_view text) {
  std::string spellings;
  if (value.quantity) {
    for (const std::string_view spelling : spellings_of(*value.quantity)) {
      spellings += spellings.empty() ? "" : ", ";
      spellings += spelling;
    }
  }
  return joined({"unknown unit ", quote_typed_text(unit), " for the ", value.name, ": ", quote_typed_text(text),
                 " (it takes ", spellings, ")"});
}

}  // namespace console
