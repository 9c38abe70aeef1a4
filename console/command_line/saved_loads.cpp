// SPDX-License-Identifier: MIT
#include "console/command_line/saved_loads.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "console/text/edit_distance.hpp"
#include "console/text/joined.hpp"
#include "console/text/utf8.hpp"

namespace console {
namespace {

constexpr std::size_t nearest_shown = 3;

constexpr std::string_view how_to_make_one = "a csv file with a name column and the entries' columns, a load a row";
// An environment variable's value where it is an absolute path.
std::string absolute_path_in(std::string_view variable) {
  const char* value = std::getenv(std::string(variable).c_str());
  if (value == nullptr) return {};
  const std::string_view path(value);
  const bool absolute = path.starts_with('/') || (path.size() > 2 && path[1] == ':');
  return absolute ? std::string(path) : std::string();
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string lowered(std::string_view text) {
  std::string low(text);
  for (char& c : low) c = lower(c);
  return low;
}

// The names of the file nearest to `name`, at most nearest_shown, nearest first.
std::string nearest_names(std::string_view name, const std::vector<std::string>& names) {
  // The nearest taken one at a time, the first of equals first: a few of
  // a short list, where a sort would cost more code than it saves.
  std::vector<std::size_t> distances;
  for (const std::string& known : names) distances.push_back(edit_distance(lowered(name), lowered(known)));
  std::string listed;
  for (std::size_t shown = 0; shown < nearest_shown && shown < names.size(); ++shown) {
    std::size_t nearest = 0;
    for (std::size_t i = 1; i < names.size(); ++i) {
      if (distances[i] < distances[nearest]) nearest = i;
    }
    listed += joined({shown == 0 ? "" : ", ", quote_typed_text(names[nearest])});
    distances[nearest] = static_cast<std::size_t>(-1);
  }
  return listed;
}

// The loads file at `path` opened as `file`, up to its first row: the
// place of its name column among the kept columns, or none with `error` set
// where it was not reported already.
std::optional<std::size_t> open_loads_file(BatchFiles& file, Output& output, const std::string& path,
                                           std::string& error) {
  if (path.empty()) {
    error = joined({"no loads file: give --loads-file=FILE, or set XDG_CONFIG_HOME or HOME for ", loads_file_in_folder,
                    " there (", how_to_make_one, ")"});
    return std::nullopt;
  }
  // A file that is not there yet: how to make one.
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0 && errno == ENOENT) {
    error = joined({"no loads file at ", path, ": make one (", how_to_make_one, "), or give --loads-file=FILE"});
    return std::nullopt;
  }
  if (fd >= 0) ::close(fd);
  const std::array<std::string_view, 1> files{path};
  file.files = files;
  file.entries_optional = true;
  open_batch(file, output);
  file.files = {};
  std::size_t name_column = 0;
  while (name_column < file.kept_names.size() && !same_header_name(file.kept_names[name_column], load_name_column)) {
    ++name_column;
  }
  if (file.any_refused) return std::nullopt;  // reported: the file could not be opened, or a header not read
  if (name_column == file.kept_names.size()) {
    error = joined({where_in_batch(file), "no column for the name of a load"});
    return std::nullopt;
  }
  return name_column;
}

}  // namespace

std::string loads_file_path(std::string_view given) {
  if (!given.empty()) return std::string(given);
  for (const LoadsFilePlace& place : loads_file_places) {
    const std::string folder = absolute_path_in(place.variable);
    if (folder.empty()) continue;
    // One kind of separator in the path: the folder's own (C:\Users\...\AppData\Roaming on Windows).
    std::string path = joined({folder, "/", place.below, loads_file_in_folder});
    if (folder.find('\\') != std::string::npos)
      std::replace(path.begin() + static_cast<std::ptrdiff_t>(folder.size()), path.end(), '/', '\\');
    return path;
  }
  return {};
}

SavedLoad read_saved_load(BatchFiles& file, Output& output, const std::string& path, std::string_view name) {
  SavedLoad saved;
  // Each row judged alone: a refused row is the load's fault where it
  // holds the name asked for, and no other's.
  file.refused_rows_returned = true;
  const std::optional<std::size_t> name_column = open_loads_file(file, output, path, saved.error);
  if (!name_column) return saved;
  std::vector<std::string> known;
  long named_line = 0;
  while (next_batch_row(file, output)) {
    const std::string_view row_name = file.kept_values[*name_column];
    if (!same_header_name(row_name, name)) {
      if (!row_name.empty()) known.emplace_back(row_name);
      continue;
    }
    const long line = file.record.line_number;
    if (named_line != 0) {
      saved.found = false;
      saved.status = 2;
      const std::string shown_path = shown_name(path);
      saved.error = joined({"two loads are named ", quote_typed_text(name), ": ", shown_path, ":",
                            std::to_string(named_line), " and ", shown_path, ":", std::to_string(line)});
      return saved;
    }
    named_line = line;
    if (!file.row.refusal.empty()) {
      saved.error = joined({where_in_batch(file), "the load ", quote_typed_text(row_name), ": ", file.row.refusal});
      continue;
    }
    saved.row = file.row;
    saved.found = true;
    saved.name_column = file.kept_names[*name_column];
    saved.name = row_name;
  }
  if (!saved.error.empty()) return saved;
  if (saved.found) return saved;
  saved.status = 2;
  if (known.empty()) {
    saved.error = joined({"no load named ", quote_typed_text(name), " in ", shown_name(path), ", which holds none"});
  } else {
    saved.error = joined({"no load named ", quote_typed_text(name), " in ", shown_name(path),
                          "; the nearest: ", nearest_names(name, known)});
  }
  return saved;
}

int write_load_names(BatchFiles& file, Output& output, const std::string& path) {
  std::string error;
  const std::optional<std::size_t> name_column = open_loads_file(file, output, path, error);
  if (!name_column) {
    if (!error.empty()) report(output, error);
    return 1;
  }
  while (next_batch_row(file, output)) {
    const std::string_view name = file.kept_values[*name_column];
    if (name.empty() || name.find_first_of("\r\n") != std::string_view::npos) continue;
    write_output(output, name);
    write_output(output, "\n");
    end_row(output);
  }
  return file.any_refused ? 1 : 0;
}

}  // namespace console
