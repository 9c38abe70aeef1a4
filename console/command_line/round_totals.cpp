// SPDX-License-Identifier: MIT
#include "console/command_line/round_totals.hpp"

#include <algorithm>

#include "console/numbers/arithmetic.hpp"
#include "console/numbers/decimal_digits.hpp"
#include "console/numbers/number_format.hpp"
#include "console/numbers/unit_suffixes.hpp"

namespace console {
namespace {

// A total with `decimals`, grouped; where the sum is beyond single precision, the fault's name.
void add_total(RowText& row, const SingleOutcome& total, int decimals, bool trimmed) {
  if (total.fault) {
    row.add(fault_name(*total.fault));
    return;
  }
  FixedText text;
  add_grouped(row, write_fixed(total.value, decimals, text), trimmed);
}

}  // namespace

// The point's place is found before any trimming, and a number without a point is whole part to
// its end. `number` must not be empty, as its first character is read for the sign.
void add_grouped(RowText& row, std::string_view number, bool trimmed) {
  const std::size_t point = std::min(number.find('.'), number.size());
  // Without a point nothing is trimmed, or 100 would lose its zeros. The loop stops at the point
  // at the latest, which then goes too: 25.00 becomes 25.
  if (trimmed && point < number.size()) {
    while (number.back() == '0') number.remove_suffix(1);
    if (number.back() == '.') number.remove_suffix(1);
  }
  const std::size_t sign = number.front() == '-' ? 1 : 0;
  row.add(number.substr(0, sign));
  // A comma goes before a digit with a multiple of three places from it to the point: in 1125.5
  // the point is at 4, so one falls before place 1. The first digit is exempt, so -125 gets none
  // after its sign.
  for (std::size_t at = sign; at < point; ++at) {
    if (at > sign && (point - at) % 3 == 0) row.add(',');
    row.add(number[at]);
  }
  row.add(number.substr(std::min(point, number.size())));
}

[[gnu::noinline]] void add_to_totals(RoundSums& sums, const Table& table, std::span<const float> row) {
  if (table.totals == nullptr) return;
  // Summed as an integer, so the count stays exact past 2^24, where single precision starts to
  // skip whole numbers.
  sums.rounds += static_cast<std::uint64_t>(row[table.totals->rounds_column]);
  sums.powder = add(sums.powder, row[table.totals->powder_column]);
  if (table.with_costs) sums.cost = add(sums.cost, row[table.totals->cost_column]);
}

[[gnu::cold]] void write_totals(Output& output, const Table& table, const RoundSums& sums) {
  if (table.totals == nullptr) return;
  const bool metric = table.units == Units::metric;
  RowText lines;
  lines.add("Rounds: ");
  std::array<char, 24> digits{};
  char* const end = digits.data() + digits.size();
  const char* const begin = write_digits_backwards(end, sums.rounds);
  add_grouped(lines, std::string_view(begin, static_cast<std::size_t>(end - begin)), false);
  lines.add("\nPowder: ");
  SingleOutcome powder = checked_store_single(sums.powder);
  add_total(lines, powder, 2, true);
  lines.add(metric ? " grams (" : " grains (");
  // A faulted sum has no value to convert; the outcome keeps its fault, so its name stands for
  // both weights.
  if (!powder.fault) {
    powder.value = convert_unit(powder.value, metric ? Unit::gram : Unit::grain, metric ? Unit::kilogram : Unit::pound);
  }
  add_total(lines, powder, 3, false);
  lines.add(metric ? " kilograms)\n" : " pounds)\n");
  if (table.with_costs) {
    lines.add("Cost: $ ");
    add_total(lines, checked_store_single(sums.cost), 2, false);
    lines.add('\n');
  }
  write_output(output, lines.text());
  end_row(output);
}

}  // namespace console
