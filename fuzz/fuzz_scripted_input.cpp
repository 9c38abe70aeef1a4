// SPDX-License-Identifier: MIT
// The scripted input on any bytes: fed as standard input (a pipe) to the
// input layer, which takes entries and answers from it as a run does, until
// the end. No crash, no sanitizer report, and the buffer never holds more
// than its one block. Inputs beyond what a pipe holds at once (64 KiB) are
// cut there; longer runs are the subject of the end-to-end tests.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "console/input.hpp"
#include "console/number_entry.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  int ends[2];
  if (::pipe(ends) != 0) return 0;
  constexpr std::size_t pipe_holds = 64 * 1024;
  const std::size_t fed = size < pipe_holds ? size : pipe_holds;
  if (fed > 0 && ::write(ends[1], data, fed) != static_cast<ssize_t>(fed)) std::abort();
  ::close(ends[1]);
  const int fd = ends[0];

  // One block for every run, as a run of the program has: allocating it
  // anew each time would be most of the fuzzer's work.
  static console::InputBuffer input;
  std::unique_ptr<char[]> block = std::move(input.bytes);
  input = console::InputBuffer{};
  input.bytes = block ? std::move(block) : std::unique_ptr<char[]>(new char[console::input_block_size]);
  // Alternately two entries and an answer, as game_weight asks for them.
  for (int turn = 0;; ++turn) {
    if (turn % 3 < 2) {
      console::NextEntry next = console::take_entry(input);
      while (next.kind == console::EntryKind::needs_more) {
        console::read_more(input, fd);
        next = console::take_entry(input);
      }
      if (next.kind == console::EntryKind::end_of_input) break;
      if (next.kind == console::EntryKind::entry) {
        if (next.text.empty() || next.text.size() > console::longest_entry) std::abort();
        console::parse_number(next.text);
      } else {
        while (!console::skip_run(input)) console::read_more(input, fd);
      }
    } else {
      console::KeyTake take = console::take_key_from_rest_of_line(input);
      while (take.found == console::KeyFound::needs_more) {
        console::read_more(input, fd);
        take = console::take_key_from_rest_of_line(input);
      }
      if (take.found == console::KeyFound::none) {
        while ((take = console::take_key_from_next_line(input)).found == console::KeyFound::needs_more) {
          console::read_more(input, fd);
        }
      }
      if (take.found == console::KeyFound::none) break;
      if (take.key.size == 0 || take.key.size > 4) std::abort();
      if (take.key.text() != "\n") {
        while (!console::drop_rest_of_line(input)) console::read_more(input, fd);
      }
    }
    if (input.begin > input.end || input.end > console::input_block_size) std::abort();
  }
  ::close(fd);
  return 0;
}
