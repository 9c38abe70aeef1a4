// SPDX-License-Identifier: MIT
#include "console/command_line/kept_text.hpp"

#include "console/text/joined.hpp"
#include "console/text/utf8.hpp"
#include "console/text/windows_1252.hpp"

namespace console {

// Gives a row's cells as UTF-8, copying nothing while none needs converting. The first that does
// moves `text.texts` from the caller's cells to views held in `text`, and later cells replace
// their own view there. A refusal returns at the first bad cell.
std::string read_kept_text(std::span<const std::string_view> cells, Encoding encoding, KeptText& text) {
  // The cells themselves, nearly always: no copy of them.
  text.texts = cells;
  text.guessed = false;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (encoding != Encoding::windows_1252 && is_utf8(cells[i])) continue;
    if (encoding == Encoding::utf_8) return joined({"not UTF-8: ", quote_typed_text(cells[i])});
    if (text.texts.data() == cells.data()) {
      text.converted_texts.assign(cells.begin(), cells.end());
      text.converted.resize(cells.size());
      // `converted` has its full size before a view is taken: growing it later could move its
      // strings and leave the views dangling.
      text.texts = text.converted_texts;
    }
    text.guessed = text.guessed || encoding == Encoding::guessed;
    text.converted[i] = utf8_from_windows_1252(cells[i]);
    text.converted_texts[i] = text.converted[i];
  }
  return {};
}

std::string utf8_text(std::string_view text, Encoding encoding) {
  if (encoding != Encoding::windows_1252 && is_utf8(text)) return std::string(text);
  return utf8_from_windows_1252(text);
}

}  // namespace console
