// SPDX-License-Identifier: MIT
// Windows-1252, the code page spreadsheets on Windows write a csv file in
// where they do not write UTF-8: its bytes as UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace console {

// Whether all of `text` is valid UTF-8.
bool is_utf8(std::string_view text);

// `text` read as Windows-1252, in UTF-8: ASCII as it is, 0x80 to 0x9F its
// punctuation and letters (0x80 the euro sign), 0xA0 to 0xFF Latin-1; the
// five bytes the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D)
// become the C1 controls of the same number, as Windows reads them.
std::string utf8_from_windows_1252(std::string_view text);

}  // namespace console
