// SPDX-License-Identifier: MIT
// The words of an arithmetic fault, written in one place for the
// conversation and for the loads of the command line.
#pragma once

#include <string>

#include "console/numbers/arithmetic.hpp"
#include "console/streams/output.hpp"

namespace console {

// "Floating point error: <name>.": the first of the fault stop's lines, and
// the reason given for a batch line whose load faults.
std::string fault_message(FaultKind kind);

// The fault stop: what was written to `output` flushed, then fault_message
// and "Abnormal program termination" on standard error, and exit status 3
// at once.
[[noreturn]] void fault_stop(Output& output, FaultKind kind);

}  // namespace console
