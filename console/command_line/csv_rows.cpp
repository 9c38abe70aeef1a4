// SPDX-License-Identifier: MIT
#include "console/command_line/csv_rows.hpp"

#include "console/numbers/measured_entry.hpp"
#include "console/numbers/number_entry.hpp"
#include "console/text/joined.hpp"
#include "console/text/utf8.hpp"

namespace console {
namespace {

// ASCII letters alone count, so a first field that opens with a digit, a sign or a byte of a
// longer UTF-8 character does not make a header.
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The slots past names.values stay empty, so a caller has to cut the array to that size. The names
// must number at most most_values, since nothing here checks the bound.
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

// `text` read as an entry of `units`, as parse_measured reads it. A plain
// number in the units wanted, nearly every entry, goes straight to number
// entry: no units are looked for and nothing is converted.
MeasuredEntry read_entry(std::string_view text, const EntryUnits& units, bool decimal_comma) {
  if (units.plain == units.wanted && !decimal_comma) {
    const NotedNumberEntry noted = parse_number_noting_shortest(text);
    switch (noted.entry.status) {
      case NumberEntryStatus::number: return {MeasuredEntryStatus::number, noted.entry.value, {}, noted.shortest};
      case NumberEntryStatus::overflow: return {MeasuredEntryStatus::overflow, 0.0F, {}};
      case NumberEntryStatus::not_a_number: break;
    }
  }
  return parse_measured(text, units, decimal_comma);
}

}  // namespace

RecordUse use_of(const CsvRecord& record, bool first, std::size_t header_fields) {
  // A line led by a letter or a digit, nearly every one, has its first
  // field's text there: no blank, comment, quote or delimiter to look past.
  if (!record.raw.empty() && (is_letter(record.raw[0]) || is_digit(record.raw[0]))) {
    return first && is_letter(record.raw[0]) ? RecordUse::header : RecordUse::row;
  }
  // A loop, where find_first_not_of would look each byte up in the set with a call.
  std::size_t start = 0;
  while (start < record.raw.size() && (record.raw[start] == ' ' || record.raw[start] == '\t')) ++start;
  if (start == record.raw.size()) return RecordUse::skipped;
  if (record.raw[start] == '#') {
    // Spreadsheets leave a leading # unquoted: under a header, a line that
    // splits at the delimiter into the header's fields is a row ("#2
    // Sierra,150,3000"); any other is a comment ("# a note").
    const bool row = header_fields >= 2 && !record.split_at_blanks && record.fields.size() == header_fields;
    return row ? RecordUse::row : RecordUse::skipped;
  }
  for (std::size_t i = 0; i < record.fields.size(); ++i) {
    std::string_view field = record.field(i);
    // A field as written, quotes and all ("Load";"Weight (gr)" split at
    // blanks), starts with a letter after its opening quote; a name in
    // quotes may have blanks before it (" weight").
    if (!record.fields[i].quoted && field.starts_with('"')) field.remove_prefix(1);
    std::size_t first_character = 0;
    while (first_character < field.size() && (field[first_character] == ' ' || field[first_character] == '\t')) {
      ++first_character;
    }
    if (first_character == field.size()) continue;
    return first && is_letter(field[first_character]) ? RecordUse::header : RecordUse::row;
  }
  return RecordUse::skipped;  // fields without text alone, as ",,," is
}

// Of a file's first record alone, as is take_header_dialect: compiled for size (cold).
[[gnu::cold]] bool take_declared_delimiter(CsvReader& reader, const CsvRecord& record) {
  const std::string_view raw = record.raw;
  if (!reader.dialect.blanks_separate || raw.size() != 5 || !raw.starts_with("sep=")) return false;
  const char delimiter = raw[4];
  if (delimiter != ',' && delimiter != ';' && delimiter != '\t') return false;
  reader.dialect = {delimiter, false};
  return true;
}

[[gnu::cold]] void take_header_dialect(CsvReader& reader, CsvRecord& first) {
  if (!reader.dialect.blanks_separate || first.comma_outside_quotes || first.other_delimiter_outside_quotes == 0) {
    return;
  }
  const Dialect dialect{first.other_delimiter_outside_quotes, false};
  // Split again from the reader's own copy, which lives until the next
  // record; a line that is no header so split stays as it was (a row of
  // "150;3000" is refused with the hint of --delimiter).
  CsvRecord trial;
  split_record(first.raw, dialect, trial);
  if (use_of(trial, true) != RecordUse::header) return;
  reader.dialect = dialect;
  std::string raw(first.raw);
  reader.joined = std::move(raw);
  split_record(reader.joined, reader.dialect, first);
}

// Once a file, as are plain_layout and row_reading: compiled for size (cold).
[[gnu::cold]] RowLayout header_layout(const CsvRecord& header, const RowNames& names,
                                      std::span<const ColumnName> renamed, std::span<const bool> fixed,
                                      std::size_t& missing) {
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

[[gnu::cold]] RowLayout plain_layout(const RowNames& names, std::span<const bool> fixed) {
  RowLayout layout;
  for (std::size_t entry = 0; entry < names.entry_count; ++entry) {
    if (!fixed[entry]) layout.columns.push_back({ColumnRole::entry, entry, std::nullopt});
  }
  return layout;
}

RowValues read_row(const CsvRecord& record, const RowLayout& layout, const RowNames& names, bool metric,
                   bool decimal_comma, bool entries_optional) {
  RowValues row;
  read_row_into(row, record, layout, names, metric, decimal_comma, entries_optional);
  return row;
}

void read_row_into(RowValues& row, const CsvRecord& record, const RowLayout& layout, const RowNames& names, bool metric,
                   bool decimal_comma, bool entries_optional) {
  read_row_with(row, record, layout, row_reading(layout, names, metric, decimal_comma), names, entries_optional);
}

[[gnu::cold]] RowReading row_reading(const RowLayout& layout, const RowNames& names, bool metric, bool decimal_comma) {
  RowReading reading;
  reading.decimal_comma = decimal_comma;
  reading.fields.resize(layout.columns.size());
  for (std::size_t i = 0; i < layout.columns.size(); ++i) {
    const HeaderColumn& column = layout.columns[i];
    if (column.role != ColumnRole::entry) continue;
    FieldReading& field = reading.fields[i];
    const ValueRule& value = names.values[column.entry];
    field.entry = column.entry;
    field.read = true;
    field.cost = column.entry >= names.entry_count;
    field.whole = value.whole_from_one;
    field.units = {value.quantity, Unit::grain, Unit::grain};
    if (value.quantity) {
      field.units.wanted = unit_of(*value.quantity, metric);
      field.units.plain = column.unit.value_or(field.units.wanted);
    }
  }
  return reading;
}

void read_row_with(RowValues& row, const CsvRecord& record, const RowLayout& layout, const RowReading& reading,
                   const RowNames& names, bool entries_optional) {
  row.values = {};
  row.given = {};
  row.refusal.clear();
  row.overflow = false;
  row.shortest_count = 0;
  row.line_fields = {};
  // Read once, where each entry's call would have them read again.
  const std::size_t field_count = record.fields.size();
  const std::span<const FieldReading> fields = reading.fields;
  const bool decimal_comma = reading.decimal_comma;
  const char* const texts = record.fields_in_raw ? record.raw.data() : record.text.data();
  for (std::size_t i = 0; i < field_count; ++i) {
    const std::string_view text(texts + record.fields[i].begin, record.fields[i].size);
    if (i >= fields.size()) {
      if (!text.empty()) {
        row.refusal = joined({"one entry too many: ", quote_typed_text(text)});
        return;
      }
      continue;
    }
    const FieldReading& field = fields[i];
    if (!field.read) continue;
    const std::size_t entry = field.entry;
    if (text.empty()) {
      // A cost's empty field is the option's value, or the default.
      if (field.cost || entries_optional) continue;
      row.refusal = layout.headered ? joined({"not a number for the ", names.values[entry].name, ": \"\""})
                                    : std::string("an empty entry between commas");
      return;
    }
    if (field.whole) {
      row.refusal = refusal_of(names.values[entry], text);
      if (!row.refusal.empty()) return;
      const MeasuredEntry whole = read_entry(text, {}, false);
      row.values[entry] = whole.value;
      row.given[entry] = true;
      if (whole.shortest && row.shortest_count < most_values) {
        row.shortest_values[row.shortest_count] = whole.value;
        row.shortest[row.shortest_count++] = text;
      }
      continue;
    }
    const MeasuredEntry read = read_entry(text, field.units, decimal_comma);
    if (read.status == MeasuredEntryStatus::not_a_number) {
      row.refusal = joined({"not a number for the ", names.values[entry].name, ": ", quote_typed_text(text),
                            stray_hint(record.fields[i].stray)});
      return;
    }
    if (read.status == MeasuredEntryStatus::unknown_unit) {
      row.refusal = unknown_unit(names.values[entry], read.unit, text);
      return;
    }
    if (read.status == MeasuredEntryStatus::number && read.value < 0.0F) {
      row.refusal = negative_refusal(names.values[entry], text);
      return;
    }
    row.overflow = row.overflow || read.status == MeasuredEntryStatus::overflow;
    row.values[entry] = read.value;
    row.given[entry] = true;
    // A plain number in the units wanted is read unconverted: the float nearest its text.
    if (field.units.plain == field.units.wanted && read.shortest && row.shortest_count < most_values) {
      row.shortest_values[row.shortest_count] = read.value;
      row.shortest[row.shortest_count++] = text;
    }
  }
  // With a field for each column, each column's entry was there.
  if (entries_optional || field_count >= layout.columns.size()) return;
  std::array<bool, most_values> present{};
  for (std::size_t i = 0; i < field_count; ++i) {
    if (layout.columns[i].role == ColumnRole::entry) present[layout.columns[i].entry] = true;
  }
  for (const HeaderColumn& column : layout.columns) {
    if (column.role == ColumnRole::entry && column.entry < names.entry_count && !present[column.entry]) {
      row.refusal = joined({"the ", names.values[column.entry].name, " is missing"});
      return;
    }
  }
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
