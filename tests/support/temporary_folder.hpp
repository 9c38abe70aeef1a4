// SPDX-License-Identifier: MIT
// A folder of a test's own in the system's temporary folder: made, empty,
// where it is constructed, and removed with everything in it where it goes,
// whether the test passed or failed. Header-only and standard C++ alone, so
// that the unit tests (built for Windows too) use it as the end-to-end tests
// do.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace test_support {

class TemporaryFolder {
 public:
  // `name` begins the folder's name; a random part makes it the test's own.
  explicit TemporaryFolder(std::string_view name = "test") {
    const std::filesystem::path parent = std::filesystem::temp_directory_path();
    std::random_device random;
    for (int tries = 0; tries < 100; ++tries) {
      const std::filesystem::path candidate = parent / (std::string(name) + "_" + std::to_string(random()));
      std::error_code error;
      if (std::filesystem::create_directory(candidate, error)) {
        folder = candidate;
        return;
      }
    }
    throw std::runtime_error("no temporary folder could be made in " + parent.string());
  }
  ~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::filesystem::path& path() const { return folder; }
  std::string string() const { return folder.string(); }

  // The path of `name` in the folder (which may name folders below it).
  std::string file(const std::string& name) const { return (folder / name).string(); }

  // `name` written with `bytes` as they stand, the folders on its way made;
  // returns its path.
  std::string write(const std::string& name, std::string_view bytes) const {
    const std::filesystem::path path = folder / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path.string();
  }

  // The bytes of `name`, nothing where it cannot be read.
  std::string read(const std::string& name) const {
    std::ifstream file(folder / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }

 private:
  std::filesystem::path folder;
};

}  // namespace test_support
