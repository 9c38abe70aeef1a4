// SPDX-License-Identifier: MIT
// JSON Lines: one object a row, its keys the column names; a batch's kept
// fields first, as strings in UTF-8, a name the header gives twice made
// unique ("name", "name_2"). No end.

#include <algorithm>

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

// Whether `key` is a key already, a result's, or (made for a name given twice) a name of the header.
bool is_taken(const std::vector<std::string>& keys, std::string_view key, const KeptFields& kept, const Table& table) {
  bool taken = std::find(keys.begin(), keys.end(), key) != keys.end();
  if (key != kept.shown_names[keys.size()]) {
    taken = taken || std::find(kept.shown_names.begin(), kept.shown_names.end(), key) != kept.shown_names.end();
  }
  for_each_name(table, [&taken, key](std::string_view name) { taken = taken || name == key; });
  return taken;
}

// The kept columns' keys: a name taken already gets the first "_N" from 2
// that is taken neither, nor is another name of the header.
[[gnu::cold]] void write_json_header(Output&, const Table& table, WriterState& state, const KeptFields& kept) {
  state.json_keys.clear();
  for (const std::string& name : kept.shown_names) {
    std::string key = name;
    for (std::uint32_t n = 2; is_taken(state.json_keys, key, kept, table); ++n) {
      std::array<char, 10> room{};
      key = name + "_" + std::string(count_text(n, room));
    }
    state.json_keys.push_back(std::move(key));
  }
}

void write_json_row(Output& output, const Table& table, std::span<const float> values, WriterState& state,
                    const KeptFields& kept) {
  RowText row;
  ValueRoom room;
  room.known = state.known;
  // The kept fields, of any length, go out ahead of the row's gathered characters.
  if (kept.names.empty()) {
    row.add('{');
  } else {
    write_output(output, "{");
    for (std::size_t i = 0; i < kept.names.size(); ++i) {
      write_json_text(output, state.json_keys[i]);
      write_output(output, ":");
      write_json_text(output, kept.shown_values[i]);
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

extern const Writer json_writer{write_json_header, write_json_row, write_no_end};

}  // namespace console
