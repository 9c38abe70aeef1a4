// SPDX-License-Identifier: MIT
// A program's row built by its columns' names, and its records of entries
// and costs taken by their options' names, never by a place in a row.
//
// A row recipe holds one cell for each column (but the verdict on the
// limits, which the loads fill in), named after the column, with
// the function that gets its value. A column without its cell, a cell of no
// column, or a column with two cells stops the build where the recipe is
// made (a constant expression): no value can land in another column's place.
// A record recipe holds one field for each option of a kind (the entries, or
// the costs): a member of the program's record, named by its option.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>

#include "console/command_line/options.hpp"
#include "console/command_line/table.hpp"

namespace console {

// How many of `places` are `place`.
constexpr std::size_t times_named(std::span<const std::size_t> places, std::size_t place) {
  std::size_t named = 0;
  for (const std::size_t each : places) named += each == place ? 1U : 0U;
  return named;
}

template <typename Values>
struct Cell {
  std::string_view column;  // the column's imperial name
  float (*value)(const Values& values) = nullptr;
};

// The cells' functions alone are kept, with their columns' places: the names
// do their work while the recipe is made.
template <typename Values, std::size_t N>
struct RowRecipe {
  std::array<float (*)(const Values& values), N> values{};  // each cell's function
  std::array<std::size_t, N> places{};                      // each cell's column
};

// The recipe of `cells` over `columns`; a compile error, in a constant
// expression, unless each column has exactly one cell.
template <typename Values, std::size_t N>
consteval RowRecipe<Values, N> row_recipe(std::span<const Column> columns, const std::array<Cell<Values>, N>& cells) {
  RowRecipe<Values, N> recipe;
  for (std::size_t i = 0; i < N; ++i) {
    recipe.values[i] = cells[i].value;
    recipe.places[i] = column_named(columns, cells[i].column);
  }
  for (std::size_t column = 0; column < columns.size(); ++column) {
    const std::size_t named = times_named(recipe.places, column);
    // The verdict is the loads' to fill in, from the limits.
    if (columns[column].role == Role::verdict) {
      if (named != 0) throw "the verdict has a cell in its program's row recipe: the loads fill it in";
      continue;
    }
    if (named == 0) throw "a column has no cell in its program's row recipe (columns.cpp)";
    if (named > 1) throw "a column has two cells in its program's row recipe";
  }
  return recipe;
}

// Each column's value, in `row`, whose first places are the columns'. The
// recipe is a constant: each cell's function is called directly, inlined.
template <const auto& recipe, typename Values, std::size_t... cell>
[[gnu::always_inline]] inline void fill_row(const Values& values, std::span<float> row,
                                            std::index_sequence<cell...> /*cells*/) {
  ((row[recipe.places[cell]] = recipe.values[cell](values)), ...);
}
template <const auto& recipe, typename Values>
[[gnu::always_inline]] inline void fill_row(const Values& values, std::span<float> row) {
  fill_row<recipe>(values, row, std::make_index_sequence<recipe.values.size()>());
}

// The cell of the column at `place`; a compile error, in a constant
// expression, where it has none.
template <typename Values, std::size_t N>
constexpr std::size_t cell_at(const RowRecipe<Values, N>& recipe, std::size_t place) {
  for (std::size_t i = 0; i < N; ++i) {
    if (recipe.places[i] == place) return i;
  }
  throw "no cell for that column";
}

// The cells of the columns at `places`, in their order.
template <const auto& recipe, const auto& places>
inline constexpr auto cells_at = [] {
  std::array<std::size_t, places.size()> cells{};
  for (std::size_t i = 0; i < places.size(); ++i) cells[i] = cell_at(recipe, places[i]);
  return cells;
}();

// The columns at `places` alone written in `row`, each from its cell; the
// others keep what they hold (a row kept from load to load, whose other
// cells are the same for each load).
template <const auto& recipe, const auto& places, typename Values, std::size_t... i>
[[gnu::always_inline]] inline void fill_cells(const Values& values, std::span<float> row,
                                              std::index_sequence<i...> /*places*/) {
  ((row[places[i]] = recipe.values[cells_at<recipe, places>[i]](values)), ...);
}
template <const auto& recipe, const auto& places, typename Values>
[[gnu::always_inline]] inline void fill_cells(const Values& values, std::span<float> row) {
  fill_cells<recipe, places>(values, row, std::make_index_sequence<places.size()>());
}

// The values of the columns at `places` alone, in their order, with no row.
template <const auto& recipe, const auto& places, typename Values, std::size_t... i>
[[gnu::always_inline]] inline std::array<float, places.size()> values_at(const Values& values,
                                                                         std::index_sequence<i...> /*places*/) {
  return {recipe.values[cells_at<recipe, places>[i]](values)...};
}
template <const auto& recipe, const auto& places, typename Values>
[[gnu::always_inline]] inline std::array<float, places.size()> values_at(const Values& values) {
  return values_at<recipe, places>(values, std::make_index_sequence<places.size()>());
}

template <typename Record>
struct Field {
  std::string_view option;  // the option's name, without "--"
  float Record::*member = nullptr;
};

template <typename Record, std::size_t N>
struct RecordRecipe {
  using Of = Record;
  std::array<Field<Record>, N> fields;
  std::array<std::size_t, N> places{};  // each field's place among the program's values
};

// The recipe of `fields`, the options of `kind` (entries or costs); a
// compile error, in a constant expression, unless each option of that kind
// has exactly one field.
template <typename Record, std::size_t N>
consteval RecordRecipe<Record, N> record_recipe(const ProgramOptions& program, OptionKind kind,
                                                const std::array<Field<Record>, N>& fields) {
  RecordRecipe<Record, N> recipe{fields};
  for (std::size_t i = 0; i < N; ++i) {
    recipe.places[i] = program.value_index(fields[i].option);
    if (program.table[recipe.places[i]].kind != kind) throw "a field of an option of another kind";
  }
  for (std::size_t value = 0; value < program.value_count; ++value) {
    if (program.table[value].kind != kind) continue;
    const std::size_t named = times_named(recipe.places, value);
    if (named == 0) throw "an option has no field in its program's record recipe (columns.cpp)";
    if (named > 1) throw "an option has two fields in its program's record recipe";
  }
  return recipe;
}

// `record` with each field given in `given` taken from `values` (the
// program's values, in the order of its options); the others kept.
template <typename Record, std::size_t N>
Record record_of(const RecordRecipe<Record, N>& recipe, std::span<const float> values, std::span<const bool> given,
                 Record record = {}) {
  for (std::size_t i = 0; i < N; ++i) {
    if (given[recipe.places[i]]) record.*recipe.fields[i].member = values[recipe.places[i]];
  }
  return record;
}

// record_of for a recipe that is a constant: each field's member and place
// known to the compiler, with no loop over the recipe.
template <const auto& recipe, typename Record, std::size_t... field>
[[gnu::always_inline]] inline Record record_of(std::span<const float> values, std::span<const bool> given,
                                               Record record, std::index_sequence<field...> /*fields*/) {
  ((given[recipe.places[field]] ? void(record.*recipe.fields[field].member = values[recipe.places[field]]) : void()),
   ...);
  return record;
}
template <const auto& recipe>
[[gnu::always_inline]] inline auto record_of(std::span<const float> values, std::span<const bool> given) {
  using Record = typename std::remove_cvref_t<decltype(recipe)>::Of;
  return record_of<recipe>(values, given, Record{}, std::make_index_sequence<recipe.fields.size()>());
}

// Whether `prompts` (records with an `entry`, a member of the record) ask
// for each field of `recipe` exactly once; a compile error where not.
template <typename Record, std::size_t N, typename Prompts>
consteval bool asks_each_field(const RecordRecipe<Record, N>& recipe, const Prompts& prompts) {
  if (prompts.size() != N) throw "a prompt too many or too few for the program's entries";
  for (const Field<Record>& field : recipe.fields) {
    std::size_t asked = 0;
    for (const auto& prompt : prompts) asked += prompt.entry == field.member ? 1U : 0U;
    if (asked != 1) throw "an entry without its prompt, or with two";
  }
  return true;
}

}  // namespace console
