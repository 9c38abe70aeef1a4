// SPDX-License-Identifier: MIT
#include "console/command_line/table.hpp"

#include <array>

#include "console/numbers/number_format.hpp"
#include "console/numbers/shortest_float.hpp"

namespace console {
namespace {

void write_value(Output& output, Shown shown, float value) {
  if (shown == Shown::entry) {
    ShortestText text;
    write_output_or_exit(output, write_shortest(value, text));
    return;
  }
  FixedText text;
  write_output_or_exit(output, write_fixed(value, shown == Shown::two_decimals ? 2 : 3, text));
}

}  // namespace

void write_header(Output& output, Format format, const Table& table) {
  if (format != Format::csv) return;
  for (std::size_t i = 0; i < table.columns.size(); ++i) {
    if (i > 0) write_output_or_exit(output, ",");
    write_output_or_exit(output, table.columns[i].name);
  }
  write_output_or_exit(output, "\n");
  end_header(output);
}

void write_row(Output& output, Format format, const Table& table, std::span<const float> values) {
  if (format == Format::text) {
    // The results alone fill the text's fields.
    std::array<float, most_values> results{};
    std::size_t count = 0;
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
      if (table.columns[i].shown != Shown::entry) results[count++] = values[i];
    }
    render_text(table.text, std::span<const float>(results.data(), count),
                [&output](std::string_view piece) { write_output_or_exit(output, piece); });
    end_row(output);
    return;
  }
  const bool json = format == Format::json;
  if (json) write_output_or_exit(output, "{");
  for (std::size_t i = 0; i < table.columns.size(); ++i) {
    if (i > 0) write_output_or_exit(output, ",");
    if (json) {
      write_output_or_exit(output, "\"");
      write_output_or_exit(output, table.columns[i].name);
      write_output_or_exit(output, "\":");
    }
    write_value(output, table.columns[i].shown, values[i]);
  }
  write_output_or_exit(output, json ? "}\n" : "\n");
  end_row(output);
}

}  // namespace console
