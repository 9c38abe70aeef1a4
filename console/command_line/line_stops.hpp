// SPDX-License-Identifier: MIT
// The bytes of a csv line that may end a run of ordinary ones, sixteen at a
// time: the controls up to LF (NUL, the tab, LF and a few ordinary ones), a
// quote, a comma, a ';' and the bytes above ASCII.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace console {

// Sixteen bytes compared at once (GCC's and Clang's vector extensions,
// which every target lowers to its own instructions, or to plain ones).
using LineBlock = unsigned char __attribute__((vector_size(16)));
inline constexpr std::size_t line_block_size = sizeof(LineBlock);

// Of a block of eight bytes each all set or all clear, a bit for each set
// one, at its place in memory order: their top bits gathered by one product.
inline std::uint32_t gathered_bytes(std::uint64_t bytes) {
  std::uint64_t tops = bytes & 0x8080808080808080U;
  if constexpr (std::endian::native != std::endian::little) tops = __builtin_bswap64(tops);
  return static_cast<std::uint32_t>((tops * 0x0002040810204081U) >> 56);
}

// The bytes of the block at `at` that may not be ordinary, each all set,
// in two halves of eight in memory order. The controls up to LF and the
// bytes above ASCII in one comparison: as signed bytes, the latter are below 0.
[[gnu::always_inline]] inline std::array<std::uint64_t, 2> line_stop_bytes_in(const char* at) {
  LineBlock block;
  std::memcpy(&block, at, line_block_size);
  using SignedBlock = signed char __attribute__((vector_size(16)));
  const auto above_controls = reinterpret_cast<SignedBlock>(block) > '\n';
  const auto others = (block == '"') | (block == ',') | (block == ';');
  // A stop where the two agree: a control is neither, another is both.
  const auto hits = above_controls == others;
  std::array<std::uint64_t, 2> halves{};
  std::memcpy(halves.data(), &hits, sizeof halves);
  return halves;
}

// The same of the `count` bytes at `at`, fewer than a block: copied into
// one with ordinary bytes after them, so that no byte past them is read.
inline std::array<std::uint64_t, 2> line_stop_bytes_in_tail(const char* at, std::size_t count) {
  std::array<char, line_block_size> tail;
  tail.fill('a');
  std::memcpy(tail.data(), at, count);
  return line_stop_bytes_in(tail.data());
}

// The place in memory order of the first of the bytes set in `bytes`, eight of a block.
inline std::size_t first_byte_place(std::uint64_t bytes) {
  const int zeros = std::endian::native == std::endian::little ? std::countr_zero(bytes) : std::countl_zero(bytes);
  return static_cast<std::size_t>(zeros) / 8;
}

// `bytes` without the byte at `place`.
inline std::uint64_t without_byte(std::uint64_t bytes, std::size_t place) {
  const std::size_t shift = std::endian::native == std::endian::little ? 8 * place : 56 - 8 * place;
  return bytes & ~(std::uint64_t{0xFF} << shift);
}

// The bytes of the block at `at` that may not be ordinary: a bit for each, at its place.
[[gnu::always_inline]] inline std::uint32_t line_stops_in(const char* at) {
  const std::array<std::uint64_t, 2> halves = line_stop_bytes_in(at);
  return gathered_bytes(halves[0]) | (gathered_bytes(halves[1]) << 8);
}

// The same of the `count` bytes at `at`, fewer than a block.
inline std::uint32_t line_stops_in_tail(const char* at, std::size_t count) {
  const std::array<std::uint64_t, 2> halves = line_stop_bytes_in_tail(at, count);
  return gathered_bytes(halves[0]) | (gathered_bytes(halves[1]) << 8);
}

// The stops of the block at `at` of a scan that ends at `end`.
[[gnu::always_inline]] inline std::uint32_t line_stops_before(const char* at, const char* end) {
  const auto count = static_cast<std::size_t>(end - at);
  return count >= line_block_size ? line_stops_in(at) : line_stops_in_tail(at, count);
}

}  // namespace console
