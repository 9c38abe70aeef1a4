// SPDX-License-Identifier: MIT
#include "support/exec_command.hpp"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <sstream>
#include <vector>

namespace test_support {

void exec_command(const std::string& command, long address_space_limit_kib,
                  const std::vector<std::string>& whole_arguments) {
  // Splits on whitespace alone, with no quoting: "a 'b c'" gives three words.
  std::istringstream words(command);
  std::vector<std::string> arguments;
  for (std::string word; words >> word;) arguments.push_back(word);
  arguments.insert(arguments.end(), whole_arguments.begin(), whole_arguments.end());
  std::vector<char*> argv;
  // These pointers lead into the strings of `arguments`, which must not change from here to
  // execvp.
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  if (address_space_limit_kib > 0) {
    const auto bytes = static_cast<rlim_t>(address_space_limit_kib) * 1024;
    // Soft and hard limits are equal, so an unprivileged program cannot raise its own cap.
    const rlimit limit{bytes, bytes};
    if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(126);
  }
  // execvp returns only on failure, which then exits 127, as an empty command does.
  if (!arguments.empty()) ::execvp(argv[0], argv.data());
  ::_exit(127);
}

int clear_of_standard_streams(int fd) {
  if (fd > STDERR_FILENO) return fd;
  // Takes the lowest free number from 3 up, or yields -1 on failure.
  const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  ::close(fd);
  return moved;
}

}  // namespace test_support
