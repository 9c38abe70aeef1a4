// SPDX-License-Identifier: MIT
#include "console/command_line/saved_loads.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "console/text/joined.hpp"
#include "console/text/utf8.hpp"

namespace console {
namespace {

#ifdef O_BINARY
constexpr int read_as_bytes = O_RDONLY | O_BINARY;
#else
constexpr int read_as_bytes = O_RDONLY;
#endif

constexpr std::string_view loads_file_in_folder = "reloading-calculators/loads.csv";
constexpr std::size_t nearest_shown = 3;
constexpr std::size_t shown_characters = 40;

std::string quoted(std::string_view text) { return quote_typed_text(text, shown_characters); }

// An environment variable's value where it is an absolute path.
std::string absolute_path_in(const char* variable) {
  const char* value = std::getenv(variable);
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
  std::vector<std::pair<std::size_t, std::string_view>> ranked;
  for (const std::string& known : names) ranked.emplace_back(edit_distance(lowered(name), lowered(known)), known);
  std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::string listed;
  for (std::size_t i = 0; i < ranked.size() && i < nearest_shown; ++i) {
    listed += joined({i == 0 ? "" : ", ", quoted(ranked[i].second)});
  }
  return listed;
}

}  // namespace

std::string loads_file_path(std::string_view given) {
  if (!given.empty()) return std::string(given);
  if (const std::string config = absolute_path_in("XDG_CONFIG_HOME"); !config.empty()) {
    return joined({config, "/", loads_file_in_folder});
  }
  if (const std::string home = absolute_path_in("HOME"); !home.empty()) {
    return joined({home, "/.config/", loads_file_in_folder});
  }
  if (const std::string app_data = absolute_path_in("APPDATA"); !app_data.empty()) {
    return joined({app_data, "/", loads_file_in_folder});
  }
  return {};
}

SavedLoad read_saved_load(const std::string& path, std::string_view name, const RowNames& names, const Dialect& dialect,
                          bool metric) {
  SavedLoad saved;
  const auto fail = [&saved](std::string error, int status) {
    saved.error = std::move(error);
    saved.status = status;
    return saved;
  };
  if (path.empty()) return fail("no loads file: give --loads-file, or set XDG_CONFIG_HOME or HOME", 1);
  const int fd = ::open(path.c_str(), read_as_bytes);
  if (fd < 0) return fail(joined({"cannot open the loads file ", path, ": ", std::strerror(errno)}), 1);
  CsvReader reader;
  open_csv_reader(reader, dialect);
  CsvRecord record;
  RowLayout layout;
  std::ptrdiff_t name_field = -1;
  bool first = true;
  std::vector<std::string> known;
  const std::array<bool, most_values> fixed{};
  for (;;) {
    const RecordStatus status = next_record(reader, fd, record);
    if (status == RecordStatus::end) break;
    if (status == RecordStatus::too_long) continue;
    if (first && take_declared_delimiter(reader, record)) continue;
    const RecordUse use = use_of(record, first);
    if (use == RecordUse::skipped) continue;
    const bool header = use == RecordUse::header;
    first = false;
    if (header) {
      take_header_dialect(reader, record);
      std::size_t missing = 0;
      layout = header_layout(record, names, {}, fixed, missing);
      for (std::size_t i = 0; i < record.fields.size(); ++i) {
        if (name_field < 0 && same_header_name(record.field(i), "name")) name_field = static_cast<std::ptrdiff_t>(i);
      }
    }
    if (name_field < 0) {
      ::close(fd);
      return fail(joined({path, ":", std::to_string(record.line_number), ": no column for the name of a load"}), 1);
    }
    if (header) continue;
    const auto at = static_cast<std::size_t>(name_field);
    const std::string_view row_name = at < record.fields.size() ? record.field(at) : std::string_view();
    if (!same_header_name(row_name, name)) {
      if (!row_name.empty()) known.emplace_back(row_name);
      continue;
    }
    saved.row = read_row(record, layout, names, metric, takes_decimal_comma(reader.dialect), true);
    ::close(fd);
    if (!saved.row.refusal.empty()) {
      return fail(joined({path, ":", std::to_string(record.line_number), ": ", saved.row.refusal}), 1);
    }
    return saved;
  }
  const int error = reader.lines.input.read_error;
  ::close(fd);
  if (error != 0) return fail(joined({"cannot read the loads file ", path, ": ", std::strerror(error)}), 1);
  if (known.empty()) return fail(joined({"no load named ", quoted(name), " in ", path, ", which holds none"}), 2);
  return fail(joined({"no load named ", quoted(name), " in ", path, "; the nearest: ", nearest_names(name, known)}), 2);
}

}  // namespace console
