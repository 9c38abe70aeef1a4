/*
 * Packs a character's bytes into a fixed-size Key; empty text gives size 0.
 */
#include "console/key.hpp"

#include <algorithm>

namespace console {

Key key_of(std::string_view character) {
  Key key;
  key.size = std::min(character.size(), key.bytes.size());
  std::copy_n(character.begin(), key.size, key.bytes.begin());
  return key;
}

}  // namespace console
