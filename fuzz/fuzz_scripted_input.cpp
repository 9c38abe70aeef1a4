// SPDX-License-Identifier: MIT
// The scripted input on any bytes: fed as standard input to the input
// layer, which takes entries and answers from it as a run does (the real
// key rule of a script), until the end. The first byte of the data sets how
// many bytes each read gets, so that entries, line ends and byte-order marks
// are split across reads, and whether the rest is fed again and again beyond
// the longest entry, so that a refused over-long entry is reached. All in
// the fuzzer's one thread, with no writer thread: the pieces go into a
// socket of packets as it has room for them, before each read. No crash, no
// sanitizer report, and the buffer never holds more than its one block.
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "console/numbers/number_entry.hpp"
#include "console/streams/input.hpp"
#include "fuzz/fuzzer_flags.hpp"

namespace {

// The input as a writer of packets gives it (a socket of packets: one read
// takes one packet), `piece` bytes a packet. As many packets as the socket
// holds go in before each read, the rest as it takes them; then the end.
struct Feed {
  int read_end = -1;
  int write_end = -1;
  std::string bytes;
  std::size_t piece = 1;
  std::size_t at = 0;
};

void feed_more(Feed& feed) {
  while (feed.write_end >= 0 && feed.at < feed.bytes.size()) {
    const std::size_t count = feed.bytes.size() - feed.at < feed.piece ? feed.bytes.size() - feed.at : feed.piece;
    const ssize_t sent = ::send(feed.write_end, feed.bytes.data() + feed.at, count, MSG_DONTWAIT);
    if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    if (sent != static_cast<ssize_t>(count)) std::abort();
    feed.at += count;
  }
  if (feed.write_end >= 0) {
    ::close(feed.write_end);
    feed.write_end = -1;
  }
}

template <typename Take>
auto take_with_more(console::InputBuffer& input, Feed& feed, Take take) {
  for (;;) {
    const auto taken = take(input);
    if (!taken.second) return taken.first;
    feed_more(feed);
    console::read_more(input, feed.read_end);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzzing::add_flags_not_given(argc, argv, {fuzzing::longer_than_an_entry, fuzzing::quiet_program});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  Feed feed;
  int ends[2];
  if (::socketpair(AF_UNIX, SOCK_SEQPACKET, 0, ends) != 0) return 0;
  feed.read_end = ends[0];
  feed.write_end = ends[1];
  // The first byte: the size of each read, and whether the input's last
  // run (what follows its last white space) is drawn out past the longest
  // entry, so that an entry is refused as too long even from a short
  // input; the input comes again after it, so that what follows a refused
  // entry is read too.
  const std::string_view given(reinterpret_cast<const char*>(data) + 1, size - 1);
  feed.bytes = given;
  if ((data[0] & 0x80) != 0 && !given.empty()) {
    const std::size_t last_space = given.find_last_of(" \t\r\n\v\f");
    const std::string_view run = last_space == std::string_view::npos ? given : given.substr(last_space + 1);
    const std::string_view unit = run.empty() ? given.substr(given.size() - 1) : run;
    // Doubled up to its length: a loop a unit would be most of the fuzzer's work.
    std::string drawn_out(unit);
    while (drawn_out.size() <= console::longest_entry) drawn_out += drawn_out;
    feed.bytes += drawn_out;
    feed.bytes += given;
  }
  // At most 8 reads: a run without white space is scanned again at each
  // read, and a long run read a byte at a time would take minutes.
  const std::size_t least = feed.bytes.size() / 8 + 1;
  const std::size_t asked = 1 + data[0] % 64 * (data[0] & 0x40 ? 512 : 1);
  feed.piece = asked > least ? asked : least;

  // One block for every run, as a run of the program has: allocating it
  // anew each time would be most of the fuzzer's work.
  static console::InputBuffer input;
  std::unique_ptr<char[]> block = std::move(input.bytes);
  const std::size_t capacity = input.capacity;
  input = console::InputBuffer{};
  input.capacity = block ? capacity : console::input_block_size;
  input.bytes = block ? std::move(block) : std::unique_ptr<char[]>(new char[console::input_block_size]);
  // Alternately two entries and an answer, as game_weight asks for them.
  for (int turn = 0;; ++turn) {
    if (turn % 3 < 2) {
      const console::NextEntry next = take_with_more(input, feed, [](console::InputBuffer& in) {
        const console::NextEntry taken = console::take_entry(in);
        return std::pair{taken, taken.status == console::NextEntryStatus::needs_more};
      });
      if (next.status == console::NextEntryStatus::end_of_input) break;
      bool refused = true;
      if (next.status == console::NextEntryStatus::entry) {
        if (next.text.empty() || console::longer_than_an_entry(next.text)) std::abort();
        refused = console::parse_number(next.text).status != console::NumberEntryStatus::number;
      } else {
        take_with_more(input, feed, [](console::InputBuffer& in) { return std::pair{0, !console::skip_run(in)}; });
      }
      // A refused entry: the rest of its line goes too, as the console drops it.
      if (refused) {
        take_with_more(input, feed, [](console::InputBuffer& in) {
          return std::pair{0, !console::drop_rest_of_line(in)};
        });
      }
    } else {
      console::ScriptKeyProgress progress;
      const console::KeyTake take = take_with_more(input, feed, [&progress](console::InputBuffer& in) {
        const console::KeyTake taken = console::take_script_key(in, progress);
        return std::pair{taken, taken.status == console::KeyTakeStatus::needs_more};
      });
      if (take.status == console::KeyTakeStatus::none) break;
      if (take.key.size == 0 || take.key.size > 4) std::abort();
    }
    if (input.begin > input.end || input.end > input.capacity) std::abort();
  }
  ::close(feed.read_end);
  if (feed.write_end >= 0) ::close(feed.write_end);
  return 0;
}
