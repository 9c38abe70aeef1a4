// SPDX-License-Identifier: MIT
// An entry that may carry its unit: a number of the entries' grammar
// (number_entry.hpp), then, for an entry that measures a quantity, blanks
// or not and one of its units' spellings ("150gr", "9.72 g", "914m/s").
// An entry that measures nothing (a price) may be a box's price over its
// count too ("42.99/100", number_entry.hpp's parse_box_price).
// The number is read in single precision and converted from its unit (or,
// without one, from the unit the entry is in by default) to the unit
// wanted.
#pragma once

#include <optional>
#include <string_view>

#include "console/numbers/unit_suffixes.hpp"

namespace console {

// How an entry is read: what it measures (nothing for a price or a count,
// which take no unit), the unit a plain number is in, the unit wanted.
struct EntryUnits {
  std::optional<Quantity> quantity;
  Unit plain = Unit::grain;
  Unit wanted = Unit::grain;
};

enum class MeasuredEntryStatus {
  number,
  not_a_number,
  unknown_unit,  // a number, then letters that are no unit of the quantity
  overflow,      // beyond single precision, read or converted
};

struct MeasuredEntry {
  MeasuredEntryStatus status;
  float value;            // for a number
  std::string_view unit;  // for an unknown unit: its text
  bool shortest = false;  // the whole text is a plain number in its shortest text (NumberEntry's)
};

// `text` read as an entry of `units`. A comma is taken as the decimal point
// where `decimal_comma` (a file separated by ';' or tab).
MeasuredEntry parse_measured(std::string_view text, const EntryUnits& units, bool decimal_comma = false);

}  // namespace console
