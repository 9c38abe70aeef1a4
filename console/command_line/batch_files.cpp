// SPDX-License-Identifier: MIT
#include "console/command_line/batch_files.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "console/text/joined.hpp"
#include "console/text/utf8.hpp"

namespace console {
namespace {

// Files are read as their bytes stand: Windows would join CR LF otherwise.
#ifdef O_BINARY
constexpr int read_as_bytes = O_RDONLY | O_BINARY;
#else
constexpr int read_as_bytes = O_RDONLY;
#endif

constexpr std::string_view standard_input_name = "standard input";

// A file's name in a message, quoted where it would not show as it is; standard input by its name.
std::string shown_file(std::string_view name) {
  return name == standard_input_name ? std::string(name) : shown_name(name);
}

// A refusal, off a row's path; like the steps taken once a file below, compiled for size (cold).
[[gnu::noinline, gnu::cold]] void refuse(BatchFiles& batch, Output& output, std::string_view reason) {
  batch.any_refused = true;
  report(output, joined({where_in_batch(batch), reason}));
}

// Opens the next file named; false where none is left. A file that cannot
// be opened is reported and passed over.
[[gnu::noinline, gnu::cold]] bool open_next_file(BatchFiles& batch, Output& output) {
  for (;;) {
    if (batch.files.empty() && batch.next_file == 0) {
      batch.fd = STDIN_FILENO;
      batch.name = {};
      batch.from_standard_input = true;
    } else if (batch.next_file < batch.files.size()) {
      const std::string_view file = batch.files[batch.next_file];
      batch.name = file == "-" ? standard_input_name : file;
      batch.from_standard_input = file == "-";
      // With standard input closed a file opened takes its descriptor:
      // it is closed after, and "-" then finds standard input closed.
      batch.fd = file == "-" ? STDIN_FILENO : ::open(std::string(file).c_str(), read_as_bytes);
      if (batch.fd < 0) {
        batch.any_refused = true;
        report(output, joined({"cannot open ", shown_name(file), ": ", std::strerror(errno)}));
        ++batch.next_file;
        continue;
      }
    } else {
      return false;
    }
    ++batch.next_file;
    open_csv_reader(batch.reader, batch.dialect);
    batch.reading = true;
    batch.first = true;
    batch.layout = plain_layout(batch.names, batch.fixed);
    batch.reading_found = false;
    batch.kept_fields.assign(batch.kept_names.size(), -1);
    return true;
  }
}

[[gnu::noinline, gnu::cold]] void close_file(BatchFiles& batch, Output& output) {
  batch.reading = false;
  batch.plain_ready = false;
  const int error = batch.reader.lines.input.read_error;
  if (error != 0) {
    batch.any_refused = true;
    const std::string_view name = batch.name.empty() ? standard_input_name : batch.name;
    report(output, joined({"cannot read ", shown_file(name), ": ", std::strerror(error)}));
  }
  if (!batch.from_standard_input) ::close(batch.fd);
  batch.fd = -1;
}

// The file's header taken: its dialect where the command line names none,
// its layout, and for the first file the kept columns. False where an entry
// has no column, which is an error of the whole file.
[[gnu::noinline, gnu::cold]] bool take_header(BatchFiles& batch, Output& output, bool first_file) {
  CsvRecord& header = batch.record;
  std::size_t missing = 0;
  batch.layout = header_layout(header, batch.names, batch.renamed, batch.fixed, missing);
  batch.reading_found = false;
  if (missing < batch.names.entry_count && !batch.entries_optional) {
    // A header that another delimiter would split: ';' or a tab outside quotes, or commas after another.
    const char delimiter = batch.reader.dialect.delimiter;
    char other = header.other_delimiter_outside_quotes != delimiter ? header.other_delimiter_outside_quotes : '\0';
    if (other == 0 && header.comma_outside_quotes && delimiter != ',') other = ',';
    refuse(batch, output, no_column_message(batch.names.values[missing], other));
    return false;
  }
  for (std::size_t i = 0; i < batch.layout.columns.size(); ++i) {
    const HeaderColumn& column = batch.layout.columns[i];
    if (first_file) {
      if (column.role == ColumnRole::kept) {
        batch.kept_names.emplace_back(header.field(i));
        batch.kept_fields.push_back(static_cast<std::ptrdiff_t>(i));
      }
      if (column.role == ColumnRole::entry && column.entry >= batch.names.entry_count) batch.cost_columns = true;
      continue;
    }
    if (column.role != ColumnRole::kept) continue;
    for (std::size_t k = 0; k < batch.kept_names.size(); ++k) {
      if (batch.kept_fields[k] < 0 && same_header_name(header.field(i), batch.kept_names[k])) {
        batch.kept_fields[k] = static_cast<std::ptrdiff_t>(i);
        break;
      }
    }
  }
  return true;
}

// The next record of the files that is a row, in `batch.record`; headers
// taken on the way. `first_file`: the output's columns are not known yet.
bool next_row_record(BatchFiles& batch, Output& output, bool first_file) {
  for (;;) {
    if (!batch.reading && !open_next_file(batch, output)) return false;
    const RecordStatus status = next_record(batch.reader, batch.fd, batch.record);
    if (status == RecordStatus::end) {
      close_file(batch, output);
      continue;
    }
    if (status == RecordStatus::not_text) {
      refuse(batch, output, "a NUL byte: not text (a file in UTF-16? save it as UTF-8); not read further");
      close_file(batch, output);
      continue;
    }
    if (status == RecordStatus::too_long || status == RecordStatus::unclosed_quote) {
      batch.first = false;
      refuse(batch, output, batch.record.refusal);
      continue;
    }
    if (batch.first && take_declared_delimiter(batch.reader, batch.record)) continue;
    if (batch.first) take_header_dialect(batch.reader, batch.record);
    const std::size_t header_fields = batch.layout.headered ? batch.layout.columns.size() : 0;
    const RecordUse use = use_of_record(batch.record, batch.first, header_fields);
    if (use == RecordUse::skipped) continue;
    const bool was_first = batch.first;
    batch.first = false;
    if (use == RecordUse::row) return true;
    if (!take_header(batch, output, first_file && was_first)) {
      // An entry without a column: the file's rows cannot be read.
      close_file(batch, output);
      continue;
    }
    if (first_file) return false;
  }
}

// The next line taken as a row in the one scan of it (plain_row.hpp),
// nearly every row of a file once its first is read; false where the line
// is left to the record's reader, untaken. One copy for both its callers.
[[gnu::noinline]] bool take_plain_row(BatchFiles& batch) {
  if (!batch.plain_ready) return false;
  CsvReader& reader = batch.reader;
  InputBuffer& input = reader.lines.input;
  const std::string_view rest = unread_bytes(input, input.bytes.get());
  const auto [length, ascii] = read_plain_row(rest, batch.plain_plan, batch.row, batch.kept_values);
  if (length == std::string_view::npos) return false;
  // A line without a ';', a tab or a comma in a field: its kept cells are
  // none of them split, and UTF-8 as they stand where the line is ASCII or
  // each of them is; else they are read_kept_text's.
  if (ascii) {
    batch.kept_text.texts = batch.kept_values;
    batch.kept_text.guessed = false;
  } else if (!read_kept_text_as_is(batch.kept_values, batch.encoding, batch.kept_text)) {
    return false;
  }
  input.begin += length + 1;
  input.mid_line = false;
  // Of the record, the line's number alone, for messages: its fields are
  // the row's and kept_values, and the record's reader finds its own line
  // number again with each line it takes.
  batch.record.line_number = ++reader.lines.line_number;
  batch.kept_unsplit = true;
  return true;
}

// Whether take_plain_row may read the next line: found again wherever the
// record's reader read one, so that a plain row checks one flag.
void find_plain_ready(BatchFiles& batch) {
  const CsvReader& reader = batch.reader;
  batch.plain_ready =
      batch.reading_found && batch.plain_plan.usable && batch.reading && reader.replay_at == reader.replay.size();
}

// next_batch_row of a line left by take_plain_row, and of the lines after it
// until a row: apart, so that a plain row's own call keeps a small frame.
[[gnu::noinline]] bool next_read_row(BatchFiles& batch, Output& output) {
  for (bool first_line = true;; first_line = false) {
    find_plain_ready(batch);
    if (!first_line && !batch.pending && take_plain_row(batch)) return true;
    if (!batch.pending && !next_row_record(batch, output, false)) return false;
    batch.pending = false;
    const bool decimal_comma = takes_decimal_comma(batch.reader.dialect);
    // A file's first line may set its dialect after its layout.
    if (!batch.reading_found || batch.row_reading.decimal_comma != decimal_comma) {
      batch.row_reading = row_reading(batch.layout, batch.names, batch.metric, decimal_comma);
      batch.plain_plan = plain_row_plan(batch.row_reading, batch.reader.dialect,
                                        batch.encoding == Encoding::windows_1252, batch.kept_fields);
      // The kept cells of no field, empty for each row the plan reads (never a null view).
      batch.kept_values.assign(batch.kept_names.size(), std::string_view(""));
      batch.reading_found = true;
    }
    read_row_with(batch.row, batch.record, batch.layout, batch.row_reading, batch.names, batch.entries_optional);
    if (!batch.row.refusal.empty() && !batch.refused_rows_returned) {
      refuse(batch, output, batch.row.refusal);
      continue;
    }
    // A line without quotes, split where it lies, holds no CR or LF (each line end is one LF), and a comma,
    // a ';' or a tab in a field only where the scan found one that does not separate.
    const CsvRecord& record = batch.record;
    const bool comma_in_fields = record.comma_outside_quotes && batch.reader.dialect.delimiter != ',';
    batch.kept_unsplit = record.fields_in_raw && !comma_in_fields && record.other_delimiter_outside_quotes == 0;
    // Empty, but never a null view: an empty field is written as nothing.
    batch.kept_values.resize(batch.kept_names.size());
    const std::size_t kept_count = batch.kept_fields.size();
    const std::size_t field_count = record.fields.size();
    for (std::size_t k = 0; k < kept_count; ++k) {
      const std::ptrdiff_t field = batch.kept_fields[k];
      const bool present = field >= 0 && static_cast<std::size_t>(field) < field_count;
      batch.kept_values[k] = present ? record.field(static_cast<std::size_t>(field)) : std::string_view("");
    }
    // A line of ASCII alone is UTF-8 without a look at its cells.
    if (record.fields_in_raw && record.ascii && batch.encoding != Encoding::windows_1252) {
      batch.kept_text.texts = batch.kept_values;
      batch.kept_text.guessed = false;
    } else if (!read_kept_text_as_is(batch.kept_values, batch.encoding, batch.kept_text)) {
      const std::string not_utf8 = read_kept_text(batch.kept_values, batch.encoding, batch.kept_text);
      if (!not_utf8.empty()) {
        refuse(batch, output, not_utf8);
        continue;
      }
    }
    if (batch.kept_text.guessed && !batch.kept_text.noted) {
      batch.kept_text.noted = true;
      report(output, joined({where_in_batch(batch), guessed_note}));
    }
    find_plain_ready(batch);
    return true;
  }
}

}  // namespace

std::string where_in_batch(const BatchFiles& batch) {
  const std::string line = std::to_string(batch.record.line_number);
  return batch.name.empty() ? joined({"line ", line, ": "}) : joined({shown_file(batch.name), ":", line, ": "});
}

void open_batch(BatchFiles& batch, Output& output) {
  // Up to the first header, or the first row of a file without one: a row
  // pending is next_read_row's, never a plain row's.
  batch.plain_ready = false;
  batch.pending = next_row_record(batch, output, true);
}

bool next_batch_row(BatchFiles& batch, Output& output) {
  // plain_ready is found false while a row is pending.
  if (take_plain_row(batch)) return true;
  return next_read_row(batch, output);
}

}  // namespace console
