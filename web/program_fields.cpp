// SPDX-License-Identifier: MIT
#include "program_fields.hpp"

#include <optional>
#include <string_view>

namespace web {
namespace {

// An empty result marks an option that is no field of the page, which fields_json skips. With no
// default case, a compiler can warn when a new kind is missing here.
std::optional<std::string_view> kind_word(console::OptionKind kind) {
  switch (kind) {
    case console::OptionKind::entry: return "entry";
    case console::OptionKind::cost: return "cost";
    case console::OptionKind::limit: return "limit";
    case console::OptionKind::counts: return "counts";
    case console::OptionKind::whole: return "whole";
    case console::OptionKind::list_loads:
    case console::OptionKind::choice:
    case console::OptionKind::text:
    case console::OptionKind::batch:
    case console::OptionKind::help:
    case console::OptionKind::version:
    case console::OptionKind::options_end: return std::nullopt;
  }
  return std::nullopt;
}

struct FieldUnits {
  std::string_view imperial;
  std::string_view metric;
};

// The units of the value at `place` among the program's values: its
// quantity's, else a limit's column's (ft-lbf, J), else none; the counts none.
FieldUnits units_of(const ProgramFields& program, std::size_t place) {
  // This must come before the lookups below, which take `place` as an index into the values' own
  // tables.
  if (place >= program.options.value_count) return {};
  if (const std::optional<console::Quantity> quantity = program.options.rules[place].quantity) {
    return {console::spelling_of(console::unit_of(*quantity, false)),
            console::spelling_of(console::unit_of(*quantity, true))};
  }
  if (program.options.table[place].kind != console::OptionKind::limit) return {};
  // The index holds only for the same program's columns, so `options` and `columns` must be paired
  // rightly by the caller.
  const console::ColumnLimit& limit = program.columns[program.options.limited_column[place]].limit;
  return {limit.imperial_unit, limit.metric_unit};
}

// Writes `text` unescaped, so a quote, backslash or control character in it would break the JSON;
// plain_json_texts tests the options' texts and the columns' units for these.
void add_pair(std::string& json, std::string_view key, std::string_view text) {
  json += '"';
  json += key;
  json += "\":\"";
  json += text;
  json += '"';
}

}  // namespace

// With no programs the result is "{}" and a line end.
std::string fields_json(std::span<const ProgramFields> programs) {
  std::string json = "{";
  for (const ProgramFields& program : programs) {
    // A size above 1 means a program already follows the opening brace.
    if (json.size() > 1) json += ',';
    json += '"';
    json += program.options.program_name;
    json += "\":[";
    bool first = true;
    const std::span<const console::Option> options = program.options.options();
    // `place` counts skipped options too, since units_of looks up by position in the whole table.
    for (std::size_t place = 0; place < options.size(); ++place) {
      const std::optional<std::string_view> kind = kind_word(options[place].kind);
      if (!kind) continue;
      if (!first) json += ',';
      // Cleared only after the skip, so a leading option without a kind word leaves no stray
      // comma.
      first = false;
      const FieldUnits units = units_of(program, place);
      json += '{';
      add_pair(json, "name", options[place].name);
      json += ',';
      add_pair(json, "kind", *kind);
      json += ',';
      add_pair(json, "value_name", options[place].value_name);
      json += ',';
      add_pair(json, "help", options[place].help);
      json += ',';
      // A field without units still gets both keys, with empty texts.
      add_pair(json, "imperial", units.imperial);
      json += ',';
      add_pair(json, "metric", units.metric);
      json += '}';
    }
    json += ']';
  }
  json += "}\n";
  return json;
}

}  // namespace web
