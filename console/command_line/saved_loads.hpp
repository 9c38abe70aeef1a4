// SPDX-License-Identifier: MIT
// Loads kept by name: a csv file (csv_rows.hpp) with a `name` column, one
// load a row. One file serves both programs; each takes the columns it
// knows, and a load may leave the entries of the other program empty.
//
// The file is the one --loads-file names, else
// $XDG_CONFIG_HOME/reloading-calculators/loads.csv, else
// ~/.config/reloading-calculators/loads.csv (on Windows, where neither
// variable is set, %APPDATA%\reloading-calculators\loads.csv).
#pragma once

#include <string>
#include <string_view>

#include "console/command_line/csv_reader.hpp"
#include "console/command_line/csv_rows.hpp"

namespace console {

// The loads file's path from `given` (--loads-file) and the environment;
// empty where nothing names one.
std::string loads_file_path(std::string_view given);

struct SavedLoad {
  RowValues row;      // its values, in the units asked for
  std::string error;  // why it cannot be had; empty where it is
  int status = 0;     // with an error: 2 for a name not in the file, else 1
};

// The load named `name` from the file at `path`, matched ignoring case and
// the blanks around it; an unknown name's error lists the nearest names.
SavedLoad read_saved_load(const std::string& path, std::string_view name, const RowNames& names, const Dialect& dialect,
                          bool metric);

}  // namespace console
