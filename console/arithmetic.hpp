// Working-precision arithmetic for the formulas, with the fault stop.
//
// Every formula computes in `working` (a 64-bit significand, rounded to
// nearest with ties to even after each operation) and rounds once to single
// precision when a result is stored. The operations below check their
// operands and results explicitly instead of relying on floating-point
// exception flags, which an optimiser is free to move or drop; on a fault
// they call `arithmetic_fault`, which does not return.
#pragma once

#include <limits>
#include <string_view>

namespace console {

using working = long double;

static_assert(std::numeric_limits<working>::is_iec559 &&
                  std::numeric_limits<working>::digits == 64 &&
                  std::numeric_limits<working>::max_exponent == 16384,
              "the formulas need a working precision with a 64-bit significand "
              "and a 15-bit exponent (x87 extended long double); this compiler's "
              "long double is another format");
static_assert(std::numeric_limits<float>::is_iec559 && std::numeric_limits<float>::digits == 24,
              "entries and results are IEEE 754 single precision");
static_assert(std::numeric_limits<double>::is_iec559 && std::numeric_limits<double>::digits == 53,
              "double constants must be IEEE 754 double precision");

enum class FaultKind { domain, divide_by_zero, overflow };

// The name the fault message carries: "Domain", "Divide by 0" or "Overflow".
std::string_view fault_name(FaultKind kind);

// The fault stop: flushes standard output, writes the two fault lines to
// standard error and ends the process with exit status 3.
[[noreturn]] void arithmetic_fault(FaultKind kind);

// a × b in working precision.
working multiply(working a, working b);

// a ÷ b in working precision: 0 ÷ 0 is "Domain", anything else ÷ 0 "Divide by 0".
working divide(working a, working b);

// Rounds a working value to single precision; beyond its range is "Overflow",
// below it rounds silently to a subnormal or zero.
float store_single(working value);

}  // namespace console
