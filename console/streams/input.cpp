// SPDX-License-Identifier: MIT
#include "console/streams/input.hpp"

#include <unistd.h>

#include <array>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "console/numbers/byte_words.hpp"
#include "console/numbers/number_entry.hpp"
#include "console/streams/streams_door.hpp"
#include "console/streams/waiting_io.hpp"
#include "console/text/joined.hpp"
#include "console/text/utf8.hpp"

namespace console {
namespace {

constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

std::string_view unread_bytes(const InputBuffer& input) { return console::unread_bytes(input, input.bytes.get()); }

void take_bytes(InputBuffer& input, std::size_t count) {
  input.begin += count;
  input.mid_line = input.bytes[input.begin - 1] != '\n';
}

// Blanks within a line, which a key read passes over.
bool is_blank(char c) { return c == ' ' || c == '\t'; }

// A table, since a long run of garbage is scanned a byte at a time.
constexpr std::array<bool, 256> entry_spaces = [] {
  std::array<bool, 256> spaces{};
  for (const char c : {' ', '\t', '\r', '\n', '\v', '\f'}) spaces[static_cast<unsigned char>(c)] = true;
  return spaces;
}();

bool is_entry_space(char c) { return entry_spaces[static_cast<unsigned char>(c)]; }

// Of eight bytes loaded on a little-endian machine: where the first byte
// below 0x21 is, 8 where there is none.
std::size_t first_below_0x21(std::uint64_t word) {
  const std::uint64_t low = (word - byte_ones * 0x21) & ~word & byte_ones * 0x80;
  return static_cast<std::size_t>(std::countr_zero(low)) / 8;
}

// The length of the run of bytes up to the first entry space. Every entry
// space is below 0x21. The first 64 bytes, as nearly every entry is
// shorter, eight at a time where eight are there (on a little-endian
// machine): a byte below 0x21 is found in one subtraction, the first such
// byte exactly (a borrow only goes up from it), and is looked up. Then a
// block of 64 bytes at a time, since a refused run may be megabytes long: a
// block with no byte below 0x21 needs no closer look, and its test has no
// branch inside, so that the compiler can do it with vector instructions.
std::size_t run_length(std::string_view bytes) {
  constexpr std::size_t block = 64;
  const std::size_t opening = bytes.size() < block ? bytes.size() : block;
  std::size_t length = 0;
  if constexpr (std::endian::native == std::endian::little) {
    while (opening - length >= 8) {
      const std::size_t below = first_below_0x21(word_at(bytes.data() + length));
      if (below == 8) {
        length += 8;
        continue;
      }
      const std::size_t at = length + below;
      if (is_entry_space(bytes[at])) return at;
      length = at + 1;  // a control character, which belongs to the run
    }
  }
  while (length < opening && !is_entry_space(bytes[length])) ++length;
  if (length < block) return length;
  for (; bytes.size() - length >= block; length += block) {
    unsigned char lowest = 0xFF;
    for (std::size_t i = length; i < length + block; ++i) {
      const auto byte = static_cast<unsigned char>(bytes[i]);
      lowest = byte < lowest ? byte : lowest;
    }
    if (lowest > 0x20) continue;
    for (std::size_t i = length; i < length + block; ++i) {
      if (is_entry_space(bytes[i])) return i;
    }
  }
  while (length < bytes.size() && !is_entry_space(bytes[length])) ++length;
  return length;
}

// Moves the unread bytes to the front, making room behind them for
// `wanted` more where the block allows: in the read block while they fit
// it, else in the long line's.
void make_room(InputBuffer& input, std::size_t wanted) {
  move_to_front(input, input.bytes.get());
  const std::size_t capacity = input.end + wanted <= input_block_size ? input_block_size : long_line_block_size;
  if (capacity == input.capacity) return;
  std::unique_ptr<char[]> block(new char[capacity]);
  std::memcpy(block.get(), input.bytes.get(), input.end);
  input.bytes = std::move(block);
  input.capacity = capacity;
}

// Whether a run or a line of `bytes` is longer than an entry, in
// characters. Of one not yet `whole`, a character cut short at its end
// counts as one, the fewest it can come to.
bool longer_than_an_entry_so_far(std::string_view bytes, bool whole) {
  if (bytes.size() <= longest_entry) return false;
  if (!whole) {
    for (std::size_t back = 1; back <= 3 && back <= bytes.size(); ++back) {
      const auto byte = static_cast<unsigned char>(bytes[bytes.size() - back]);
      if (is_utf8_continuation(byte)) continue;
      if (utf8_sequence_length(byte) > back) {
        return more_characters_than(bytes.substr(0, bytes.size() - back), longest_entry - 1);
      }
      break;
    }
  }
  return longer_than_an_entry(bytes);
}

// The character at the front into `key`, which is empty: a whole UTF-8
// character, or one byte where the bytes there are not one; needs_more
// where it may be cut short.
[[gnu::noinline]] KeyTakeStatus take_multibyte_character_into(InputBuffer& input, Key& key) {
  const std::string_view rest = unread_bytes(input);
  const std::size_t wanted = utf8_sequence_length(static_cast<unsigned char>(rest[0]));
  if (rest.size() < wanted && !input.at_end) return KeyTakeStatus::needs_more;
  const std::size_t length = utf8_character_length(rest);
  key = key_of(rest.substr(0, length == 0 ? 1 : length));
  take_bytes(input, key.size);
  return KeyTakeStatus::key;
}

KeyTakeStatus take_character_into(InputBuffer& input, Key& key) {
  const char lead = input.bytes[input.begin];
  if (static_cast<unsigned char>(lead) >= 0x80) return take_multibyte_character_into(input, key);
  // ASCII, nearly every key: one byte, whole.
  key.bytes[0] = lead;
  key.size = 1;
  input.begin += 1;
  input.mid_line = lead != '\n';
  return KeyTakeStatus::key;
}

// take_key_from_rest_of_line and take_key_from_next_line with the key
// written into `key`, which is empty: in place, not copied up.
KeyTakeStatus take_key_from_rest_of_line_into(InputBuffer& input, Key& key) {
  if (!input.mid_line) return KeyTakeStatus::none;
  while (unread_count(input) > 0) {
    const char byte = input.bytes[input.begin];
    if (byte == '\n') {
      take_bytes(input, 1);
      return KeyTakeStatus::none;
    }
    if (!is_blank(byte)) return take_character_into(input, key);
    take_bytes(input, 1);
  }
  return input.at_end ? KeyTakeStatus::none : KeyTakeStatus::needs_more;
}

KeyTakeStatus take_key_from_next_line_into(InputBuffer& input, Key& key) {
  // Blanks before the answer are taken even while more is awaited; the
  // line end of a line of only blanks is the answer, Enter.
  while (unread_count(input) > 0 && is_blank(input.bytes[input.begin])) take_bytes(input, 1);
  if (unread_count(input) == 0) return input.at_end ? KeyTakeStatus::none : KeyTakeStatus::needs_more;
  return take_character_into(input, key);
}

// Each line end made one LF, from where new bytes begin: CR LF, CR NUL and
// a lone CR (old Mac files) are one line end each, as LF is. A CR that ends
// the bytes read so far leaves a LF or NUL that comes first next to be
// dropped. memchr finds the CRs, as most input has none.
void one_line_end_each(InputBuffer& input, std::size_t from) {
  char* const bytes = input.bytes.get();
  std::size_t at = past_cr_line_end(input, bytes, from);
  if (at == from && std::memchr(bytes + at, '\r', input.end - at) == nullptr) return;
  std::size_t kept = from;
  while (at < input.end) {
    const void* found = std::memchr(bytes + at, '\r', input.end - at);
    const std::size_t stop =
        found == nullptr ? input.end : static_cast<std::size_t>(static_cast<const char*>(found) - bytes);
    if (kept != at) std::memmove(bytes + kept, bytes + at, stop - at);
    kept += stop - at;
    at = stop;
    if (at == input.end) break;
    bytes[kept++] = '\n';
    input.after_cr = true;
    at = past_cr_line_end(input, bytes, at + 1);
  }
  input.end = kept;
}

}  // namespace

std::string too_long_reason(std::string_view opening, std::size_t most_shown) {
  return "too long: " + quote_typed_text(opening, most_shown) + " (at most " + grouped_digits(longest_entry) +
         " characters)";
}

void open_input(InputBuffer& input) {
  input = InputBuffer{};
  input.bytes.reset(new char[input_block_size]);
  read_standard_input_as_bytes();
}

bool read_more(InputBuffer& input, int fd) {
  if (input.at_end) return false;
  make_room(input, 1);
  if (input.end == input.capacity) return false;
  for (;;) {
    const long count = read_waiting(fd, input.bytes.get() + input.end, input.capacity - input.end);
    if (count <= 0) {
      if (count < 0) input.read_error = errno;
      input.at_end = true;
      return false;
    }
    const std::size_t from = input.end;
    input.end += static_cast<std::size_t>(count);
    one_line_end_each(input, from);
    if (!input.started) {
      // A byte-order mark, as editors on Windows save it, is not an entry.
      const std::string_view front = unread_bytes(input);
      if (front.size() < byte_order_mark.size() && byte_order_mark.starts_with(front)) continue;
      input.started = true;
      if (front.starts_with(byte_order_mark)) input.begin += byte_order_mark.size();
    }
    return true;
  }
}

void append_bytes(InputBuffer& input, std::string_view bytes) {
  make_room(input, bytes.size());
  // Bytes beyond the buffer are dropped: a line that long cannot be an entry.
  const std::size_t room = input.capacity - input.end;
  const std::size_t kept = bytes.size() < room ? bytes.size() : room;
  std::memcpy(input.bytes.get() + input.end, bytes.data(), kept);
  const std::size_t from = input.end;
  input.end += kept;
  one_line_end_each(input, from);
}

void append_line(InputBuffer& input, std::string_view line) {
  make_room(input, line.size() + 1);
  const std::size_t room = input.capacity - input.end - 1;  // the line end's byte kept free
  while (line.size() > room && is_entry_space(line.front())) line.remove_prefix(1);
  if (line.size() > room) {
    // Back to the start of the run that the room ends in.
    std::size_t cut = room;
    while (cut > 0 && !is_entry_space(line[cut]) && !is_entry_space(line[cut - 1])) --cut;
    line = line.substr(0, cut == 0 ? room : cut);
  }
  append_bytes(input, line);
  append_bytes(input, "\n");
}

namespace {

// Skips white space before an entry; false where no byte is left after it.
bool skip_entry_spaces(InputBuffer& input) {
  const char* const bytes = input.bytes.get();
  std::size_t begin = input.begin;
  while (begin < input.end && is_entry_space(bytes[begin])) ++begin;
  if (begin != input.begin) {
    input.begin = begin;
    input.mid_line = bytes[begin - 1] != '\n';
  }
  return begin != input.end;
}

// An entry of at most eight bytes with white space after it, as nearly
// every one is, found in the word that holds it (on a little-endian
// machine, where eight bytes are there): its length, taken, else 0 and
// nothing taken. The first byte is no white space.
std::size_t take_entry_in_word(InputBuffer& input, std::string_view rest, std::uint64_t word) {
  const std::size_t length = first_below_0x21(word);
  // Without a byte below 0x21 in the word, it is the entry where white space follows it.
  const bool ends = length < 8 ? is_entry_space(rest[length]) : rest.size() > 8 && is_entry_space(rest[8]);
  if (!ends) return 0;
  input.begin += length;
  input.mid_line = true;
  return length;
}

bool has_a_word(std::string_view rest) { return std::endian::native == std::endian::little && rest.size() >= 8; }

}  // namespace

NextEntry take_entry(InputBuffer& input) {
  if (!skip_entry_spaces(input)) {
    return {input.at_end ? NextEntryStatus::end_of_input : NextEntryStatus::needs_more, {}};
  }
  const std::string_view rest = unread_bytes(input);
  if (has_a_word(rest)) {
    if (const std::size_t length = take_entry_in_word(input, rest, word_at(rest.data())); length != 0) {
      return {NextEntryStatus::entry, std::string_view(rest.data(), length)};
    }
  }
  const std::size_t length = run_length(rest);
  if (length > longest_entry &&
      longer_than_an_entry_so_far(rest.substr(0, length), length < rest.size() || input.at_end)) {
    // How many bytes of a too-long entry its message may show.
    constexpr std::size_t opening = 256;
    return {NextEntryStatus::too_long, rest.substr(0, opening)};
  }
  if (length == rest.size() && !input.at_end) return {NextEntryStatus::needs_more, {}};
  // The run is at least one byte, none of them a line end.
  input.begin += length;
  input.mid_line = true;
  return {NextEntryStatus::entry, std::string_view(rest.data(), length)};
}

NextNumberEntry take_number_entry(InputBuffer& input) {
  if (skip_entry_spaces(input)) {
    const std::string_view rest = unread_bytes(input);
    if (has_a_word(rest)) {
      const std::uint64_t word = word_at(rest.data());
      if (const std::size_t length = take_entry_in_word(input, rest, word); length != 0) {
        const std::string_view entry = std::string_view(rest.data(), length);
        return {{NextEntryStatus::entry, entry}, parse_number_in_word(entry, word)};
      }
    }
  }
  const NextEntry next = take_entry(input);
  if (next.status != NextEntryStatus::entry) return {next, {NumberEntryStatus::not_a_number, 0.0F}};
  return {next, parse_number(next.text)};
}

bool skip_run(InputBuffer& input) {
  const std::size_t length = run_length(unread_bytes(input));
  if (length > 0) take_bytes(input, length);
  return unread_count(input) > 0 || input.at_end;
}

namespace {

[[gnu::noinline]] bool drop_rest_of_line_searching(InputBuffer& input) {
  // memchr through what is read, as a refused line may be megabytes long.
  const std::string_view rest = unread_bytes(input);
  const std::size_t line_end = rest.find('\n');
  if (line_end != std::string_view::npos) {
    take_bytes(input, line_end + 1);
    return true;
  }
  if (!rest.empty()) take_bytes(input, rest.size());
  return input.at_end;
}

}  // namespace

bool drop_rest_of_line(InputBuffer& input) {
  // A line end first, as after a key: no search.
  if (input.begin == input.end || input.bytes[input.begin] != '\n') return drop_rest_of_line_searching(input);
  input.begin += 1;
  input.mid_line = false;
  return true;
}

NextLine take_line(InputBuffer& input) {
  const std::string_view rest = unread_bytes(input);
  const std::size_t line_end = rest.find('\n');
  const std::size_t length = line_end == std::string_view::npos ? rest.size() : line_end;
  if (length > longest_entry &&
      longer_than_an_entry_so_far(rest.substr(0, length), line_end != std::string_view::npos || input.at_end)) {
    return {NextLineStatus::too_long, rest.substr(0, length)};
  }
  if (line_end == std::string_view::npos) {
    if (!input.at_end) return {NextLineStatus::needs_more, {}};
    if (rest.empty()) return {NextLineStatus::end_of_input, {}};
    take_bytes(input, length);
    return {NextLineStatus::line, rest};
  }
  take_bytes(input, length + 1);
  return {NextLineStatus::line, rest.substr(0, length)};
}

KeyTake take_key_from_rest_of_line(InputBuffer& input) {
  KeyTake take{KeyTakeStatus::none, {}};
  take.status = take_key_from_rest_of_line_into(input, take.key);
  return take;
}

KeyTake take_key_from_next_line(InputBuffer& input) {
  KeyTake take{KeyTakeStatus::none, {}};
  take.status = take_key_from_next_line_into(input, take.key);
  return take;
}

KeyTake take_script_key(InputBuffer& input, ScriptKeyProgress& progress) {
  using Step = ScriptKeyProgress::Step;
  // The key is written into progress.taken, empty in a fresh one, once.
  KeyTake& taken = progress.taken;
  if (progress.step == Step::rest_of_line) {
    const KeyTakeStatus status = take_key_from_rest_of_line_into(input, taken.key);
    if (status == KeyTakeStatus::needs_more) return {KeyTakeStatus::needs_more, {}};
    taken.status = status;
    progress.step = status == KeyTakeStatus::none ? Step::next_line : Step::drop_rest;
  }
  if (progress.step == Step::next_line) {
    const KeyTakeStatus status = take_key_from_next_line_into(input, taken.key);
    if (status == KeyTakeStatus::needs_more) return {KeyTakeStatus::needs_more, {}};
    taken.status = status;
    progress.step = Step::drop_rest;
  }
  if (progress.step == Step::drop_rest) {
    // A byte test, not a text comparison: this runs on every pass.
    const bool rest_to_drop = taken.status == KeyTakeStatus::key && (taken.key.size != 1 || taken.key.bytes[0] != '\n');
    if (rest_to_drop && !drop_rest_of_line(input)) return {KeyTakeStatus::needs_more, {}};
    progress.step = Step::done;
  }
  return taken;
}

}  // namespace console
