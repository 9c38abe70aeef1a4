// SPDX-License-Identifier: MIT
// Csv records on any bytes, in every dialect: the split never reads or
// writes outside the record, its fields hold no more than the record's
// bytes, and a row read from them is refused or taken, never a crash. Then
// the fields, each quoted as RFC 4180 writes it and joined by the
// dialect's delimiter, split back into the same fields.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "console/command_line/csv_reader.hpp"
#include "console/command_line/csv_rows.hpp"
#include "console/command_line/options.hpp"
#include "fuzz/fuzzer_flags.hpp"
#include "powder_charge/columns.hpp"

namespace {

constexpr const console::ProgramOptions& program = powder_charge::options;

std::vector<std::string> fields_of(const console::CsvRecord& record) {
  std::vector<std::string> fields;
  for (std::size_t i = 0; i < record.fields.size(); ++i) fields.emplace_back(record.field(i));
  return fields;
}

std::string quoted(std::string_view field) {
  std::string text = "\"";
  for (const char c : field) text += c == '"' ? std::string("\"\"") : std::string(1, c);
  return text + "\"";
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzzing::add_flags_not_given(argc, argv, {fuzzing::quiet_program});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view raw(reinterpret_cast<const char*>(data), size);
  const std::array<std::string_view, 0> no_results{};
  const console::RowNames names{program.values(), program.entry_count, no_results};
  for (const console::Dialect dialect : {console::Dialect{}, console::Dialect{',', false}, console::Dialect{';', false},
                                         console::Dialect{'\t', false}}) {
    console::CsvRecord record;
    console::split_record(raw, dialect, record);
    if (record.text.size() > raw.size()) std::abort();
    for (const console::CsvField& field : record.fields) {
      if (field.begin + field.size > record.text.size()) std::abort();
    }
    const std::array<bool, console::most_values> fixed{};
    static_cast<void>(console::read_row(record, console::plain_layout(names, fixed), names, false,
                                        console::takes_decimal_comma(dialect)));
    if (dialect.blanks_separate) continue;
    // Quoted and joined again, the same fields.
    const std::vector<std::string> fields = fields_of(record);
    std::string joined;
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (i > 0) joined += dialect.delimiter;
      joined += quoted(fields[i]);
    }
    console::CsvRecord again;
    console::split_record(joined, dialect, again);
    if (fields_of(again) != fields) std::abort();
  }
  return 0;
}
