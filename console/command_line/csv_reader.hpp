// SPDX-License-Identifier: MIT
// Csv as spreadsheets write it (RFC 4180, and what LibreOffice, Excel and R
// export). A line without quotes, nearly every one, is split where it lies
// in the input buffer (plain_record.hpp); any other record is read as a
// state machine over its bytes: a field in
// quotes may hold the delimiter, blanks and line ends, and "" in it is one
// quote. Records are taken a line at a time through the batch's line reader
// (batch_reader.hpp), so memory stays flat and every line end is the
// script's (LF, CR LF, a lone CR). The limit of an entry is a field's: a
// record with a field longer than longest_entry characters is refused as a
// whole and skipped, as is one longer than longest_record, its lines
// together. A quote that opens and
// never closes is refused on its own line, and the lines it took are read
// again, so that one stray quote costs one row.
//
// How fields are separated is the dialect's. By default, a comma or blanks,
// never both in one record: where a comma stands outside quotes the commas
// separate and the blanks around a field are trimmed; elsewhere runs of
// blanks (spaces, tabs) separate. With a delimiter of its own (';', a tab,
// or a comma alone) only that character separates, blanks around a field
// are trimmed, and with ';' or a tab a comma in a number is its decimal
// mark.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/command_line/batch_reader.hpp"

namespace console {

// The longest record, its lines together, that is read (983,040
// characters): eight fields of the longest.
inline constexpr std::size_t longest_record = 8 * longest_entry;

struct Dialect {
  char delimiter = ',';         // ',', ';' or '\t'
  bool blanks_separate = true;  // with ',': a record without a comma outside quotes is split at blanks

  bool operator==(const Dialect&) const = default;
};

// The dialect `--delimiter=NAME` names: ",", ";" or "tab" (a tab itself
// too); nothing for another.
std::optional<Dialect> dialect_named(std::string_view name);

// Whether a comma in a field is a decimal mark.
inline bool takes_decimal_comma(const Dialect& dialect) { return dialect.delimiter != ','; }

// How a dialect is written in messages: "','", "';'" or "tab".
std::string_view delimiter_name(char delimiter);

struct CsvField {
  std::size_t begin = 0;  // in CsvRecord::text, or raw where fields_in_raw
  std::size_t size = 0;
  bool quoted = false;      // the whole field stood in quotes
  char stray = 0;           // a ';' or tab outside quotes that did not separate, or 0
  bool as_written = false;  // text after its closing quotes: the field as written, quotes and all
};

struct CsvRecord {
  long line_number = 0;  // of its first line, from 1
  std::string_view raw;  // its bytes, line ends as LF; valid until the next record is taken
  std::string text;      // the fields' texts, one after another, quotes taken off
  std::vector<CsvField> fields;
  // Outside quotes, before splitting: a comma, and a ';' or tab.
  bool comma_outside_quotes = false;
  char other_delimiter_outside_quotes = 0;
  bool split_at_blanks = false;  // runs of blanks separated its fields, not a delimiter
  std::string refusal;           // for a record too long: why, from its opening
  bool fields_in_raw = false;    // the fields are views into raw (a line without quotes), text unused
  bool ascii = false;            // where fields_in_raw: raw holds no byte above 0x7F

  std::string_view field(std::size_t index) const {
    return {(fields_in_raw ? raw.data() : text.data()) + fields[index].begin, fields[index].size};
  }
};

// `raw`, one record, split into `record`'s fields by `dialect`.
void split_record(std::string_view raw, const Dialect& dialect, CsvRecord& record);

struct CsvReader {
  LineReader lines;
  Dialect dialect;
  std::string joined;  // the lines of a record that spans several
  CsvRecord notes;     // what the scan of a record finds outside its quotes
  // After a quote that never closed: the lines it took, each with its LF,
  // to be read again, the first of them line replay_line.
  std::string replay;
  std::size_t replay_at = 0;
  long replay_line = 0;
  long line_number = 0;   // of the last line taken
  std::string long_line;  // a line longer than the input's buffer
};

void open_csv_reader(CsvReader& reader, const Dialect& dialect);

// too_long: a record with a field longer than longest_entry, or longer
// than longest_record, skipped. unclosed_quote: a
// quote opened on the record's first line and never closed; the lines after
// that one are read again as records. not_text: a NUL byte, and the input
// read no further. Each has its `refusal`, but for not_text.
enum class RecordStatus { record, too_long, unclosed_quote, not_text, end };

// The next record of `fd` in `record`, split by the reader's dialect.
RecordStatus next_record(CsvReader& reader, int fd, CsvRecord& record);

}  // namespace console
