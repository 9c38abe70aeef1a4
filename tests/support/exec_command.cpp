// SPDX-License-Identifier: MIT
#include "support/exec_command.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <sstream>
#include <vector>

namespace test_support {

void exec_command(const std::string& command) {
  std::istringstream words(command);
  std::vector<std::string> arguments;
  for (std::string word; words >> word;) arguments.push_back(word);
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  if (!arguments.empty()) ::execvp(argv[0], argv.data());
  ::_exit(127);
}

int clear_of_standard_streams(int fd) {
  if (fd > STDERR_FILENO) return fd;
  const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  ::close(fd);
  return moved;
}

}  // namespace test_support
