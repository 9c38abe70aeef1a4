// SPDX-License-Identifier: MIT
#include "console/command_line/kept_text.hpp"

#include <algorithm>

#include "console/text/joined.hpp"
#include "console/text/utf8.hpp"
#include "console/text/windows_1252.hpp"

namespace console {

std::string read_kept_text(std::span<const std::string_view> cells, Encoding encoding, KeptText& text) {
  // Sized once: a file's rows have the same cells.
  if (text.texts.size() != cells.size()) {
    text.texts.resize(cells.size());
    text.converted.resize(cells.size());
  }
  std::copy(cells.begin(), cells.end(), text.texts.begin());
  text.guessed = false;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (encoding != Encoding::windows_1252 && is_utf8(cells[i])) continue;
    if (encoding == Encoding::utf_8) return joined({"not UTF-8: ", quote_typed_text(cells[i])});
    text.guessed = text.guessed || encoding == Encoding::guessed;
    text.converted[i] = utf8_from_windows_1252(cells[i]);
    text.texts[i] = text.converted[i];
  }
  return {};
}

std::string utf8_text(std::string_view text, Encoding encoding) {
  if (encoding != Encoding::windows_1252 && is_utf8(text)) return std::string(text);
  return utf8_from_windows_1252(text);
}

}  // namespace console
