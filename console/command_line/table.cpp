// SPDX-License-Identifier: MIT
#include "console/command_line/table.hpp"

#include <array>
#include <stdexcept>

#include "console/numbers/number_format.hpp"
#include "console/numbers/shortest_float.hpp"

namespace console {
namespace {

// The most results a text block has fields for.
constexpr std::size_t most_results = 8;

std::string_view name_of(const Column& column, Units units) {
  return units == Units::metric ? column.metric_name : column.imperial_name;
}

void write_value(Output& output, Shown shown, float value) {
  if (shown == Shown::entry) {
    ShortestText text;
    write_output(output, write_shortest(value, text));
    return;
  }
  FixedText text;
  write_output(output, write_fixed(value, shown == Shown::two_decimals ? 2 : 3, text));
}

}  // namespace

void write_header(Output& output, Format format, const Table& table) {
  if (format != Format::csv) return;
  bool first = true;
  for (const Column& column : table.columns) {
    if (!is_shown(column, table.with_costs)) continue;
    if (!first) write_output(output, ",");
    first = false;
    write_output(output, name_of(column, table.units));
  }
  write_output(output, "\n");
  end_header(output);
}

void write_row(Output& output, Format format, const Table& table, std::span<const float> values) {
  if (values.size() != table.columns.size()) throw std::logic_error("a row of another table");
  if (format == Format::text) {
    // The results alone fill the text's fields.
    std::array<float, most_results> results{};
    std::size_t count = 0;
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
      const Column& column = table.columns[i];
      if (column.role == Role::result && is_shown(column, table.with_costs)) results.at(count++) = values[i];
    }
    render_text(table.text, std::span<const float>(results.data(), count),
                [&output](std::string_view piece) { write_output(output, piece); });
    end_row(output);
    return;
  }
  const bool json = format == Format::json;
  if (json) write_output(output, "{");
  bool first = true;
  for (std::size_t i = 0; i < table.columns.size(); ++i) {
    const Column& column = table.columns[i];
    if (!is_shown(column, table.with_costs)) continue;
    if (!first) write_output(output, ",");
    first = false;
    if (json) {
      write_output(output, "\"");
      write_output(output, name_of(column, table.units));
      write_output(output, "\":");
    }
    write_value(output, column.shown, values[i]);
  }
  write_output(output, json ? "}\n" : "\n");
  end_row(output);
}

}  // namespace console
