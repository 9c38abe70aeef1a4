// SPDX-License-Identifier: MIT
#include "console/text/edit_distance.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

TEST(EditDistance, CountsEachEditOnce) {
  struct Case {
    std::string_view a;
    std::string_view b;
    std::size_t distance;
  };
  for (const Case& c : {
           Case{"", "", 0}, Case{"", "per", 3}, Case{"weight", "", 6}, Case{"weight", "weight", 0},
           Case{"pwder", "powder", 1},    // an insertion
           Case{"powderr", "powder", 1},  // a deletion
           Case{"pawder", "powder", 1},   // a substitution
           Case{"prcie", "price", 1},     // neighbours swapped: one edit, not two
           Case{"formt", "format", 1}, Case{"ab", "ba", 1}, Case{"abc", "ca", 3},  // no edit twice on one place: not 2
           Case{"kitten", "sitting", 3}, Case{"Velocity", "velocity", 1},          // case counts
       }) {
    SCOPED_TRACE(std::string(c.a) + " / " + std::string(c.b));
    EXPECT_EQ(console::edit_distance(c.a, c.b), c.distance);
    EXPECT_EQ(console::edit_distance(c.b, c.a), c.distance);
  }
}

// Past longest_compared_name characters nothing counts, on either side.
TEST(EditDistance, ComparesTheFirstCharactersAlone) {
  const std::string name(console::longest_compared_name, 'a');
  EXPECT_EQ(console::edit_distance(name + "xyz", name), 0U);
  EXPECT_EQ(console::edit_distance(name, name + "xyz"), 0U);
  EXPECT_EQ(console::edit_distance(std::string(100, 'a'), std::string(100, 'b')), console::longest_compared_name);
  EXPECT_EQ(console::edit_distance("b" + name.substr(1), name + "zzz"), 1U);
}

}  // namespace
