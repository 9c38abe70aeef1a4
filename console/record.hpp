// The console record: what the console operations need to know of the
// standard streams, made once by `open_console` and passed to each
// operation. The only state it holds is input already read but not yet
// taken; everything else is the terminal's own.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace console {

// The longest entry that is still read as a whole; a longer one is refused.
inline constexpr std::size_t longest_entry = 128 * 1024;

// Standard input, read in large blocks into one fixed buffer, so that memory
// stays bounded however long a line is and a script costs few system calls.
struct InputBuffer {
  bool at_end = false;    // end of input (or a read error) seen
  bool mid_line = false;  // the last byte taken was not a line end
  std::size_t begin = 0;  // next unread byte
  std::size_t end = 0;    // end of the bytes read
  std::array<char, longest_entry> bytes{};
};

struct Console {
  std::string_view program_name;  // leads every message on standard error
  bool keyboard = false;          // standard input is a terminal: keys are keystrokes
  bool dumb_terminal = false;     // TERM=dumb: no cursor addressing
  int screen_fd = -1;             // the terminal that clear_screen and the echo write to
  InputBuffer input;
};

}  // namespace console
