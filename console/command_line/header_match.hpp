// SPDX-License-Identifier: MIT
// A csv header matched by name to a program's entries.
//
// A header field names an entry, ignoring case and the blanks around it, by
// the entry's word ("weight"), or by the word with one of its units after an
// underscore or in brackets ("weight_gr", "Weight (gr)", "Velocity [m/s]");
// a named unit is that column's. A field that `--column=ENTRY=HEADER` names
// is that entry's, by the same rule with HEADER's name for the word. A field
// named as one of the program's results, in any units, is recomputed and
// never kept; an empty one is nothing; every other field is kept, its text
// written in front of the entries and results.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/numbers/unit_suffixes.hpp"

namespace console {

// An entry as a header may name it.
struct EntryColumn {
  std::string_view word;             // the entry's option name: "weight"
  std::optional<Quantity> quantity;  // what it measures, and so which units it takes
};

// What a program's header may hold besides kept columns.
struct HeaderNames {
  std::span<const EntryColumn> entries;       // the entries, then the costs that may be columns
  std::span<const std::string_view> results;  // the results' column names, in both units
};

// `--column=ENTRY=HEADER`: the entry with this index is the column HEADER names.
struct ColumnName {
  std::size_t entry;
  std::string_view header;
};

enum class ColumnRole { entry, result, kept, nothing };

struct HeaderColumn {
  ColumnRole role = ColumnRole::nothing;
  std::size_t entry = 0;     // for an entry: its index in HeaderNames::entries
  std::optional<Unit> unit;  // for an entry: the unit its header names
};

// Which entry `field` names by the rule above, with its unit; nothing where
// it names none. `names` stands in for the entry's word where given.
std::optional<HeaderColumn> entry_column(std::string_view field, const EntryColumn& entry, std::string_view name = {});

// What each field of a header is.
std::vector<HeaderColumn> match_header(std::span<const std::string_view> fields, const HeaderNames& names,
                                       std::span<const ColumnName> renamed);

// The names an entry's column takes, for a message: `velocity, velocity_fps,
// velocity_mps, "Velocity (ft/s)", ...`.
std::string names_taken(const EntryColumn& entry);

// Whether two header names are the same, ignoring case and surrounding blanks.
bool same_header_name(std::string_view a, std::string_view b);

}  // namespace console
