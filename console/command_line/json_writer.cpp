// SPDX-License-Identifier: MIT
// JSON Lines: one object a row, its keys the column names; a batch's kept
// fields first, as strings. No header, no end.

#include "console/command_line/row_text.hpp"
#include "console/command_line/writer.hpp"

namespace console {
namespace {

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

void write_json_row(Output& output, const Table& table, std::span<const float> values, WriterState&,
                    const KeptFields& kept) {
  RowText row;
  ValueRoom room;
  // The kept fields, of any length, go out ahead of the row's gathered characters.
  if (kept.names.empty()) {
    row.add('{');
  } else {
    write_output(output, "{");
    for (std::size_t i = 0; i < kept.names.size(); ++i) {
      write_json_text(output, kept.names[i]);
      write_output(output, ":");
      write_json_text(output, kept.values[i]);
      write_output(output, ",");
    }
  }
  bool first = true;
  for_each_value(table, values, room, [&row, &first](std::string_view name, std::string_view text) {
    if (!first) row.add(',');
    first = false;
    row.add('"');
    row.add(name);
    row.add('"');
    row.add(':');
    row.add(text);
  });
  row.add('}');
  row.add('\n');
  write_output(output, row.text());
  end_row(output);
}

}  // namespace

extern const Writer json_writer{write_no_header, write_json_row, write_no_end};

}  // namespace console
