// SPDX-License-Identifier: MIT
#include "console/command_line/shelf_line.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "console/command_line/round_totals.hpp"
#include "console/command_line/row_text.hpp"

namespace console {

// The line is made from the row alone: the rounds are read from their column, and whatever ties
// with them is named.
[[gnu::cold]] void write_shelf_line(Output& output, const Table& table, std::span<const float> row) {
  if (table.shelf == nullptr) return;
  const Shelf& shelf = *table.shelf;
  const float rounds = row[shelf.rounds_column];
  // What runs out at those rounds: the powder first, then each component.
  std::array<std::string_view, 4> first{};
  std::size_t count = 0;
  // The powder may load part of a bullet or come out below zero, so it is floored and held at 0
  // before the compare: 50.8 gives 50 and ties with 50 cases.
  if (std::max(std::floor(row[shelf.powder_column]), 0.0F) == rounds) first[count++] = "powder";
  for (const OnHand& component : shelf.on_hand) {
    if (component.count && static_cast<float>(*component.count) == rounds) first[count++] = component.name;
  }
  RowText line;
  line.add("You can load ");
  FixedText digits;
  add_grouped(line, write_fixed(rounds, 0, digits), false);
  line.add(rounds == 1.0F ? " round; the " : " rounds; the ");
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) line.add(i + 1 == count ? " and the " : ", the ");
    line.add(first[i]);
  }
  // The powder alone takes "runs"; a single component, named in the plural as "cases" is, still
  // takes "run".
  line.add(count == 1 && first[0] == "powder" ? " runs out first.\n" : " run out first.\n");
  write_output(output, line.text());
}

}  // namespace console
