// SPDX-License-Identifier: MIT
// Working-precision arithmetic for the formulas, with its faults.
//
// Every formula computes in `working` (working.hpp: a 64-bit significand,
// rounded to nearest with ties to even after each operation) and rounds once
// to single precision when a result is stored. The operations check their
// operands and results explicitly; on a fault `multiply`, `divide`, `add`
// and `store_single` call `arithmetic_fault`, which does not return: it unwinds
// to the program's `main`, whose fault stop (console.hpp) flushes what was
// written and ends the run, so that nothing after the faulty step is
// computed or written. The `checked_` forms return the fault instead, for
// the tests and the verification against the hardware.
#pragma once

#include <optional>
#include <string_view>

#include "console/numbers/working.hpp"

namespace console {

enum class FaultKind { domain, divide_by_zero, overflow };

// The name the fault message carries: "Domain", "Divide by 0" or "Overflow".
std::string_view fault_name(FaultKind kind);

// A fault on its way to the fault stop.
struct ArithmeticFault {
  FaultKind kind;
};

// Raises the fault: throws ArithmeticFault.
[[noreturn]] void arithmetic_fault(FaultKind kind);

struct WorkingOutcome {
  working value;
  std::optional<FaultKind> fault;
};

struct SingleOutcome {
  float value;
  std::optional<FaultKind> fault;
};

// a × b: an operand that is not finite is "Domain", a result beyond the
// working range "Overflow".
WorkingOutcome checked_multiply(const working& a, const working& b);

// a ÷ b: as for a × b, and 0 ÷ 0 is "Domain", anything else ÷ 0 "Divide by 0".
WorkingOutcome checked_divide(const working& a, const working& b);

// a + b: an operand that is not finite is "Domain", a result beyond the
// working range "Overflow"; x + (-x) is +0.
WorkingOutcome checked_add(const working& a, const working& b);

// The value rounded to single precision: beyond its range is "Overflow";
// below it rounds silently to a subnormal or zero.
SingleOutcome checked_store_single(const working& value);

// The same, taking the fault stop on a fault.
working multiply(const working& a, const working& b);
working divide(const working& a, const working& b);
working add(const working& a, const working& b);
float store_single(const working& value);

}  // namespace console
