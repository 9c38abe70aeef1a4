// SPDX-License-Identifier: MIT
#include "console/command_line/header_match.hpp"

#include "console/text/joined.hpp"

namespace console {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }
// Only A to Z change; other bytes, those of UTF-8 characters among them, have to match exactly.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The result views the caller's bytes, so it is valid only as long as they are.
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

bool same_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// A header name split into its name and the unit written after it, in
// brackets or after an underscore; the whole name and no unit where it ends
// in none.
struct NameAndUnit {
  std::string_view name;
  std::optional<Unit> unit;
};

// Brackets are tried before the underscore, and the last opening one counts. In "Weight (gr)" the
// bracket is at 7 of 11 bytes, so 11 - 7 - 2 = 2 bytes, "gr", are looked up. Text that names no
// unit stays part of the name, and a unit with nothing before it is not split off.
NameAndUnit split_unit(std::string_view text) {
  text = trimmed(text);
  if (text.size() >= 2 && (text.back() == ')' || text.back() == ']')) {
    const char opening = text.back() == ')' ? '(' : '[';
    const std::size_t open = text.rfind(opening);
    if (open != std::string_view::npos && open > 0) {
      const std::optional<Unit> unit = unit_named(trimmed(text.substr(open + 1, text.size() - open - 2)));
      if (unit) return {trimmed(text.substr(0, open)), unit};
    }
  }
  const std::size_t underscore = text.rfind('_');
  if (underscore != std::string_view::npos && underscore > 0) {
    const std::optional<Unit> unit = unit_named(text.substr(underscore + 1));
    if (unit) return {text.substr(0, underscore), unit};
  }
  return {text, std::nullopt};
}

}  // namespace

bool same_header_name(std::string_view a, std::string_view b) { return same_ignoring_case(trimmed(a), trimmed(b)); }

// The entry index returned is always 0, a placeholder that match_header replaces. An empty `name`
// means the entry's own word is compared.
std::optional<HeaderColumn> entry_column(std::string_view field, const EntryColumn& entry, std::string_view name) {
  const std::string_view word = name.empty() ? entry.word : name;
  // The whole names are compared first, so an entry without a quantity can match too; the unit is
  // then whatever the word itself ends in, often none.
  if (same_header_name(field, word)) return HeaderColumn{ColumnRole::entry, 0, split_unit(word).unit};
  if (!entry.quantity) return std::nullopt;
  // The names without their units the same, and the unit the field's, else the name's.
  const NameAndUnit written = split_unit(field);
  const NameAndUnit given = split_unit(word);
  if (!same_header_name(written.name, given.name)) return std::nullopt;
  const std::optional<Unit> unit = written.unit ? written.unit : given.unit;
  // A field that names a unit of another quantity is no match, even where the names before the
  // units agree.
  if (!unit || !measures(*unit, *entry.quantity)) return std::nullopt;
  return HeaderColumn{ColumnRole::entry, 0, unit};
}

// The result has one column for each field, blank ones included, because read_row pairs them by
// index. Several fields may be given the same entry here; header_layout settles which one counts.
// Each ColumnName's entry must be an index into names.entries.
std::vector<HeaderColumn> match_header(std::span<const std::string_view> fields, const HeaderNames& names,
                                       std::span<const ColumnName> renamed) {
  std::vector<HeaderColumn> columns(fields.size());
  for (std::size_t i = 0; i < fields.size(); ++i) {
    HeaderColumn& column = columns[i];
    if (trimmed(fields[i]).empty()) continue;
    column.role = ColumnRole::kept;
    for (const std::string_view result : names.results) {
      // Results are settled before entries, so a column this program computes is not read back as
      // input.
      if (same_header_name(fields[i], result)) column.role = ColumnRole::result;
    }
    if (column.role == ColumnRole::result) continue;
    // A column named by --column is that entry's, whatever else its name says.
    for (const ColumnName& name : renamed) {
      if (const auto match = entry_column(fields[i], names.entries[name.entry], name.header)) {
        column = {ColumnRole::entry, name.entry, match->unit};
      }
    }
    if (column.role == ColumnRole::entry) continue;
    for (std::size_t entry = 0; entry < names.entries.size(); ++entry) {
      // An entry given a column name by the user is no longer found by its own word, so a file
      // that holds both names does not give it two columns.
      bool renamed_elsewhere = false;
      for (const ColumnName& name : renamed) renamed_elsewhere = renamed_elsewhere || name.entry == entry;
      if (renamed_elsewhere) continue;
      if (const auto match = entry_column(fields[i], names.entries[entry])) {
        column = {ColumnRole::entry, entry, match->unit};
        // The first entry that matches takes the field, so the order of names.entries decides
        // between two that would.
        break;
      }
    }
  }
  return columns;
}

// The list shows examples of what entry_column matches: the plain word, the word with each
// system's unit after an underscore, and a capitalised form with brackets. Without a quantity the
// word is all there is.
std::string names_taken(const EntryColumn& entry) {
  if (!entry.quantity) return std::string(entry.word);
  const std::string_view imperial = spelling_of(unit_of(*entry.quantity, false));
  const std::string_view metric = spelling_of(unit_of(*entry.quantity, true));
  // A spelling the two above leave out, in brackets, as spreadsheets write it.
  std::string_view other = imperial;
  for (const std::string_view spelling : spellings_of(*entry.quantity)) {
    if (spelling != imperial && spelling != metric) {
      other = spelling;
      break;
    }
  }
  std::string capitalised(entry.word);
  if (!capitalised.empty() && capitalised[0] >= 'a' && capitalised[0] <= 'z') capitalised[0] -= 'a' - 'A';
  return joined({entry.word, ", ", entry.word, "_", imperial, ", ", entry.word, "_", metric, ", \"", capitalised, " (",
                 other, ")\", ..."});
}

}  // namespace console
