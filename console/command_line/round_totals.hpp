// SPDX-License-Identifier: MIT
// A ladder test's totals (--rounds): each row's rounds, powder and cost
// added up as the rows are written, in working precision, and written after
// the last row of text and of the aligned table:
//
//   Rounds: 25
//   Powder: 1,125 grains (0.161 pounds)
//   Cost: $ 20.54
//
// (grams and kilograms in metric; the cost with the costs alone). The
// numbers are grouped by thousands, the grains and grams with at most two
// decimals, the pounds and kilograms with three, the cost with two.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "console/command_line/row_text.hpp"
#include "console/command_line/table.hpp"
#include "console/numbers/working.hpp"
#include "console/streams/output.hpp"

namespace console {

struct RoundSums {
  std::uint64_t rounds = 0;
  working powder = 0.0F;
  working cost = 0.0F;
};

// The row's rounds, powder and cost added to `sums`, where the table has totals.
void add_to_totals(RoundSums& sums, const Table& table, std::span<const float> row);

// The totals' lines, where the table has totals.
void write_totals(Output& output, const Table& table, const RoundSums& sums);

// `number` (digits, a point and decimals, a sign) added with its whole part
// grouped by thousands ("1,125.5"), its decimals' trailing zeros dropped
// where `trimmed`.
void add_grouped(RowText& row, std::string_view number, bool trimmed);

}  // namespace console
