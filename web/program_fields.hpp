// SPDX-License-Identifier: MIT
// The fields of the page, from a program's own options: each option that
// takes a load's value (an entry, a cost, a limit), the counts of --per and
// a run's whole numbers (--rounds, the components on hand), with its help
// line, its kind and the unit of each system, as JSON. The
// page reads it once at its start, so that its fields are the program's
// options and nothing of them is written twice.
#pragma once

#include <span>
#include <string>

#include "console/command_line/options.hpp"

namespace web {

struct ProgramFields {
  const console::ProgramOptions& options;
  std::span<const console::Column> columns;  // for a limit's unit where its option measures no quantity
};

// {"game_weight":[{"name":"weight","kind":"entry","value_name":"GRAINS",
// "help":"...","imperial":"gr","metric":"g"},...],...}, with a line end.
std::string fields_json(std::span<const ProgramFields> programs);

// Whether every text of `program`'s fields is written in JSON as it is:
// no quote, backslash or control character, so that none needs escaping.
constexpr bool plain_json_texts(const console::ProgramOptions& program, std::span<const console::Column> columns) {
  const auto plain = [](std::string_view text) {
    for (const char c : text) {
      if (c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20) return false;
    }
    return true;
  };
  for (const console::Option& option : program.options()) {
    if (!plain(option.name) || !plain(option.value_name) || !plain(option.help)) return false;
  }
  for (const console::Column& column : columns) {
    if (!plain(column.limit.imperial_unit) || !plain(column.limit.metric_unit)) return false;
  }
  return true;
}

}  // namespace web
