// SPDX-License-Identifier: MIT
#include "console/command_line/writer.hpp"

#include <stdexcept>

namespace console {

const Writer& writer_of(Format format) {
  switch (format) {
    case Format::text: return text_writer;
    case Format::csv: return csv_writer;
    case Format::json: return json_writer;
    case Format::table: return table_writer;
  }
  throw std::logic_error("a format without its writer");
}

void write_no_header(Output&, const Table&, WriterState&, const KeptFields&) {}
void write_no_end(Output&, const Table&, WriterState&) {}

}  // namespace console
