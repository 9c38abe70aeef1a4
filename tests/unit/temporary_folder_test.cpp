// SPDX-License-Identifier: MIT
// The tests' temporary folder: a folder of its own, empty, each time, its
// files written and read as their bytes stand, and nothing of it left once
// it goes.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/temporary_folder.hpp"

namespace {

using test_support::TemporaryFolder;

TEST(TemporaryFolder, IsItsOwnAndLeavesNothingBehind) {
  std::filesystem::path first_path;
  std::filesystem::path second_path;
  const std::string bytes("a\r\nb\0c\n", 7);
  {
    const TemporaryFolder first{"temporary_folder_test"};
    const TemporaryFolder second{"temporary_folder_test"};
    first_path = first.path();
    second_path = second.path();
    EXPECT_NE(first_path, second_path);
    EXPECT_TRUE(std::filesystem::is_empty(first_path));
    EXPECT_TRUE(std::filesystem::is_empty(second_path));
    const std::string written = first.write("below/it/file", bytes);
    EXPECT_EQ(written, first.file("below/it/file"));
    EXPECT_EQ(std::filesystem::file_size(written), bytes.size());
    EXPECT_EQ(first.read("below/it/file"), bytes);
    EXPECT_EQ(first.read("missing"), "");
  }
  EXPECT_FALSE(std::filesystem::exists(first_path)) << first_path;
  EXPECT_FALSE(std::filesystem::exists(second_path)) << second_path;
}

}  // namespace
