// SPDX-License-Identifier: MIT
// The terminate handler. Under libstdc++ it also takes the place of the
// runtime's default one, the verbose handler, which names the uncaught
// exception's type with the runtime's name demangler: defined here, neither
// is linked into the programs (some 40 KB).
#include <exception>
#include <new>

#include "console/streams/out_of_memory.hpp"

namespace console {

void terminate_run() {
  // Without an active exception, `throw;` would terminate again.
  if (!std::current_exception()) out_of_memory_stop();
  try {
    throw;
  } catch (const std::bad_alloc&) {
    out_of_memory_stop();
  } catch (...) {
    uncaught_exception_stop();
  }
}

}  // namespace console

#if defined(__GLIBCXX__)
void __gnu_cxx::__verbose_terminate_handler() { console::terminate_run(); }
#endif
