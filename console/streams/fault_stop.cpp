// SPDX-License-Identifier: MIT
#include "console/streams/fault_stop.hpp"

#include <cstdlib>

#include "console/text/joined.hpp"

namespace console {

// Words an arithmetic fault and ends the run on it.
std::string fault_message(FaultKind kind) { return joined({"Floating point error: ", fault_name(kind), "."}); }

void fault_stop(Output& output, FaultKind kind) {
  write_error(output, joined({fault_message(kind), "\nAbnormal program termination\n"}));
  // _Exit runs no destructors or atexit handlers, so write_error must already have flushed the
  // held output.
  std::_Exit(3);
}

}  // namespace console
