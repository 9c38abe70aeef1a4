// SPDX-License-Identifier: MIT
#include "console/conversation/conversation.hpp"

#include "console/conversation/console.hpp"

namespace console {

void write_credit_block(Console& console) {
  write_line(console, credit_first_line);
  write_line(console, credit_second_line);
}

bool answer_another(Console& console) {
  const Key answer = read_key_echo_line(console);
  // Byte tests, not text comparisons: this runs on every pass.
  return answer.size == 1 && (answer.bytes[0] == 'y' || answer.bytes[0] == 'Y');
}

void write_closing(Console& console) {
  write_line(console, "");
  write_credit_block(console);
  close_console(console);
}

}  // namespace console
