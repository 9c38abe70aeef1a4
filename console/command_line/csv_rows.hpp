// SPDX-License-Identifier: MIT
// A csv file's records as loads: the first record that is not blank or a
// comment is a header where its first field with text starts with a letter,
// and its fields are matched by name (header_match.hpp); without one, the
// fields are the entries not given as options, in the prompts' order.
// Each row is checked whole before any value is computed: a refusal names
// the first field that is not a number of its entry (or names a unit the
// entry does not take), then an entry missing, then a field too many; only
// then is a value beyond single precision the load's overflow.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/command_line/csv_reader.hpp"
#include "console/command_line/header_match.hpp"
#include "console/command_line/value_rules.hpp"
#include "console/numbers/measured_entry.hpp"

namespace console {

// What a program's rows hold: its entries, then the costs that may be
// columns (each optional in a row), with the results' names to recompute.
struct RowNames {
  std::span<const ValueRule> values;  // the entries, then the costs
  std::size_t entry_count;
  std::span<const std::string_view> results;
};

enum class RecordUse { skipped, header, row };

// Whether `record` is blank or a comment, or else a header or a row; a
// header only where `first` (no record but skipped ones came before it).
// A line starting with # is a comment, but under a header of
// `header_fields` fields (two or more) where it splits at the delimiter
// into that many fields: then it is a row.
RecordUse use_of(const CsvRecord& record, bool first, std::size_t header_fields = 0);

// The same, inline for a line led by a letter or a digit, nearly every
// one: its first field's text is there, with no blank, comment, quote or
// delimiter to look past.
inline RecordUse use_of_record(const CsvRecord& record, bool first, std::size_t header_fields) {
  if (!record.raw.empty()) {
    const char c = record.raw[0];
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (letter || (c >= '0' && c <= '9')) return first && letter ? RecordUse::header : RecordUse::row;
  }
  return use_of(record, first, header_fields);
}

// Where the reader's dialect is the default: a first line "sep=;" (as Excel
// writes it; "sep=," and a tab too) sets the delimiter; true where
// `record` is such a line, which is then no header.
bool take_declared_delimiter(CsvReader& reader, const CsvRecord& record);

// Where the reader's dialect is the default: a file's first record that
// holds a ';' or a tab outside quotes and no comma, and split by it is a
// header (R's write.csv2: "";"weight";"velocity"), sets it, and is split
// again by it.
void take_header_dialect(CsvReader& reader, CsvRecord& first);

// What each field of one file is.
struct RowLayout {
  std::vector<HeaderColumn> columns;
  bool headered = false;
};

// The layout of a header; the entry of `names` that no column and no
// option gives, in `missing` (the entry count where none is).
RowLayout header_layout(const CsvRecord& header, const RowNames& names, std::span<const ColumnName> renamed,
                        std::span<const bool> fixed, std::size_t& missing);

// The layout of a file without a header: the entries not `fixed`, in order.
RowLayout plain_layout(const RowNames& names, std::span<const bool> fixed);

struct RowValues {
  std::array<float, most_values> values{};
  std::array<bool, most_values> given{};  // the row gave it: a field with text
  std::string refusal;                    // why the row is refused; empty where it is not
  bool overflow = false;                  // a value beyond single precision
  // The given values whose field is already the value's shortest text
  // (is_shortest_text), each beside its field, to be written back as it
  // stands: the first shortest_count of each.
  std::array<float, most_values> shortest_values{};
  std::array<std::string_view, most_values> shortest{};
  std::size_t shortest_count = 0;
  // The row's line, where its fields are its kept cells in their order, then
  // the values of the first shortest_count of `shortest`, each field as it
  // is written back (a comma between each): the writer copies it whole.
  // Empty where the line is any other.
  std::string_view line_fields;
};

// How a field of a layout's rows is read.
struct FieldReading {
  std::size_t entry = 0;  // the value it gives
  bool read = false;      // an entry's or a cost's field, not one kept or passed over
  bool cost = false;      // a cost's: empty, it is the option's value or the default
  bool whole = false;     // a whole number from 1 (ValueRule::whole_from_one)
  EntryUnits units{};     // else the units it is read in
};

// How each field of a layout's rows is read, found once for the layout
// where each row would find it again.
struct RowReading {
  std::vector<FieldReading> fields;  // one for each of the layout's columns
  bool decimal_comma = false;
};

RowReading row_reading(const RowLayout& layout, const RowNames& names, bool metric, bool decimal_comma);

// The values of a row; `metric`: plain numbers are in metric units, and so
// are the values. With `entries_optional` (a saved load, which one file
// keeps for both programs) an entry's field may be empty or missing, and the
// value is then not given.
RowValues read_row(const CsvRecord& record, const RowLayout& layout, const RowNames& names, bool metric,
                   bool decimal_comma, bool entries_optional = false);

// The same in `row`, where it stands: a batch's row, read again for each line.
void read_row_into(RowValues& row, const CsvRecord& record, const RowLayout& layout, const RowNames& names, bool metric,
                   bool decimal_comma, bool entries_optional = false);

// The same by `reading`, the layout's row_reading.
void read_row_with(RowValues& row, const CsvRecord& record, const RowLayout& layout, const RowReading& reading,
                   const RowNames& names, bool entries_optional = false);

// The message of a file's header without a column for `entry`.
// With the --column that names it, and where the header holds another
// delimiter outside quotes (`other_delimiter`, else 0), the --delimiter that splits it.
std::string no_column_message(const ValueRule& entry, char other_delimiter);

}  // namespace console
