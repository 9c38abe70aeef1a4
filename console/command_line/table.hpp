// SPDX-License-Identifier: MIT
// One load's entries and results as a table row: the program's text block,
// a CSV row (RFC 4180; a batch's kept fields quoted where needed), a JSON
// line (one object, JSON Lines) or a line of an aligned table for people,
// each written by its format's writer (writer.hpp).
// Entries are written in the fewest characters that read back to the
// single-precision value used; results with the decimals the screen shows,
// by the same formatter, so that a table never disagrees with the
// conversation.
//
// The aligned table: a header line of the CSV column names, then a line a
// row; each column as wide as its name or `narrowest_cell`, whichever is
// more, numbers right-aligned under a right-aligned name, a batch's kept
// fields left-aligned text under a left-aligned name, `cell_gap` blanks
// between columns. A value wider than its column widens its own cell only,
// so that a row never waits for the rows after it. At a terminal the header
// comes again at the top of every screenful (the window's rows); through a
// pipe or into a file it is written once.
//
// Each program declares its load once, as a constexpr array of Column: the
// option names, the entries, the columns of each units and the row's size
// all come from it (options.hpp builds the command line's options from it).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "console/numbers/unit_suffixes.hpp"

namespace console {

enum class Format { text, csv, json, table, svg, chart };
enum class Units { imperial, metric };

// How a value is written: as an entry (the fewest characters that read back),
// with a result's decimals, or as true or false (a verdict).
enum class Shown { entry, two_decimals, three_decimals, verdict };

// What a column holds: an entry of the load, a result, a cost of a round
// (given on the command line, by a saved load or by a batch's column), or
// the verdict on the limits given (meets_limits: true where the row meets
// every one), which the loads fill in, shown only where a limit is given.
enum class Role { entry, result, cost, verdict };

// The option of an entry or a cost.
struct ColumnOption {
  std::string_view name;        // without "--"; also the word the messages use ("the weight")
  std::string_view value_name;  // what its help line shows after "=" ("GRAINS")
  std::string_view help;        // its help line's text
  bool whole_from_one = false;  // a whole number from 1 (--reloads), not a number of the entries' grammar
  std::optional<Quantity> quantity = std::nullopt;  // what an entry measures: the units it takes
};

// A limit on a column's value (--min-energy on the energy): its option,
// given like a cost, and the units its closing line names.
struct ColumnLimit {
  ColumnOption option = {};
  std::string_view imperial_unit = {};  // "ft-lbf"
  std::string_view metric_unit = {};    // "J"
};

// A column's axis on a picture, with its unit: results of the same axis
// share a panel.
struct AxisNames {
  std::string_view imperial = {};  // "Energy (ft-lbf)"
  std::string_view metric = {};
};

struct Column {
  Role role;
  std::string_view imperial_name;  // the CSV header and the JSON key, with the unit
  std::string_view metric_name;
  Shown shown;
  ColumnOption option = {};  // for an entry or a cost
  bool costs_only = false;   // a result shown only with the costs (the cost of a round)
  bool rounds_only = false;  // a result shown only with the rounds loaded (--rounds), never in a text block
  bool shelf_only = false;   // a result shown only with what is on hand (--cases-on-hand), never in a text block
  ColumnLimit limit = {};    // where a row may be held to a least value (its option's name not empty)
  AxisNames axis = {};       // where a picture draws it
};

constexpr bool has_limit(const Column& column) { return !column.limit.option.name.empty(); }

// The place of the column called `imperial_name`; no such column is a
// compile error where it is asked in a constant expression.
constexpr std::size_t column_named(std::span<const Column> columns, std::string_view imperial_name) {
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (columns[i].imperial_name == imperial_name) return i;
  }
  throw "no column of that name";
}

// Costs, and the results of the costs, show only with the costs; the
// verdict only with a limit, the results of the rounds and of the shelf
// only with them. Always inlined: it runs for each column of each row.
[[gnu::always_inline]] constexpr bool is_shown(const Column& column, bool with_costs, bool with_limits = false,
                                               bool with_rounds = false, bool with_shelf = false) {
  if (column.role == Role::verdict) return with_limits;
  return (with_costs || (column.role != Role::cost && !column.costs_only)) && (with_rounds || !column.rounds_only) &&
         (with_shelf || !column.shelf_only);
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

// Columns of the cost of N of something (a box of rounds), one for each N
// asked for, after the table's columns: named `name` and N, with two
// decimals; in text a line below the block,
// "`line_begin`N`line_middle`$ VALUE.", its "$" at column `value_column`,
// where the block's lines have theirs.
struct CountColumns {
  std::span<const std::uint32_t> counts;
  std::string_view name;             // "cost_per_"
  std::string_view line_begin;       // "The cost of "
  std::string_view line_middle;      // " rounds is "
  std::string_view line_middle_one;  // " round is ", for a count of 1
  std::size_t value_column = 0;
};

// A ladder test's totals (--rounds), after the last row of text and of the
// aligned table: the rounds, the powder they use in the charge's unit and
// in the supply's (grains and pounds, grams and kilograms), and with the
// costs their cost. Each is the sum of a column, found by its name.
struct RoundTotals {
  std::size_t rounds_column = 0;
  std::size_t powder_column = 0;
  std::size_t cost_column = 0;  // shown with the costs
};

// A component on the shelf: its name ("cases") and how many are on hand.
struct OnHand {
  std::string_view name;
  std::optional<std::uint32_t> count;
};

// What the shelf allows (--bullets-on-hand, ...): the column of the rounds
// that can be loaded now, the column of the bullets the powder loads, and
// each component's count; in text a line below the block, "You can load 50
// rounds; the cases run out first."
struct Shelf {
  std::size_t rounds_column = 0;
  std::size_t powder_column = 0;
  std::array<OnHand, 3> on_hand{};

  // Each count's flag read, with no branch between them: it runs for each row.
  bool any_on_hand() const {
    static_assert(std::tuple_size_v<decltype(on_hand)> == 3);
    return (static_cast<unsigned>(on_hand[0].count.has_value()) | static_cast<unsigned>(on_hand[1].count.has_value()) |
            static_cast<unsigned>(on_hand[2].count.has_value())) != 0;
  }
};

struct Table {
  std::span<const Column> columns;
  Units units = Units::imperial;
  bool with_costs = false;
  // The text block, with a "%.2f" or "%.3f" field for each result shown, in
  // the columns' order.
  std::string_view text;
  CountColumns count_columns = {};
  bool with_limits = false;  // a limit is given: the verdict is shown
  // Text names each block's entries above it (over a ladder, where blocks differ by them).
  bool entries_named = false;
  // With --rounds, and with a component on hand: kept by the program for the run.
  const RoundTotals* totals = nullptr;
  const Shelf* shelf = nullptr;
};

// Whether `column` is one of the table's.
[[gnu::always_inline]] constexpr bool is_shown(const Column& column, const Table& table) {
  return is_shown(column, table.with_costs, table.with_limits, table.totals != nullptr, table.shelf != nullptr);
}

// The most results a text block has fields for.
inline constexpr std::size_t most_results = 8;

// The values of a text block's fields: the results it shows, in order.
struct ShownResults {
  std::array<float, most_results> values{};
  std::size_t count = 0;

  std::span<const float> shown() const { return {values.data(), count}; }
};

// The results of `row` (a value for each column, in order) that the table's text shows.
ShownResults shown_results(const Table& table, std::span<const float> row);

// How many results a text block shows, and their columns' places, in
// order: shown_results' choice, made where the program is built.
constexpr std::size_t text_result_count(std::span<const Column> columns, bool with_costs) {
  std::size_t count = 0;
  for (const Column& column : columns) count += column.role == Role::result && is_shown(column, with_costs) ? 1U : 0U;
  return count;
}
template <std::size_t N>
consteval std::array<std::size_t, N> text_result_places(std::span<const Column> columns, bool with_costs) {
  if (text_result_count(columns, with_costs) != N) throw "a text block shows another number of results";
  std::array<std::size_t, N> places{};
  std::size_t count = 0;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (columns[i].role == Role::result && is_shown(columns[i], with_costs)) places[count++] = i;
  }
  return places;
}

// The values of a row of `table`: one for each column, then one for each count.
constexpr std::size_t row_size(const Table& table) { return table.columns.size() + table.count_columns.counts.size(); }

inline constexpr std::size_t narrowest_cell = 10;
inline constexpr std::size_t cell_gap = 2;

// Where an aligned table stands: the rows of the terminal it is shown on
// (0 where it is not shown on one) and the lines written since its header.
struct Screenful {
  int rows = 0;
  int lines = 0;
};

// The columns a batch's file brings beside the program's (a load's name,
// the range, notes), or a saved load's name, in front of the entries: in
// CSV the bytes as they were read, quoted where needed; in JSON strings in
// UTF-8, each key once; in the aligned table left-aligned by display
// columns, and in text on one line above the block ("name: 308 Win;
// range_yd: 100"), both escaped as a message escapes typed text, so that
// no cell can move the cursor, write to the terminal or break its line.
struct KeptFields {
  std::span<const std::string> names;        // as the file's header has them
  std::span<const std::string_view> values;  // as read, one for each name, or none for the header
  std::span<const std::string> shown_names;  // the same in UTF-8 (kept_text.hpp), for the formats that show text
  std::span<const std::string_view> shown_values;
  // No value holds a byte that would split a csv field (a comma, a quote, a
  // ';', a tab, a CR or a LF): a batch line read without quotes that has none.
  bool values_unsplit = false;
};

}  // namespace console
