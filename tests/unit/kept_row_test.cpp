// SPDX-License-Identifier: MIT
// The row a run of loads keeps from load to load: after each load it holds
// row_of's row of that load, bit for bit, whatever the loads before it
// were, those that faulted among them.

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>

#include "console/numbers/arithmetic.hpp"
#include "game_weight/columns.hpp"
#include "powder_charge/columns.hpp"

namespace {

// Loads in a row: ordinary, small and large, subnormal, and some that fault
// (no charge, an overflow), each followed by others.
constexpr std::array<std::array<float, 3>, 9> loads{{{150.0F, 3000.0F, 45.0F},
                                                     {1.0F, 25.0F, 0.0F},
                                                     {9.72F, 800.0F, 2.9F},
                                                     {0.5F, 0.1F, 1e-3F},
                                                     {3e38F, 3e38F, 1e-30F},
                                                     {1e5F, 1e4F, 1e6F},
                                                     {1e-40F, 2.5F, 1e-39F},
                                                     {55.0F, 3240.5F, 24.3F},
                                                     {0.0F, 0.0F, 0.0F}}};

// The first `size` cells of `kept` and `made`, bit for bit.
template <typename Row>
void expect_same_cells(const Row& kept, const Row& made, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    EXPECT_EQ(std::bit_cast<std::uint32_t>(kept[i]), std::bit_cast<std::uint32_t>(made[i])) << "cell " << i;
  }
}

// The fault `step` raises, if any.
template <typename Step>
std::optional<console::FaultKind> fault_of(const Step& step) {
  try {
    step();
  } catch (const console::ArithmeticFault& fault) {
    return fault.kind;
  }
  return std::nullopt;
}

powder_charge::PowderEntries powder_load(const std::array<float, 3>& load) {
  return {.powder_weight = load[0], .powder_cost = load[1], .charge_weight = load[2]};
}

TEST(KeptRow, APlainPowderLoadWritesRowOfsRow) {
  for (const console::Units units : {console::Units::imperial, console::Units::metric}) {
    powder_charge::Row kept = powder_charge::plain_row();
    std::size_t faults = 0;
    for (const auto& each : loads) {
      const powder_charge::PowderEntries load = powder_load(each);
      powder_charge::Row made{};
      const auto fault = fault_of([&] { made = powder_charge::row_of(load, units, nullptr, {}); });
      EXPECT_EQ(fault_of([&] { powder_charge::write_plain_row(kept, load, units); }), fault);
      if (fault) {
        ++faults;
        continue;
      }
      expect_same_cells(kept, made, made.size());
    }
    EXPECT_GT(faults, 0U);
  }
}

TEST(KeptRow, APowderLoadWithCostsCountsAndLoadingWritesRowOfsRow) {
  const powder_charge::RoundCosts costs{.bullet = 0.27F, .primer = 0.06F, .case_cost = 0.77F, .reloads = 7};
  constexpr std::array<std::uint32_t, 3> some_counts{1, 50, 1000};
  // None, rounds, a component on hand, and both.
  std::array<powder_charge::Loading, 4> loadings{};
  loadings[1].rounds = 100;
  loadings[2].shelf.on_hand[1].count = 20;
  loadings[3] = loadings[2];
  loadings[3].rounds = 7;
  using Costs = const powder_charge::RoundCosts*;
  using Counts = std::span<const std::uint32_t>;
  for (const console::Units units : {console::Units::imperial, console::Units::metric}) {
    for (const Costs round_costs : {Costs{nullptr}, &costs}) {
      for (const Counts counts : {Counts(), Counts(some_counts)}) {
        for (const powder_charge::Loading& loading : loadings) {
          // Begun from cells no load leaves there.
          powder_charge::Row kept;
          kept.fill(std::numeric_limits<float>::quiet_NaN());
          for (const auto& each : loads) {
            const powder_charge::PowderEntries load = powder_load(each);
            powder_charge::Row made{};
            const auto fault =
                fault_of([&] { made = powder_charge::row_of(load, units, round_costs, counts, loading); });
            EXPECT_EQ(fault_of([&] { powder_charge::write_row(kept, load, units, round_costs, counts, loading); }),
                      fault);
            if (!fault) expect_same_cells(kept, made, powder_charge::columns.size() + counts.size());
          }
        }
      }
    }
  }
}

TEST(KeptRow, AGameWeightLoadWritesRowOfsRow) {
  for (const console::Units units : {console::Units::imperial, console::Units::metric}) {
    game_weight::Row kept{};
    std::size_t faults = 0;
    for (const auto& each : loads) {
      const game_weight::GameWeightEntries load{.weight = each[0], .velocity = each[1]};
      game_weight::Row made{};
      const auto fault = fault_of([&] { made = game_weight::row_of(load, units); });
      EXPECT_EQ(fault_of([&] { game_weight::write_row(kept, load, units); }), fault);
      if (fault) {
        ++faults;
        continue;
      }
      expect_same_cells(kept, made, made.size());
    }
    EXPECT_GT(faults, 0U);
  }
}

}  // namespace
