// SPDX-License-Identifier: MIT
// The batch reader on any bytes: a file made of the data is read as a
// batch's standard input, through the csv reader and its rows as the
// programs read them (batch_files.hpp): a header or none, quoting, the
// delimiter from the header, a "sep=" line or the command line, a decimal
// comma, unit suffixes and names matched to the entries. The first byte
// chooses the program's entries (game_weight's or powder_charge's), the
// delimiter given (none, ',', ';' or tab), metric units and whether the
// first entry is fixed by an option. No crash, no sanitizer report; every
// row taken has each entry that is not fixed, a kept field for each kept
// column, values that are numbers unless the row overflows, and lines that
// never go back.

#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "console/command_line/batch_files.hpp"
#include "console/command_line/options.hpp"
#include "console/streams/output.hpp"
#include "fuzz/fuzzer_flags.hpp"
#include "game_weight/columns.hpp"
#include "powder_charge/columns.hpp"

namespace {

constexpr std::array<console::ProgramOptions, 2> programs{
    game_weight::options,
    powder_charge::options,
};

// The names of the results of a program, which a file may hold and which are recomputed.
std::vector<std::string_view> result_names(std::span<const console::Column> columns) {
  std::vector<std::string_view> names;
  for (const console::Column& column : columns) {
    if (column.role != console::Role::result) continue;
    names.push_back(column.imperial_name);
    names.push_back(column.metric_name);
  }
  return names;
}

// The data as standard input, from one file for every run, emptied and written again.
void as_standard_input(const std::uint8_t* data, std::size_t size) {
  static std::FILE* file = std::tmpfile();
  if (file == nullptr) std::abort();
  const int fd = ::fileno(file);
  if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) std::abort();
  if (::lseek(fd, 0, SEEK_SET) != 0 || ::dup2(fd, STDIN_FILENO) != STDIN_FILENO) std::abort();
  if (::lseek(STDIN_FILENO, 0, SEEK_SET) != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzzing::add_flags_not_given(argc, argv, {fuzzing::longer_than_an_entry, fuzzing::quiet_program});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t choice = data[0];
  const console::ProgramOptions& program = programs[choice & 1];
  const std::span<const console::Column> columns = (choice & 1) == 0
                                                       ? std::span<const console::Column>(game_weight::columns)
                                                       : std::span<const console::Column>(powder_charge::columns);
  constexpr std::array<char, 4> delimiters{0, ',', ';', '\t'};
  const char delimiter = delimiters[(choice >> 1) & 3];
  as_standard_input(data + 1, size - 1);

  static console::Output output;
  if (output.block == nullptr) console::open_output(output, "fuzz_batch_reader");
  const std::vector<std::string_view> results = result_names(columns);
  console::BatchFiles batch;
  batch.names = {program.values(), program.entry_count, results};
  if (delimiter != 0) batch.dialect = {delimiter, false};
  batch.metric = (choice & 8) != 0;
  batch.fixed[0] = (choice & 16) != 0;
  console::open_batch(batch, output);
  long last_line = 0;
  while (console::next_batch_row(batch, output)) {
    if (batch.kept_values.size() != batch.kept_names.size()) std::abort();
    if (batch.record.line_number < last_line) std::abort();
    last_line = batch.record.line_number;
    for (std::size_t i = 0; i < program.entry_count; ++i) {
      if (!batch.fixed[i] && !batch.row.given[i]) std::abort();
    }
    for (std::size_t i = 0; i < program.value_count; ++i) {
      if (batch.row.given[i] && !batch.row.overflow && !std::isfinite(batch.row.values[i])) std::abort();
    }
  }
  return 0;
}
