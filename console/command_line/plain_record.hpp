// SPDX-License-Identifier: MIT
// The common record, split where it lies in the input buffer: one line
// without quotes and without a NUL byte. Its fields are views into the
// line, never copied, found in one pass over its bytes that also finds its
// end. Any other record (quotes, a record over several lines, a line
// longer than an entry, one not yet whole in the buffer) is the full
// reader's (csv_reader.hpp), which splits it as this does.
#pragma once

#include <cstddef>
#include <string_view>

#include "console/command_line/csv_reader.hpp"

namespace console {

// The record of `bytes` up to their first LF, split by `dialect` into
// `record` (its raw, fields and notes; fields_in_raw set): the length of
// the line without its LF. Nothing taken (npos, `record` then undefined)
// where a quote or a NUL byte comes before the LF, or no LF comes within
// the first longest_entry + 1 bytes.
std::size_t split_plain_record(std::string_view bytes, const Dialect& dialect, CsvRecord& record);

}  // namespace console
