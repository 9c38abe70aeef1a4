// SPDX-License-Identifier: MIT
#include "console/command_line/csv_reader.hpp"

#include <algorithm>

#include "console/command_line/plain_record.hpp"
#include "console/text/joined.hpp"
#include "console/text/utf8.hpp"

namespace console {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Where a record stands between bytes: at the start of a field (blanks
// before it skipped), in a field without quotes, in quotes, or just after a
// quote in quotes (which closes them, or with another quote is one).
enum class State { field_start, unquoted, quoted, quote_in_quotes, after_quotes };

// The separating rule of one record.
struct Separation {
  char delimiter;
  bool blanks;  // runs of blanks separate, not the delimiter

  bool separates(char c) const { return blanks ? is_blank(c) : c == delimiter; }
  bool trimmed(char c) const { return is_blank(c) && c != delimiter; }
};

// Whether `raw` holds only the blanks trimmed around fields.
bool all_trimmed(std::string_view raw, const Separation& separation) {
  for (const char c : raw) {
    if (!separation.trimmed(c)) return false;
  }
  return true;
}

// The separation `dialect` gives a record, from what stands outside its quotes.
Separation separation_of(const Dialect& dialect, bool comma_outside_quotes) {
  return {dialect.delimiter, dialect.blanks_separate && !comma_outside_quotes};
}

// The state after `c`, for telling where quotes open and close alone: a
// quote opens them at the start of a field, after the delimiter or, where
// blanks may separate, after a blank.
[[gnu::always_inline]] inline State scanned(State state, char c, const Dialect& dialect, CsvRecord& record) {
  const bool outside = state != State::quoted;
  if (outside && c == ',') record.comma_outside_quotes = true;
  if (outside && (c == ';' || c == '\t') && c != dialect.delimiter && record.other_delimiter_outside_quotes == 0) {
    record.other_delimiter_outside_quotes = c;
  }
  switch (state) {
    case State::quoted: return c == '"' ? State::quote_in_quotes : State::quoted;
    case State::quote_in_quotes:
      if (c == '"') return State::quoted;
      [[fallthrough]];
    case State::field_start:
    case State::unquoted:
    case State::after_quotes: break;
  }
  const bool boundary = c == dialect.delimiter || (dialect.blanks_separate && is_blank(c));
  if (boundary || (is_blank(c) && state == State::field_start)) return State::field_start;
  if (c == '"' && state == State::field_start) return State::quoted;
  return State::unquoted;
}

State scanned(State state, std::string_view bytes, const Dialect& dialect, CsvRecord& record) {
  for (const char c : bytes) state = scanned(state, c, dialect, record);
  return state;
}

// Splits a record field by field, byte by byte.
struct Splitter {
  std::string_view raw;
  Separation separation;
  char dialect_delimiter;
  CsvRecord& record;
  State state = State::field_start;
  CsvField field{};
  std::size_t field_raw_begin = 0;
  bool as_is = false;  // the field is taken as it was written, quotes and all

  bool is_stray(char c) const { return (c == ';' || c == '\t') && c != dialect_delimiter; }

  void begin_field(std::size_t at) {
    field = CsvField{record.text.size(), 0, false, 0, false};
    field_raw_begin = at;
    as_is = false;
  }

  void end_field() {
    std::string& text = record.text;
    if (!field.quoted) {
      while (text.size() > field.begin && separation.trimmed(text.back())) text.pop_back();
    }
    field.size = text.size() - field.begin;
    field.as_written = as_is;
    // A stray delimiter of the text kept, outside quotes.
    for (std::size_t at = field.begin; !field.quoted && !as_is && at < text.size() && field.stray == 0; ++at) {
      if (is_stray(text[at])) field.stray = text[at];
    }
    record.fields.push_back(field);
  }

  // Text after closing quotes: the field is taken as it was written, quotes and all.
  void as_written(std::size_t at) {
    record.text.resize(field.begin);
    record.text.append(raw.substr(field_raw_begin, at - field_raw_begin));
    field.quoted = false;
    as_is = true;
    state = State::unquoted;
  }

  void take_unquoted(char c) {
    // After closing quotes only what follows them is outside quotes.
    if (as_is && is_stray(c) && field.stray == 0) field.stray = c;
    record.text.push_back(c);
  }

  void step(std::size_t at) {
    const char c = raw[at];
    switch (state) {
      case State::field_start:
        if (separation.trimmed(c) || (separation.blanks && is_blank(c))) return;
        begin_field(at);
        if (c == separation.delimiter && !separation.blanks) {
          end_field();
          return;
        }
        if (c == '"') {
          field.quoted = true;
          state = State::quoted;
          return;
        }
        state = State::unquoted;
        take_unquoted(c);
        return;
      case State::unquoted:
        if (separation.separates(c)) {
          end_field();
          state = State::field_start;
          return;
        }
        take_unquoted(c);
        return;
      case State::quoted:
        if (c == '"') {
          state = State::quote_in_quotes;
        } else {
          record.text.push_back(c);
        }
        return;
      case State::quote_in_quotes:
        if (c == '"') {
          record.text.push_back('"');
          state = State::quoted;
          return;
        }
        [[fallthrough]];
      case State::after_quotes:
        if (separation.separates(c)) {
          end_field();
          state = State::field_start;
        } else if (separation.trimmed(c)) {
          state = State::after_quotes;
        } else {
          as_written(at);
          take_unquoted(c);
        }
        return;
    }
  }

  void finish() {
    switch (state) {
      case State::field_start:
        // "1,2," has an empty third field; a record of blanks alone has none.
        if (!separation.blanks && !all_trimmed(raw, separation)) {
          begin_field(raw.size());
          end_field();
        }
        return;
      case State::quoted:
        as_written(raw.size());  // quotes never closed: the field as written
        [[fallthrough]];
      case State::unquoted:
      case State::quote_in_quotes:
      case State::after_quotes: end_field(); return;
    }
  }
};

// `raw` split, with what its scan found outside quotes in `notes`.
void split_scanned(std::string_view raw, const Dialect& dialect, const CsvRecord& notes, CsvRecord& record) {
  record.raw = raw;
  record.fields_in_raw = false;
  record.ascii = false;
  record.text.clear();
  record.fields.clear();
  record.comma_outside_quotes = notes.comma_outside_quotes;
  record.other_delimiter_outside_quotes = notes.other_delimiter_outside_quotes;
  const Separation separation = separation_of(dialect, record.comma_outside_quotes);
  record.split_at_blanks = separation.blanks;
  Splitter splitter{raw, separation, dialect.delimiter, record};
  for (std::size_t at = 0; at < raw.size(); ++at) splitter.step(at);
  splitter.finish();
}

}  // namespace

std::optional<Dialect> dialect_named(std::string_view name) {
  if (name == ",") return Dialect{',', false};
  if (name == ";") return Dialect{';', false};
  if (name == "tab" || name == "\t") return Dialect{'\t', false};
  return std::nullopt;
}

std::string_view delimiter_name(char delimiter) {
  if (delimiter == '\t') return "tab";
  if (delimiter == ';') return "';'";
  return "','";
}

void split_record(std::string_view raw, const Dialect& dialect, CsvRecord& record) {
  CsvRecord notes;
  scanned(State::field_start, raw, dialect, notes);
  split_scanned(raw, dialect, notes, record);
}

void open_csv_reader(CsvReader& reader, const Dialect& dialect) {
  open_line_reader(reader.lines);
  reader.dialect = dialect;
  reader.joined.clear();
  reader.replay.clear();
  reader.replay_at = 0;
  reader.line_number = 0;
}

namespace {

// The next line: one to be read again first, else the next of `fd`.
Line take_line(CsvReader& reader, int fd) {
  if (reader.replay_at < reader.replay.size()) {
    const std::size_t end = reader.replay.find('\n', reader.replay_at);
    const std::string_view text(reader.replay.data() + reader.replay_at, end - reader.replay_at);
    reader.replay_at = end + 1;
    reader.line_number = reader.replay_line++;
    return {BatchLineStatus::line, text, {}};
  }
  Line line = next_line(reader.lines, fd, &reader.long_line, longest_record);
  reader.line_number = reader.lines.line_number;
  return line;
}

// The lines of `joined` after its first, each with its LF, to be read
// again from `first_line` + 1; false where there are none.
bool read_again_after_first(CsvReader& reader, long first_line) {
  const std::size_t first_end = reader.joined.find('\n');
  std::string rest;
  if (first_end != std::string::npos) {
    rest = reader.joined.substr(first_end + 1);
    rest.push_back('\n');
  }
  const bool any = !rest.empty();
  // Lines of the old replay not taken yet come after these.
  rest.append(reader.replay, reader.replay_at);
  reader.replay = std::move(rest);
  reader.replay_at = 0;
  reader.replay_line = first_line + 1;
  reader.joined.clear();
  return any;
}

// A record with a field longer than an entry is refused, by the field's opening.
RecordStatus checked_fields(CsvRecord& record) {
  for (std::size_t i = 0; i < record.fields.size(); ++i) {
    if (!longer_than_an_entry(record.field(i))) continue;
    record.refusal = too_long_reason(record.field(i));
    return RecordStatus::too_long;
  }
  return RecordStatus::record;
}

// A record whose quotes are open at the end of its first line, `first`
// (`state` after it): it goes on over the next lines, which are scanned for
// where the quotes close even once it is too long. Rare: compiled for size (cold).
[[gnu::noinline, gnu::cold]] RecordStatus next_joined_record(CsvReader& reader, int fd, CsvRecord& record,
                                                             std::string_view first, State state) {
  CsvRecord& notes = reader.notes;
  reader.joined.assign(first);
  std::size_t joined_characters = character_count(first);
  const std::string opening = quote_typed_text(first, shown_characters);
  bool too_long = false;
  while (state == State::quoted) {
    const Line line = take_line(reader, fd);
    if (line.status == BatchLineStatus::end) break;
    if (line.status == BatchLineStatus::not_text) {
      record.line_number = reader.line_number;
      return RecordStatus::not_text;
    }
    if (line.status == BatchLineStatus::too_long) {
      if (!too_long) record.refusal = too_long_reason(reader.joined);
      too_long = true;
      continue;
    }
    state = scanned(scanned(state, '\n', reader.dialect, notes), line.text, reader.dialect, notes);
    if (too_long) continue;
    const std::size_t line_characters = character_count(line.text);
    if (joined_characters + 1 + line_characters > longest_record) {
      record.refusal = too_long_reason(reader.joined);
      too_long = true;
      continue;
    }
    joined_characters += 1 + line_characters;
    reader.joined.push_back('\n');
    reader.joined.append(line.text);
  }
  if (state == State::quoted) {
    // The end came in quotes: a quote opened on the first line by mistake.
    if (too_long) {
      record.refusal =
          joined({"a quote opens and never closes: ", opening, "; the lines after it are too long to be read again"});
      reader.joined.clear();
      return RecordStatus::unclosed_quote;
    }
    record.refusal = joined({"a quote opens and never closes: ", opening});
    if (read_again_after_first(reader, record.line_number)) record.refusal += "; the lines after it are read again";
    return RecordStatus::unclosed_quote;
  }
  if (too_long) {
    reader.joined.clear();
    return RecordStatus::too_long;
  }
  split_scanned(reader.joined, reader.dialect, notes, record);
  // Quotes that close over a line end with more of the field after them
  // ("b,160 ... "d,180) opened by mistake too.
  for (const CsvField& field : record.fields) {
    if (!field.as_written || record.text.find('\n', field.begin) >= field.begin + field.size) continue;
    record.refusal = joined({"a quote opens and closes only inside a field on a later line: ", opening});
    read_again_after_first(reader, record.line_number);
    record.refusal += "; the lines after it are read again";
    return RecordStatus::unclosed_quote;
  }
  return checked_fields(record);
}

}  // namespace

RecordStatus next_record(CsvReader& reader, int fd, CsvRecord& record) {
  // A whole line without quotes in the buffer, and none to be read again:
  // split where it lies.
  InputBuffer& input = reader.lines.input;
  if (reader.replay_at == reader.replay.size()) {
    const std::string_view rest = unread_bytes(input, input.bytes.get());
    const std::size_t length = split_plain_record(rest, reader.dialect, record);
    if (length != std::string_view::npos) {
      input.begin += length + 1;
      input.mid_line = false;
      reader.line_number = ++reader.lines.line_number;
      record.line_number = reader.line_number;
      return RecordStatus::record;
    }
  }
  const Line first = take_line(reader, fd);
  if (first.status == BatchLineStatus::end) return RecordStatus::end;
  record.line_number = reader.line_number;
  if (first.status == BatchLineStatus::not_text) return RecordStatus::not_text;
  if (first.status == BatchLineStatus::too_long) {
    record.refusal = first.refusal;
    return RecordStatus::too_long;
  }
  // The scan's notes, kept in a record of their own: its text and fields are never used.
  CsvRecord& notes = reader.notes;
  notes.comma_outside_quotes = false;
  notes.other_delimiter_outside_quotes = 0;
  State state = scanned(State::field_start, first.text, reader.dialect, notes);
  if (state != State::quoted) {
    split_scanned(first.text, reader.dialect, notes, record);
    return checked_fields(record);
  }
  return next_joined_record(reader, fd, record, first.text, state);
}

}  // namespace console
