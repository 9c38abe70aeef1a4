// SPDX-License-Identifier: MIT
// Screen texts made once, where the program is built: texts that always
// follow each other joined into one, and a text with "%.2f" and "%.3f"
// fields split at them, so that a pass writes a few pieces and searches
// nothing. What they write is what the texts written one by one, their
// fields replaced as render_text replaces them, would write.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>
#include <utility>

#include "console/conversation/console.hpp"
#include "console/conversation/record.hpp"
#include "console/numbers/arithmetic.hpp"
#include "console/numbers/number_format.hpp"

namespace console {

// A text of `Size` bytes, held in the program.
template <std::size_t Size>
struct ConstantText {
  std::array<char, Size> bytes{};

  constexpr std::string_view view() const { return {bytes.data(), bytes.size()}; }
};

// The texts, one after the other, in one text.
template <const std::string_view&... texts>
inline constexpr ConstantText<(texts.size() + ...)> joined_text = [] {
  ConstantText<(texts.size() + ...)> joined;
  std::size_t at = 0;
  for (const std::string_view text : {texts...}) {
    for (const char c : text) joined.bytes[at++] = c;
  }
  return joined;
}();

// A text cut at its `Fields` fields: the pieces around them, and each
// field's decimals.
template <std::size_t Fields>
struct FieldText {
  std::array<std::string_view, Fields + 1> pieces{};
  std::array<int, Fields> decimals{};
  std::size_t pieces_size = 0;  // the bytes of all the pieces
};

// `text` cut at its fields, found as render_text finds them; a compile
// error unless it has exactly `Fields`.
template <std::size_t Fields>
consteval FieldText<Fields> split_fields(std::string_view text) {
  FieldText<Fields> split;
  std::size_t piece = 0;
  std::size_t field = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const int decimals = field_decimals(text.substr(at));
    if (decimals == 0) continue;
    if (field == Fields) throw "a field too many";
    split.pieces[field] = text.substr(piece, at - piece);
    split.decimals[field++] = decimals;
    piece = at + 4;
    at += 3;
  }
  if (field != Fields) throw "a field too few";
  split.pieces[Fields] = text.substr(piece);
  for (const std::string_view each : split.pieces) split.pieces_size += each.size();
  return split;
}

// `text` at `to`, a short text in a few moves, no call.
[[gnu::always_inline]] inline char* copy_short(char* to, std::string_view text) {
  const std::size_t size = text.size();
  const char* const from = text.data();
  if (size >= 8) {
    if (size > 16) {
      std::memcpy(to, from, size);
    } else {
      std::memcpy(to, from, 8);
      std::memcpy(to + size - 8, from + size - 8, 8);
    }
  } else if (size >= 4) {
    std::memcpy(to, from, 4);
    std::memcpy(to + size - 4, from + size - 4, 4);
  } else if (size > 0) {
    to[0] = from[0];
    to[size / 2] = from[size / 2];
    to[size - 1] = from[size - 1];
  }
  return to + size;
}

// `text` at `to`; the end of the copy. A text longer than the compiler
// moves inline goes in steps of that much: where the size is a constant,
// each is moved inline, with no call.
[[gnu::always_inline]] inline char* copy_text(char* to, std::string_view text) {
  constexpr std::size_t step = 256;
  std::size_t at = 0;
  for (; text.size() - at > step; at += step) std::memcpy(to + at, text.data() + at, step);
  std::memcpy(to + at, text.data() + at, text.size() - at);
  return to + text.size();
}

// A fixed text, as write_text writes it; from a script straight into
// standard output's block where it fits.
[[gnu::always_inline]] inline void write_piece(Console& console, std::string_view text) {
  Output& output = console.output;
  if (console.reading == EntryReading::script && !output.unbuffered && output.used + text.size() <= output_block_size) {
    copy_text(output.block.get() + output.used, text);
    output.used += text.size();
    return;
  }
  write_text(console, text);
}

// Each of `values` with its field's decimals, in `formatted`.
template <std::size_t Fields, std::size_t... i>
[[gnu::always_inline]] inline std::array<std::string_view, Fields> formatted_values(
    const FieldText<Fields>& text, const std::array<float, Fields>& values, std::array<FixedText, Fields>& formatted,
    std::index_sequence<i...> /*fields*/) {
  return {write_fixed(values[i], text.decimals[i], formatted[i])...};
}

// The pieces of `text` with `digits` between them, at `to`.
template <std::size_t Fields, std::size_t... i>
[[gnu::always_inline]] inline void copy_pieces(char* to, const FieldText<Fields>& text,
                                               const std::array<std::string_view, Fields>& digits,
                                               std::index_sequence<i...> /*fields*/) {
  ((to = copy_short(copy_text(to, text.pieces[i]), digits[i])), ...);
  copy_text(to, text.pieces[Fields]);
}

// The text with its fields replaced by `values`. From a script, into
// standard output's block in one go where it fits; else piece by piece, as
// write_text writes them. Unrolled: with a constant text, each piece's size
// is known where it is copied.
template <std::size_t Fields>
[[gnu::always_inline]] inline void write_fields(Console& console, const FieldText<Fields>& text,
                                                const std::array<float, Fields>& values) {
  std::array<FixedText, Fields> formatted;
  const std::array<std::string_view, Fields> digits =
      formatted_values(text, values, formatted, std::make_index_sequence<Fields>());
  std::size_t size = text.pieces_size;
  for (const std::string_view each : digits) size += each.size();
  Output& output = console.output;
  if (console.reading == EntryReading::script && !output.unbuffered && output.used + size <= output_block_size) {
    char* at = output.block.get() + output.used;
    copy_pieces(at, text, digits, std::make_index_sequence<Fields>());
    output.used += size;
    return;
  }
  for (std::size_t i = 0; i < Fields; ++i) {
    write_text(console, text.pieces[i]);
    write_text(console, digits[i]);
  }
  write_text(console, text.pieces[Fields]);
}

// What `compute` returns, where the text written next begins with `lead`
// joined to it: where it raises an arithmetic fault, `lead` is written
// first, so that the fault stop follows it as it would have followed `lead`
// written before the computation.
template <typename Compute>
[[gnu::always_inline]] inline auto computed_before(Console& console, std::string_view lead, Compute&& compute) {
  try {
    return compute();
  } catch (const ArithmeticFault&) {
    write_text(console, lead);
    throw;
  }
}

}  // namespace console
