// SPDX-License-Identifier: MIT
// The terminate handler: a terminate with no exception in flight (the
// runtime could not allocate one to throw) is the out-of-memory stop, and an
// exception that nothing caught is an internal error; neither crashes.

#include <gtest/gtest.h>

#include <csignal>
#include <exception>
#include <new>
#include <stdexcept>

#include "console/streams/out_of_memory.hpp"

namespace {

TEST(Terminate, WithNoExceptionInFlightIsTheOutOfMemoryStop) {
  EXPECT_EXIT(
      {
        console::stop_on_out_of_memory("calculator");
        std::terminate();
      },
      testing::ExitedWithCode(1), "^calculator: out of memory\n$");
}

TEST(Terminate, OfBadAllocIsTheOutOfMemoryStop) {
  EXPECT_EXIT(
      {
        console::stop_on_out_of_memory("calculator");
        try {
          throw std::bad_alloc();
        } catch (...) {
          std::terminate();
        }
      },
      testing::ExitedWithCode(1), "^calculator: out of memory\n$");
}

#if !defined(_WIN32)
TEST(Terminate, OfAnotherExceptionIsAnInternalError) {
  EXPECT_EXIT(
      {
        console::stop_on_out_of_memory("calculator");
        try {
          throw std::runtime_error("lost");
        } catch (...) {
          std::terminate();
        }
      },
      // Under qemu-user (the aarch64 tests) qemu writes a line of its own after the abort.
      testing::KilledBySignal(SIGABRT),
      "^calculator: internal error: an exception was not caught\n(qemu: uncaught target signal [^\n]*\n)?$");
}
#endif

}  // namespace
