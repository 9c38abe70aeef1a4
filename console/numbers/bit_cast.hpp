// SPDX-License-Identifier: MIT
// A value's bits as another type of the same size: std::bit_cast, or the
// compiler's own where the C++ library lacks it (the libc++ of an older
// emscripten, which builds the web page).
#pragma once

#include <bit>

namespace console {

template <typename To, typename From>
constexpr To bit_cast(const From& from) noexcept {
#if defined(__cpp_lib_bit_cast)
  return std::bit_cast<To>(from);
#else
  return __builtin_bit_cast(To, from);
#endif
}

}  // namespace console
