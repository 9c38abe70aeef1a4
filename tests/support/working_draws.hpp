// SPDX-License-Identifier: MIT
// Seeded draws of working values and entries that stress rounding, the same
// on every platform (a generator of its own, no library distributions), for
// comparing the software working precision with the x87 unit and with
// recorded results.
#pragma once

#include <bit>
#include <cstdint>

namespace test_support {

// splitmix64: small, fast and fully determined by its seed.
struct Random {
  std::uint64_t state;
};

inline std::uint64_t next(Random& random) {
  std::uint64_t z = (random.state += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

inline int below(Random& random, int bound) {
  return static_cast<int>(next(random) % static_cast<std::uint64_t>(bound));
}

// A working value's fields in the x87 layout (see x87_reference.hpp).
struct Encoding {
  std::uint64_t significand;
  std::uint16_t sign_and_exponent;
};

// A significand with its bit 63 set: random; short (a few random leading
// bits, then zeros, so that products and quotients hit exact ties);
// short with its last bit moved by one (near-ties); or next to a power of two.
inline std::uint64_t draw_significand(Random& random) {
  constexpr std::uint64_t top = std::uint64_t{1} << 63;
  switch (below(random, 4)) {
    case 0: return next(random) | top;
    case 1: {
      const int bits = 1 + below(random, 40);
      return (next(random) | top) & ~((std::uint64_t{1} << (64 - bits)) - 1);
    }
    case 2: {
      const int bits = 1 + below(random, 40);
      const std::uint64_t shortened = (next(random) | top) & ~((std::uint64_t{1} << (64 - bits)) - 1);
      return shortened == top || (next(random) & 1) != 0 ? shortened + 1 : shortened - 1;
    }
    default: {
      const auto offset = static_cast<std::uint64_t>(below(random, 16));
      return (next(random) & 1) != 0 ? top + offset : ~std::uint64_t{0} - offset;
    }
  }
}

// The value significand × 2^(exponent − 63) in the x87 layout: below the
// normal range it becomes a subnormal (or zero), above it the largest exponent.
inline Encoding encode(std::uint64_t significand, int exponent, bool negative) {
  int biased = exponent + 16383;
  if (biased <= 0) {
    const int shift = 1 - biased;
    significand = shift >= 64 ? 0 : significand >> shift;
    biased = 0;
  }
  if (biased > 0x7FFE) biased = 0x7FFE;
  return {significand, static_cast<std::uint16_t>((negative ? 0x8000 : 0) | biased)};
}

// An exponent: mostly across what the formulas reach from single-precision
// entries, sometimes at either edge of the working range.
inline int draw_exponent(Random& random) {
  switch (below(random, 8)) {
    case 0: return 16383 - below(random, 80);
    case 1: return -16382 + 70 - below(random, 140);
    default: return below(random, 2201) - 1100;
  }
}

// Each draw in its own statement: the order in which function arguments are
// evaluated differs between compilers and processors.
inline Encoding draw_operand(Random& random) {
  const std::uint64_t significand = draw_significand(random);
  const int exponent = draw_exponent(random);
  return encode(significand, exponent, (next(random) & 1) != 0);
}

// A value to store in single precision: across every subnormal position and
// the normal/subnormal boundary, at the overflow threshold, across the
// normal range, and now and then anywhere.
inline Encoding draw_store(Random& random) {
  int exponent = 0;
  switch (below(random, 8)) {
    case 0:
    case 1:
    case 2: exponent = -153 + below(random, 30); break;
    case 3:
    case 4: exponent = 125 + below(random, 4); break;
    case 5: exponent = draw_exponent(random); break;
    default: exponent = below(random, 301) - 150; break;
  }
  const std::uint64_t significand = draw_significand(random);
  return encode(significand, exponent, (next(random) & 1) != 0);
}

// A finite single-precision entry: mostly of a size a hand loader types,
// sometimes any finite float, now and then zero.
inline float draw_entry(Random& random) {
  const auto bits = static_cast<std::uint32_t>(next(random));
  switch (below(random, 8)) {
    case 0: return std::bit_cast<float>(bits & 0x80000000U);
    case 1:
    case 2: {
      const std::uint32_t field = bits & 0x7F800000U;
      return std::bit_cast<float>(field == 0x7F800000U ? bits & ~0x40000000U : bits);
    }
    default: {
      // Magnitudes from 2^-10 to 2^14, the sign as drawn.
      const auto field = static_cast<std::uint32_t>(117 + below(random, 24)) << 23;
      return std::bit_cast<float>((bits & 0x807FFFFFU) | field);
    }
  }
}

}  // namespace test_support
