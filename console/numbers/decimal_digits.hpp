// SPDX-License-Identifier: MIT
// The one writer of a number's decimal digits, for every text of a number
// the programs write: fixed and shortest formatting, ladders' values, counts.
#pragma once

#include "console/numbers/working.hpp"

namespace console {

// value ÷ 10^decimals in decimal, written backwards from `end`, the start
// returned: the last `decimals` digits (zeros where value has fewer) after a
// point, then the whole part, one digit at least; no point where `decimals`
// is 0. Written in 64 bits, where the compiler multiplies rather than
// divides, once the value fits, as every value below 2^64 does.
char* write_digits_backwards(char* end, uint128 value, int decimals = 0);

}  // namespace console
