// SPDX-License-Identifier: MIT
// One load's entries and results as a table row: the program's text block,
// a CSV row (RFC 4180; a batch's kept fields quoted where needed) or a JSON
// line (one object, JSON Lines). Entries are written in the fewest characters
// that read back to the single-precision value used; results with the
// decimals the screen shows, by the same formatter, so that a table never
// disagrees with the conversation.
//
// Each program declares its load once, as a constexpr array of Column: the
// option names, the entries, the columns of each units and the row's size
// all come from it (options.hpp builds the command line's options from it).
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "console/numbers/unit_suffixes.hpp"
#include "console/output.hpp"

namespace console {

enum class Format { text, csv, json };
enum class Units { imperial, metric };

// How a value is written: as an entry (the fewest characters that read back)
// or with a result's decimals.
enum class Shown { entry, two_decimals, three_decimals };

// What a column holds: an entry of the load, a result, or a cost of a round
// (given on the command line, by a saved load or by a batch's column).
enum class Role { entry, result, cost };

// The option of an entry or a cost.
struct ColumnOption {
  std::string_view name;        // without "--"; also the word the messages use ("the weight")
  std::string_view value_name;  // what its help line shows after "=" ("GRAINS")
  std::string_view help;        // its help line's text
  bool whole_from_one = false;  // a whole number from 1 (--reloads), not a number of the entries' grammar
  std::optional<Quantity> quantity = std::nullopt;  // what an entry measures: the units it takes
};

struct Column {
  Role role;
  std::string_view imperial_name;  // the CSV header and the JSON key, with the unit
  std::string_view metric_name;
  Shown shown;
  ColumnOption option = {};  // for an entry or a cost
  bool costs_only = false;   // a result shown only with the costs (the cost of a round)
};

// The place of the column called `imperial_name`; no such column is a
// compile error where it is asked in a constant expression.
constexpr std::size_t column_named(std::span<const Column> columns, std::string_view imperial_name) {
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (columns[i].imperial_name == imperial_name) return i;
  }
  throw "no column of that name";
}

// Costs, and the results of the costs, show only with the costs.
constexpr bool is_shown(const Column& column, bool with_costs) {
  return with_costs || (column.role != Role::cost && !column.costs_only);
}

// True where the "%.2f" and "%.3f" fields of `text` are the results shown,
// in order, each with its column's decimals.
constexpr bool text_fits_columns(std::string_view text, std::span<const Column> columns, bool with_costs) {
  std::size_t at = 0;
  for (const Column& column : columns) {
    if (column.role != Role::result || !is_shown(column, with_costs)) continue;
    while (at < text.size() && text.substr(at, 4) != "%.2f" && text.substr(at, 4) != "%.3f") ++at;
    if (at == text.size()) return false;
    if (text[at + 2] != (column.shown == Shown::two_decimals ? '2' : '3')) return false;
    at += 4;
  }
  while (at < text.size() && text.substr(at, 4) != "%.2f" && text.substr(at, 4) != "%.3f") ++at;
  return at == text.size();
}

struct Table {
  std::span<const Column> columns;
  Units units = Units::imperial;
  bool with_costs = false;
  // The text block, with a "%.2f" or "%.3f" field for each result shown, in
  // the columns' order.
  std::string_view text;
};

// The columns a batch's file brings beside the program's (a load's name,
// the range, notes), written as they were read in front of the entries:
// quoted where needed in CSV, as strings in JSON, and in text on one line
// above the block ("name: 308 Win; range_yd: 100").
struct KeptFields {
  std::span<const std::string> names;
  std::span<const std::string_view> values;  // one for each name, or none for the header
};

// The CSV header line; nothing in the other formats.
void write_header(Output& output, Format format, const Table& table, const KeptFields& kept = {});

// One row: a value for each column of the table, in order, shown or not.
void write_row(Output& output, Format format, const Table& table, std::span<const float> values,
               const KeptFields& kept = {});

}  // namespace console
