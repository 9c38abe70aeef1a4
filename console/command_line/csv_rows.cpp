// SPDX-License-Identifier: MIT
#include "console/command_line/csv_rows.hpp"

#include "console/numbers/measured_entry.hpp"
#include "console/text/joined.hpp"
#include "console/text/utf8.hpp"

namespace console {
namespace {

bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

std::array<EntryColumn, most_values> entry_columns(const RowNames& names) {
  std::array<EntryColumn, most_values> columns{};
  for (std::size_t i = 0; i < names.values.size(); ++i) columns[i] = {names.values[i].name, names.values[i].quantity};
  return columns;
}

// The hint for a field that holds a delimiter which does not separate here.
std::string stray_hint(char stray) {
  if (stray == ';') return "; for ';' between entries use --delimiter=';'";
  if (stray == '\t') return "; for a tab between entries use --delimiter=tab";
  return "";
}

}  // namespace

RecordUse use_of(const CsvRecord& record, bool first) {
  const std::size_t start = record.raw.find_first_not_of(" \t");
  if (start == std::string_view::npos || record.raw[start] == '#') return RecordUse::skipped;
  for (std::size_t i = 0; i < record.fields.size(); ++i) {
    const std::string_view field = record.field(i);
    if (field.empty()) continue;
    // A field as written, quotes and all ("Load";"Weight (gr)" split at
    // blanks), starts with a letter after its opening quote.
    const std::size_t first_character = field.front() == '"' && field.size() > 1 ? 1 : 0;
    return first && is_letter(field[first_character]) ? RecordUse::header : RecordUse::row;
  }
  return RecordUse::skipped;  // fields without text alone, as ",,," is
}

bool take_declared_delimiter(CsvReader& reader, const CsvRecord& record) {
  const std::string_view raw = record.raw;
  if (!reader.dialect.blanks_separate || raw.size() != 5 || !raw.starts_with("sep=")) return false;
  const char delimiter = raw[4];
  if (delimiter != ',' && delimiter != ';' && delimiter != '\t') return false;
  reader.dialect = {delimiter, false};
  return true;
}

void take_header_dialect(CsvReader& reader, CsvRecord& header) {
  if (!reader.dialect.blanks_separate || header.comma_outside_quotes || header.other_delimiter_outside_quotes == 0) {
    return;
  }
  reader.dialect = {header.other_delimiter_outside_quotes, false};
  // Split again from the reader's own copy, which lives until the next record.
  std::string raw(header.raw);
  reader.joined = std::move(raw);
  split_record(reader.joined, reader.dialect, header);
}

RowLayout header_layout(const CsvRecord& header, const RowNames& names, std::span<const ColumnName> renamed,
                        std::span<const bool> fixed, std::size_t& missing) {
  std::vector<std::string_view> fields;
  for (std::size_t i = 0; i < header.fields.size(); ++i) fields.push_back(header.field(i));
  const std::array<EntryColumn, most_values> entries = entry_columns(names);
  const HeaderNames header_names{std::span<const EntryColumn>(entries.data(), names.values.size()), names.results};
  RowLayout layout{match_header(fields, header_names, renamed), true};
  // An entry given as an option replaces its column; a second column of
  // one entry is another column, kept.
  std::array<bool, most_values> taken{};
  for (HeaderColumn& column : layout.columns) {
    if (column.role != ColumnRole::entry) continue;
    if (column.entry < names.entry_count && fixed[column.entry]) {
      column.role = ColumnRole::nothing;
    } else if (taken[column.entry]) {
      column.role = ColumnRole::kept;
    }
    taken[column.entry] = true;
  }
  missing = names.entry_count;
  for (std::size_t entry = 0; entry < names.entry_count && missing == names.entry_count; ++entry) {
    if (fixed[entry]) continue;
    bool found = false;
    for (const HeaderColumn& column : layout.columns) {
      found = found || (column.role == ColumnRole::entry && column.entry == entry);
    }
    if (!found) missing = entry;
  }
  return layout;
}

RowLayout plain_layout(const RowNames& names, std::span<const bool> fixed) {
  RowLayout layout;
  for (std::size_t entry = 0; entry < names.entry_count; ++entry) {
    if (!fixed[entry]) layout.columns.push_back({ColumnRole::entry, entry, std::nullopt});
  }
  return layout;
}

RowValues read_row(const CsvRecord& record, const RowLayout& layout, const RowNames& names, bool metric,
                   bool decimal_comma, bool entries_optional) {
  RowValues row;
  std::array<bool, most_values> present{};
  for (std::size_t i = 0; i < record.fields.size(); ++i) {
    const std::string_view text = record.field(i);
    if (i >= layout.columns.size()) {
      if (!text.empty()) {
        row.refusal = joined({"one entry too many: ", quote_typed_text(text)});
        return row;
      }
      continue;
    }
    const HeaderColumn& column = layout.columns[i];
    if (column.role != ColumnRole::entry) continue;
    const ValueRule& value = names.values[column.entry];
    const bool cost = column.entry >= names.entry_count;
    present[column.entry] = true;
    if (text.empty()) {
      // A cost's empty field is the option's value, or the default.
      if (cost || entries_optional) continue;
      row.refusal = layout.headered ? joined({"not a number for the ", value.name, ": \"\""})
                                    : std::string("an empty entry between commas");
      return row;
    }
    if (value.whole_from_one) {
      row.refusal = refusal_of(value, text);
      if (!row.refusal.empty()) return row;
      row.values[column.entry] = parse_measured(text, {}).value;
      row.given[column.entry] = true;
      continue;
    }
    EntryUnits units{value.quantity, Unit::grain, Unit::grain};
    if (value.quantity) {
      units.wanted = unit_of(*value.quantity, metric);
      units.plain = column.unit.value_or(units.wanted);
    }
    const MeasuredEntry entry = parse_measured(text, units, decimal_comma);
    if (entry.status == MeasuredEntryStatus::not_a_number) {
      row.refusal = joined(
          {"not a number for the ", value.name, ": ", quote_typed_text(text), stray_hint(record.fields[i].stray)});
      return row;
    }
    if (entry.status == MeasuredEntryStatus::unknown_unit) {
      row.refusal = unknown_unit(value, entry.unit, text);
      return row;
    }
    if (entry.status == MeasuredEntryStatus::number && entry.value < 0.0F) {
      row.refusal = negative_refusal(value, text);
      return row;
    }
    row.overflow = row.overflow || entry.status == MeasuredEntryStatus::overflow;
    row.values[column.entry] = entry.value;
    row.given[column.entry] = true;
  }
  for (const HeaderColumn& column : layout.columns) {
    if (entries_optional) break;
    if (column.role == ColumnRole::entry && column.entry < names.entry_count && !present[column.entry]) {
      row.refusal = joined({"the ", names.values[column.entry].name, " is missing"});
      return row;
    }
  }
  return row;
}

std::string no_column_message(const ValueRule& entry, char other_delimiter) {
  const std::string_view named = other_delimiter == '\t' ? "tab" : std::string_view(&other_delimiter, 1);
  const std::string delimiter = other_delimiter == 0
                                    ? ""
                                    : joined({", or split the header at ", delimiter_name(other_delimiter),
                                              " with --delimiter=", other_delimiter == '\t' ? "" : "'", named,
                                              other_delimiter == '\t' ? "" : "'"});
  return joined({"no column for the ", entry.name, " (", names_taken({entry.name, entry.quantity}),
                 "); name its column with --column=", entry.name, "=HEADER", delimiter});
}

}  // namespace console
