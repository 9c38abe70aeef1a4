// SPDX-License-Identifier: MIT
#include "console/batch_reader.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "console/joined.hpp"
#include "console/utf8.hpp"

namespace console {
namespace {

// Cuts the input of a file descriptor into lines, and a line into the entries of a load.
// `open_line_reader` has to run first, since it allocates the one fixed block that `next_line`
// searches. When the block holds no line end, `fill` moves the unread bytes to its front and reads
// more behind them; `taken` then hands out a view into the block. A line's text therefore holds
// only until the next call, so `read_load_line` has to be done with it before then.
constexpr std::size_t shown_characters = 40;
constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

// Reads behind what is left, moved to the front; false where nothing came.
bool fill(LineReader& reader, int fd) {
  if (reader.begin > 0) {
    std::memmove(reader.block.get(), reader.block.get() + reader.begin, reader.end - reader.begin);
    reader.end -= reader.begin;
    reader.begin = 0;
  }
  for (;;) {
    // There must be room behind `end`: a read of 0 bytes returns 0, which would pass for the end
    // of the input. `next_line` sees to that by handling a full block itself.
    const auto got = ::read(fd, reader.block.get() + reader.end, static_cast<unsigned>(batch_block_size - reader.end));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      if (got < 0) reader.read_error = errno;
      reader.at_end = true;
      return false;
    }
    reader.end += static_cast<std::size_t>(got);
    if (!reader.started) {
      reader.started = true;
      if (std::string_view(reader.block.get(), reader.end).starts_with(byte_order_mark)) {
        reader.begin = byte_order_mark.size();
      }
    }
    return true;
  }
}

Line taken(LineReader& reader, std::size_t line_end, std::size_t next) {
  std::string_view text(reader.block.get() + reader.begin, line_end - reader.begin);
  if (text.ends_with('\r')) text.remove_suffix(1);
  reader.begin = next;
  ++reader.line_number;
  return {LineKind::line, text};
}

}  // namespace

void open_line_reader(LineReader& reader) {
  reader = LineReader{};
  reader.block.reset(new char[batch_block_size]);
}

Line next_line(LineReader& reader, int fd) {
  std::size_t searched = reader.begin;
  for (;;) {
    const char* start = reader.block.get();
    const void* found = searched < reader.end ? std::memchr(start + searched, '\n', reader.end - searched) : nullptr;
    if (found != nullptr) {
      const auto at = static_cast<std::size_t>(static_cast<const char*>(found) - start);
      return taken(reader, at, at + 1);
    }
    if (reader.at_end) {
      // A last line without a line end still counts, also when a read error cut the input short.
      // Taking it leaves `begin` equal to `end`, so the next call reports the end.
      if (reader.begin < reader.end) return taken(reader, reader.end, reader.end);
      return {LineKind::end, {}};
    }
    if (reader.begin == 0 && reader.end == batch_block_size) {
      // A line that fills the whole block: dropped up to its line end.
      ++reader.line_number;
      for (;;) {
        reader.begin = reader.end = 0;
        if (!fill(reader, fd)) return {LineKind::too_long, {}};
        const void* line_end = std::memchr(reader.block.get(), '\n', reader.end);
        if (line_end != nullptr) {
          reader.begin = static_cast<std::size_t>(static_cast<const char*>(line_end) - reader.block.get()) + 1;
          return {LineKind::too_long, {}};
        }
      }
    }
    // Bytes already searched are skipped, counted from `begin` because `fill` moves it: with
    // `begin` 10 and `end` 50, 40 bytes hold no line end, and after the move the search goes on at
    // 40.
    searched = reader.end - reader.begin;
    fill(reader, fd);
    searched += reader.begin;
  }
}

LoadLine read_load_line(std::string_view line, bool first, std::span<const std::string_view> entry_names) {
  LoadLine load{LoadLineKind::skipped, {}, {}};
  std::string_view rest = trimmed(line);
  if (rest.empty() || rest.front() == '#') return load;
  if (first && is_letter(rest.front())) {
    load.kind = LoadLineKind::header;
    return load;
  }
  std::size_t count = 0;
  while (!rest.empty()) {
    std::size_t length = 0;
    while (length < rest.size() && !is_blank(rest[length]) && rest[length] != ',') ++length;
    const std::string_view entry = rest.substr(0, length);
    rest = trimmed(rest.substr(length));
    // One comma, with blanks around it or not, or blanks alone, separate.
    const bool comma = !rest.empty() && rest.front() == ',';
    // For "1,,2" this leaves ",2", so the next entry comes out empty; for "1," nothing is left
    // behind the comma. Both are refused below.
    if (comma) rest = trimmed(rest.substr(1));
    if (entry.empty() || (comma && rest.empty())) {
      load.kind = LoadLineKind::refused;
      load.refusal = "an empty entry between commas";
      return load;
    }
    // Tested before the store, so `entries` is not written past the number of names.
    if (count == entry_names.size()) {
      load.kind = LoadLineKind::refused;
      load.refusal = joined({"one entry too many: ", quote_typed_text(entry, shown_characters)});
      return load;
    }
    load.entries[count++] = entry;
  }
  if (count < entry_names.size()) {
    load.kind = LoadLineKind::refused;
    load.refusal = joined({"the ", entry_names[count], " is missing"});
    return load;
  }
  load.kind = LoadLineKind::load;
  return load;
}

}  // namespace console
