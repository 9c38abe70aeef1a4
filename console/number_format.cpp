#include "console/number_format.hpp"

#include <array>
#include <charconv>

namespace console {

std::string format_fixed(float value, int decimals) {
  // The largest float has 39 digits before the point.
  std::array<char, 64> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), static_cast<double>(value),
                                    std::chars_format::fixed, decimals);
  return {buffer.data(), result.ptr};
}

std::string render_text(std::string_view text, std::initializer_list<float> values) {
  std::string rendered;
  rendered.reserve(text.size() + 16);
  const float* next_value = values.begin();
  for (std::size_t at = 0; at < text.size();) {
    const std::string_view rest = text.substr(at);
    const bool is_field = rest.starts_with("%.2f") || rest.starts_with("%.3f");
    if (is_field && next_value != values.end()) {
      rendered += format_fixed(*next_value++, rest[2] - '0');
      at += 4;
    } else {
      rendered += text[at++];
    }
  }
  return rendered;
}

}  // namespace console
