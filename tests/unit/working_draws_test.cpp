// SPDX-License-Identifier: MIT
// The working precision on seeded draws that stress rounding: checked against
// results recorded on x86 (hashes of every outcome's bits), so that a
// platform without the x87 unit checks the same bits; and, where the unit is
// there, against the unit itself draw by draw, which also keeps the
// recorded hashes from going stale.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <string>

#include "console/numbers/arithmetic.hpp"
#include "support/formula_steps.hpp"
#include "support/working_draws.hpp"
#include "support/x87_reference.hpp"

namespace {

using namespace test_support;

// FNV-1a over the fields of each outcome.
struct Hash {
  std::uint64_t value = 0xCBF29CE484222325ULL;
  void add(std::uint64_t word) {
    for (int i = 0; i < 8; ++i) {
      value = (value ^ ((word >> (8 * i)) & 0xFF)) * 0x100000001B3ULL;
    }
  }
  void add(const ExtendedBits& bits) {
    add(bits.significand);
    add(bits.sign_and_exponent);
    add(bits.fault ? static_cast<std::uint64_t>(*bits.fault) + 1 : 0);
  }
};

// One kind of draw, computed by software and (where there is one) by the x87 unit.
struct DrawKind {
  std::string name;
  std::uint64_t seed;
  std::uint64_t draws;
  std::uint64_t recorded;  // the hash of the outcomes, as the x87 unit gave them
  std::function<ExtendedBits(Random&)> software;
  std::function<ExtendedBits(Random&)> hardware;  // empty without the x87 unit
};

void PrintTo(const DrawKind& kind, std::ostream* out) { *out << kind.name; }

Hash hash_of_steps(const StepTrace& trace) {
  Hash hash;
  for (std::size_t i = 0; i < trace.count; ++i) hash.add(trace.steps[i]);
  return hash;
}

std::vector<DrawKind> draw_kinds() {
  std::vector<DrawKind> kinds{
      {"multiply",
       11,
       200'000,
       0x103d897515c99922ULL,
       [](Random& r) {
         const Encoding a = draw_operand(r), b = draw_operand(r);
         return bits_of(console::checked_multiply(working_of(a.significand, a.sign_and_exponent),
                                                  working_of(b.significand, b.sign_and_exponent)));
       },
       {}},
      {"divide",
       12,
       200'000,
       0x9147535ace624527ULL,
       [](Random& r) {
         const Encoding a = draw_operand(r), b = draw_operand(r);
         return bits_of(console::checked_divide(working_of(a.significand, a.sign_and_exponent),
                                                working_of(b.significand, b.sign_and_exponent)));
       },
       {}},
      {"store",
       13,
       200'000,
       0x6ef43c6ee652e94fULL,
       [](Random& r) {
         const Encoding a = draw_store(r);
         return bits_of(console::checked_store_single(working_of(a.significand, a.sign_and_exponent)));
       },
       {}},
      {"formulas",
       14,
       50'000,
       0xdefa7c62158f8020ULL,
       [](Random& r) {
         const Hash hash = hash_of_steps(all_formula_steps<SoftwareArithmetic>(draw_entries(r)));
         return ExtendedBits{hash.value, 0, std::nullopt};
       },
       {}},
  };
#if HAVE_X87_REFERENCE
  kinds[0].hardware = [](Random& r) {
    const Encoding a = draw_operand(r), b = draw_operand(r);
    return bits_of(
        x87_multiply(x87_of(a.significand, a.sign_and_exponent), x87_of(b.significand, b.sign_and_exponent)));
  };
  kinds[1].hardware = [](Random& r) {
    const Encoding a = draw_operand(r), b = draw_operand(r);
    return bits_of(x87_divide(x87_of(a.significand, a.sign_and_exponent), x87_of(b.significand, b.sign_and_exponent)));
  };
  kinds[2].hardware = [](Random& r) {
    const Encoding a = draw_store(r);
    return bits_of(x87_store_single(x87_of(a.significand, a.sign_and_exponent)));
  };
  kinds[3].hardware = [](Random& r) {
    const Hash hash = hash_of_steps(all_formula_steps<X87Arithmetic>(draw_entries(r)));
    return ExtendedBits{hash.value, 0, std::nullopt};
  };
#endif
  return kinds;
}

class SeededDraws : public testing::TestWithParam<DrawKind> {};

TEST_P(SeededDraws, GiveTheRecordedBits) {
  const DrawKind& kind = GetParam();
  Random random{kind.seed};
  Hash hash;
  for (std::uint64_t i = 0; i < kind.draws; ++i) hash.add(kind.software(random));
  EXPECT_EQ(hash.value, kind.recorded) << std::hex << "0x" << hash.value;
}

TEST_P(SeededDraws, MatchTheX87UnitDrawByDraw) {
  const DrawKind& kind = GetParam();
  if (!kind.hardware) GTEST_SKIP() << "no x87 unit here";
  Random software_random{kind.seed}, hardware_random{kind.seed};
  Hash hash;
  for (std::uint64_t i = 0; i < kind.draws; ++i) {
    const ExtendedBits software = kind.software(software_random);
    const ExtendedBits hardware = kind.hardware(hardware_random);
    ASSERT_EQ(software, hardware) << "draw " << i << std::hex << ": software " << software.significand << ":"
                                  << software.sign_and_exponent << ", x87 " << hardware.significand << ":"
                                  << hardware.sign_and_exponent;
    hash.add(hardware);
  }
  EXPECT_EQ(hash.value, kind.recorded) << "the recorded hash is stale: 0x" << std::hex << hash.value;
}

INSTANTIATE_TEST_SUITE_P(Kinds, SeededDraws, testing::ValuesIn(draw_kinds()),
                         [](const testing::TestParamInfo<DrawKind>& kind) { return kind.param.name; });

}  // namespace
