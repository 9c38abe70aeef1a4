// SPDX-License-Identifier: MIT
// A queue of bytes over a block its owner keeps: the script's input and the
// bytes typed at a terminal are each one. The unread bytes lie from `begin`
// to `end`; new ones come in behind them, and room for more is made by
// moving the unread ones to the front of the block.
//
// The queue also keeps the half of the line-end rule (line_ends.hpp) that
// spans two bytes, which may come in apart: after a CR that ended a line, a
// LF or NUL next is the rest of that line end. Whether the byte after a CR
// still counts as arriving with it is the owner's to say, by clearing
// after_cr: a script's always does, a typed one only within a moment.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

#include "console/text/line_ends.hpp"

namespace console {

struct ByteQueue {
  std::size_t begin = 0;  // next unread byte
  std::size_t end = 0;    // end of the bytes in the queue
  bool after_cr = false;  // the last byte was a CR that ended a line: a LF or NUL next belongs to its line end
};

inline std::size_t unread_count(const ByteQueue& queue) { return queue.end - queue.begin; }

inline std::string_view unread_bytes(const ByteQueue& queue, const char* block) {
  return {block + queue.begin, unread_count(queue)};
}

// Moves the unread bytes to the front of `block`, making room behind them.
inline void move_to_front(ByteQueue& queue, char* block) {
  if (queue.begin == 0) return;
  std::memmove(block, block + queue.begin, unread_count(queue));
  queue.end -= queue.begin;
  queue.begin = 0;
}

// Takes `count` bytes out of the queue at `at`, the bytes behind them
// closing up.
inline void cut_out(ByteQueue& queue, char* block, std::size_t at, std::size_t count) {
  std::memmove(block + at, block + at + count, queue.end - at - count);
  queue.end -= count;
}

// Whether the byte at `at`, the first behind a CR that ended a line, is the
// rest of that line end: LF or NUL.
inline bool completes_queued_cr(const ByteQueue& queue, const char* block, std::size_t at) {
  return queue.after_cr && at < queue.end && completes_cr_line_end(block[at]);
}

// Where the bytes after a CR's line end begin, from `at`: past the byte there
// where it completes the line end. Once a byte is there the CR is done with,
// whichever it was.
inline std::size_t past_cr_line_end(ByteQueue& queue, const char* block, std::size_t at) {
  if (at == queue.end) return at;
  const bool completes = completes_queued_cr(queue, block, at);
  queue.after_cr = false;
  return completes ? at + 1 : at;
}

}  // namespace console
