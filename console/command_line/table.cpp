// SPDX-License-Identifier: MIT
#include "console/command_line/table.hpp"

#include <algorithm>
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

// A CSV field in quotes where it holds what would split or trim it, or
// make its line a comment, when read back; a quote in it doubled.
void write_csv_text(Output& output, std::string_view text) {
  const bool plain = text.find_first_of(",\";\t\r\n") == std::string_view::npos &&
                     (text.empty() || (text.front() != ' ' && text.back() != ' ' && text.front() != '#'));
  if (plain) {
    write_output(output, text);
    return;
  }
  write_output(output, "\"");
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t quote = std::min(text.find('"', at), text.size());
    write_output(output, text.substr(at, quote - at));
    if (quote < text.size()) write_output(output, "\"\"");
    at = quote + 1;
  }
  write_output(output, "\"");
}

// A JSON string: the quote and the backslash escaped, the control characters as \u00XX.
void write_json_text(Output& output, std::string_view text) {
  write_output(output, "\"");
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      const char escaped[2] = {'\\', c};
      write_output(output, std::string_view(escaped, 2));
    } else if (static_cast<unsigned char>(c) < 0x20) {
      constexpr std::string_view hex = "0123456789abcdef";
      const char escaped[6] = {'\\', 'u', '0', '0', hex[static_cast<unsigned char>(c) >> 4], hex[c & 0xF]};
      write_output(output, std::string_view(escaped, 6));
    } else {
      write_output(output, std::string_view(&c, 1));
    }
  }
  write_output(output, "\"");
}

void write_kept(Output& output, Format format, const KeptFields& kept) {
  if (kept.names.empty()) return;
  for (std::size_t i = 0; i < kept.names.size(); ++i) {
    if (format == Format::text) {
      write_output(output, i > 0 ? "; " : "");
      write_output(output, kept.names[i]);
      write_output(output, ": ");
      write_output(output, kept.values[i]);
    } else if (format == Format::csv) {
      write_csv_text(output, kept.values[i]);
      write_output(output, ",");
    } else {
      write_json_text(output, kept.names[i]);
      write_output(output, ":");
      write_json_text(output, kept.values[i]);
      write_output(output, ",");
    }
  }
  if (format == Format::text) write_output(output, "\n");
}

}  // namespace

void write_header(Output& output, Format format, const Table& table, const KeptFields& kept) {
  if (format != Format::csv) return;
  for (const std::string& name : kept.names) {
    write_csv_text(output, name);
    write_output(output, ",");
  }
  bool first = true;
  for (const Column& column : table.columns) {
    if (!is_shown(column, table.with_costs)) continue;
    if (!first) write_output(output, ",");
    first = false;
    write_output(output, name_of(column, table.units));
  }
  write_output(output, "\n");
}

void write_row(Output& output, Format format, const Table& table, std::span<const float> values,
               const KeptFields& kept) {
  if (values.size() != table.columns.size()) throw std::logic_error("a row of another table");
  if (format == Format::json) write_output(output, "{");
  write_kept(output, format, kept);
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
    return;
  }
  const bool json = format == Format::json;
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
}

}  // namespace console
