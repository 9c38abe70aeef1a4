// SPDX-License-Identifier: MIT
// One load's entries and results as a table row: the program's text block,
// a CSV row (RFC 4180; numbers only, so nothing is quoted) or a JSON line
// (one object, JSON Lines). Entries are written in the fewest characters
// that read back to the single-precision value used; results with the
// decimals the screen shows, by the same formatter, so that a table never
// disagrees with the conversation.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "console/command_line/options.hpp"
#include "console/output.hpp"

namespace console {

enum class Shown { entry, two_decimals, three_decimals };

struct Column {
  std::string_view name;  // the CSV header and the JSON key, with the unit
  Shown shown;
};

struct Table {
  std::span<const Column> columns;
  // The text block, with a "%.2f" or "%.3f" field for each column that is
  // not an entry, in the columns' order.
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

// One row: a value for each column, in order.
void write_row(Output& output, Format format, const Table& table, std::span<const float> values,
               const KeptFields& kept = {});

}  // namespace console
