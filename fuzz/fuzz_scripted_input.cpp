// SPDX-License-Identifier: MIT
// The scripted input on any bytes: fed as standard input to the input
// layer, which takes entries and answers from it as a run does (the real
// key rule of a script), until the end. The first byte of the data sets how
// many bytes each read gets (a socket of packets, one read a packet), so
// that entries, line ends and byte-order marks are split across reads, and
// whether the rest is fed again and again beyond the longest entry, so that
// a refused over-long entry is reached; a writer thread feeds it. No crash, no sanitizer report, and
// the buffer never holds more than its one block.

#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "console/input.hpp"
#include "console/numbers/number_entry.hpp"

namespace {

// Longer inputs than libFuzzer's default, so that a run can hold an entry
// beyond the longest one read as a whole.
std::string longer_inputs = "-max_len=" + std::to_string(console::longest_entry + 4096);

template <typename Take>
auto take_with_more(console::InputBuffer& input, int fd, Take take) {
  for (;;) {
    const auto taken = take(input);
    if (!taken.second) return taken.first;
    console::read_more(input, fd);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  for (int i = 1; i < *argc; ++i) {
    if (std::strncmp((*argv)[i], "-max_len=", 9) == 0) return 0;
  }
  // The flags are read after this returns: one more is added unless given.
  static char** with_max_len = new char*[static_cast<std::size_t>(*argc) + 2];
  for (int i = 0; i < *argc; ++i) with_max_len[i] = (*argv)[i];
  with_max_len[*argc] = longer_inputs.data();
  with_max_len[*argc + 1] = nullptr;
  ++*argc;
  *argv = with_max_len;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  int ends[2];
  if (::socketpair(AF_UNIX, SOCK_SEQPACKET, 0, ends) != 0) return 0;
  // The first byte: the size of each read, and whether the rest is fed
  // over and over past the longest entry, so that a run without white
  // space is refused as too long even from a short input.
  const std::size_t rounds = data[0] & 0x80 && size > 1 ? console::longest_entry / (size - 1) + 2 : 1;
  // Fed over and over, in reads of at least a few KiB: a run is scanned
  // again at each read, and a byte a read would take minutes.
  const std::size_t least = rounds > 1 ? 4096 : 1;
  const std::size_t asked = 1 + data[0] % 64 * (data[0] & 0x40 ? 512 : 1);
  const std::size_t piece = asked > least ? asked : least;
  std::string fed(reinterpret_cast<const char*>(data) + 1, size - 1);
  for (std::size_t round = 1; round < rounds; ++round) fed.append(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::thread writer([&] {
    for (std::size_t at = 0; at < fed.size(); at += piece) {
      const std::size_t count = fed.size() - at < piece ? fed.size() - at : piece;
      if (::write(ends[1], fed.data() + at, count) != static_cast<ssize_t>(count)) break;
    }
    ::close(ends[1]);
  });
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
      const console::NextEntry next = take_with_more(input, fd, [](console::InputBuffer& in) {
        const console::NextEntry taken = console::take_entry(in);
        return std::pair{taken, taken.status == console::NextEntryStatus::needs_more};
      });
      if (next.status == console::NextEntryStatus::end_of_input) break;
      bool refused = true;
      if (next.status == console::NextEntryStatus::entry) {
        if (next.text.empty() || next.text.size() > console::longest_entry) std::abort();
        refused = console::parse_number(next.text).status != console::NumberEntryStatus::number;
      } else {
        take_with_more(input, fd, [](console::InputBuffer& in) { return std::pair{0, !console::skip_run(in)}; });
      }
      // A refused entry: the rest of its line goes too, as the console drops it.
      if (refused) {
        take_with_more(input, fd, [](console::InputBuffer& in) {
          return std::pair{0, !console::drop_rest_of_line(in)};
        });
      }
    } else {
      console::ScriptKeyProgress progress;
      const console::KeyTake take = take_with_more(input, fd, [&progress](console::InputBuffer& in) {
        const console::KeyTake taken = console::take_script_key(in, progress);
        return std::pair{taken, taken.status == console::KeyTakeStatus::needs_more};
      });
      if (take.status == console::KeyTakeStatus::none) break;
      if (take.key.size == 0 || take.key.size > 4) std::abort();
    }
    if (input.begin > input.end || input.end > console::input_block_size) std::abort();
  }
  ::close(fd);
  writer.join();
  return 0;
}
