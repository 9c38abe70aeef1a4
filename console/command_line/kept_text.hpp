// SPDX-License-Identifier: MIT
// A batch's kept cells as text to show: UTF-8, or where a cell is not, as
// Windows-1252, the code page of spreadsheets on Windows (--encoding says
// which where the user knows). The csv format writes the bytes as read; the
// other formats show these.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/text/windows_1252.hpp"

namespace console {

// How a file's text is read: --encoding, in the order of its words; a cell
// is guessed where the option is not given.
enum class Encoding { utf_8, windows_1252, guessed };
inline constexpr std::array<std::string_view, 2> encoding_words{"utf-8", "windows-1252"};

struct KeptText {
  std::vector<std::string> converted;             // the cells read as Windows-1252
  std::vector<std::string_view> converted_texts;  // the cells, those read as Windows-1252 converted
  // Each cell of the row read last, in UTF-8: the cells themselves where
  // each is (valid while they are), else converted_texts.
  std::span<const std::string_view> texts;
  bool guessed = false;  // a cell of the row read last was not UTF-8, and read as Windows-1252
  bool noted = false;    // the note of a guess was written
};

// The cells of a row in `text.texts`, in UTF-8; the refusal of the row
// (--encoding=utf-8 and a cell that is not), else empty.
std::string read_kept_text(std::span<const std::string_view> cells, Encoding encoding, KeptText& text);

// The same inline where every cell is UTF-8 and taken so, nearly always:
// true, the cells then `text.texts`; false where read_kept_text is the way.
inline bool read_kept_text_as_is(std::span<const std::string_view> cells, Encoding encoding, KeptText& text) {
  if (encoding == Encoding::windows_1252) return false;
  for (const std::string_view cell : cells) {
    if (!is_utf8(cell)) return false;
  }
  text.texts = cells;
  text.guessed = false;
  return true;
}

// The note on standard error, once, where a cell was guessed.
inline constexpr std::string_view guessed_note = "not UTF-8; read as Windows-1252";

// One text (a header's name) in UTF-8, read as `encoding` says; a name
// that is not UTF-8 is read as Windows-1252 where it does not say so.
std::string utf8_text(std::string_view text, Encoding encoding);

}  // namespace console
