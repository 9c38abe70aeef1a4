// SPDX-License-Identifier: MIT
// Loads kept by name: a csv file (csv_rows.hpp) with a `name` column, one
// load a row. One file serves both programs; each takes the columns it
// knows, and a load may leave the entries of the other program empty.
//
// The file is the one --loads-file names, else the first of
// loads_file_places whose variable is an absolute path:
// $XDG_CONFIG_HOME/reloading-calculators/loads.csv,
// ~/.config/reloading-calculators/loads.csv, or on Windows, where neither
// variable is set, %APPDATA%\reloading-calculators\loads.csv.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "console/command_line/batch_files.hpp"
#include "console/command_line/csv_rows.hpp"
#include "console/streams/output.hpp"

namespace console {

// Where the loads file stands in the folder of the configuration, and the column of its loads' names.
inline constexpr std::string_view loads_file_in_folder = "reloading-calculators/loads.csv";
inline constexpr std::string_view load_name_column = "name";

// A folder the loads file may stand in: the value of an environment
// variable, then `below` (a path of folders, each ending in "/"), then
// loads_file_in_folder.
struct LoadsFilePlace {
  std::string_view variable;
  std::string_view below;
};

// The places in the order they are looked at, by the programs alone
// (loads_file_path): the shells' completions ask the program (--list-loads).
inline constexpr std::array<LoadsFilePlace, 3> loads_file_places{{
    {"XDG_CONFIG_HOME", ""},
    {"HOME", ".config/"},
    {"APPDATA", ""},
}};

// The loads file's path from `given` (--loads-file) and the environment;
// empty where nothing names one.
std::string loads_file_path(std::string_view given);

struct SavedLoad {
  bool found = false;
  RowValues row;            // its values, in the units asked for
  std::string name_column;  // the header of the names' column, and the load's name there, as the file has them
  std::string name;
  std::string error;  // why it cannot be had, where not reported already
  int status = 1;     // where it cannot be had: 2 for a name not in the file, else 1
};

// The load named `name`, matched ignoring case and the blanks around it,
// from the file at `path`, read as `file` (its names, dialect and units set)
// reads a batch, each entry's column optional; a file that cannot be read
// is reported on the way. Each row is judged alone: the named load's row
// refused is its error, another row refused is no fault of it, and a name
// two rows hold is a usage error naming both lines. A row found has its
// values in `row`; where none is, an unknown name's error lists the nearest
// names.
SavedLoad read_saved_load(BatchFiles& file, Output& output, const std::string& path, std::string_view name);

// The names of the loads in the file at `path`, read as read_saved_load
// reads it, one a line on `output`; a name with a line end in it is left
// out (no line could give it). The exit status: 1 where the file could not
// be read or a row was refused (each reported), else 0.
int write_load_names(BatchFiles& file, Output& output, const std::string& path);

}  // namespace console
