// SPDX-License-Identifier: MIT
// Which arithmetic fault an operation raised, for the unit tests.
#pragma once

#include <optional>

#include "console/numbers/arithmetic.hpp"

namespace test_support {

// The fault `operation` raised, or nothing where it ran to its end.
template <class Operation>
std::optional<console::FaultKind> fault_of(Operation&& operation) {
  try {
    operation();
  } catch (const console::ArithmeticFault& fault) {
    return fault.kind;
  }
  return std::nullopt;
}

}  // namespace test_support
