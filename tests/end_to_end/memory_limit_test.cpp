// SPDX-License-Identifier: MIT
// Both programs with their address space capped (setrlimit RLIMIT_AS, as
// `ulimit -v` does), at every limit in steps of a page from where the
// system cannot even load them to beyond where they run normally, through
// pipes and at a pseudo-terminal. Each run must end in one of three ways:
// - normally: exit status 0 and the whole output of a run without a limit;
// - out of memory: exit status 1, "<program>: out of memory" and nothing
//   else on standard error, and standard output a beginning of the whole;
// - not loaded, only below the lowest limit at which the program started:
//   nothing on standard output, and exit status 127 (the dynamic loader's
//   "error while loading shared libraries" or "cannot allocate TLS data
//   structures", or execve() itself refused) or SIGSEGV or SIGKILL from the
//   kernel, which could not map the program after execve() had gone too
//   far to fail. The programs themselves never end with 127 or a signal
//   here.
// At the terminal its settings must be as they were, however the run ended,
// also where memory runs out in keystroke mode (without glibc's heap pad).

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "support/run_program.hpp"
#include "support/terminal_session.hpp"

namespace {

enum class Outcome { normal, out_of_memory, not_loaded, unexpected };

constexpr long page_kib = 4;
// Coarse steps find where the program starts; the fine scan begins one
// coarse step below that.
constexpr long coarse_step_kib = 256;
// Normal runs above the first, checked too: an allocation made only later
// in a run could still fail there.
constexpr long margin_kib = 256;
// A program that has not run normally by this limit fails the test.
constexpr long highest_kib = 1L << 20;

struct Program {
  const char* name;
  const char* path;
  const char* script;  // one pass through a pipe
  const char* keys;    // the same pass typed at the terminal, all at once
  const char* result;  // a value of that pass's result block
  const char* load;    // the same entries as a batch line
};

const Program programs[] = {
    {"game_weight", GAME_WEIGHT_PATH, "150 3000\nn\n", "x150 3000\rn", "2999.13", "150 3000\n"},
    {"powder_charge", POWDER_CHARGE_PATH, "1 25 45\nn\n", "x1 25 45\rn", "0.161", "1 25 45\n"},
};

void PrintTo(const Program& program, std::ostream* out) { *out << program.name; }

// Whether `text` is `first` and `second` interleaved, each in its order:
// the terminal echoes keys typed while the program's last write is being
// put out, and the two can mix within the write.
bool interleaves(std::string_view text, std::string_view first, std::string_view second) {
  if (text.size() != first.size() + second.size()) return false;
  // can[j]: text[0, i + j) is first[0, i) and second[0, j) interleaved.
  std::vector<bool> can(second.size() + 1, false);
  for (std::size_t i = 0; i <= first.size(); ++i) {
    for (std::size_t j = 0; j <= second.size(); ++j) {
      if (i == 0 && j == 0) {
        can[0] = true;
        continue;
      }
      const char at = text[i + j - 1];
      const bool from_first = i > 0 && can[j] && first[i - 1] == at;
      const bool from_second = j > 0 && can[j - 1] && second[j - 1] == at;
      can[j] = from_first || from_second;
    }
  }
  return can[second.size()];
}

bool is_load_failure(int exit_code, int signal_number) {
  return exit_code == 127 || signal_number == SIGSEGV || signal_number == SIGKILL;
}

// Runs `run_at` at each limit as above and checks the order of the outcomes.
void scan_limits(const std::function<Outcome(long)>& run_at) {
  long limit = coarse_step_kib;
  while (limit < highest_kib && run_at(limit) == Outcome::not_loaded) limit += coarse_step_kib;
  ASSERT_GT(limit, coarse_step_kib) << "the program loads even at " << coarse_step_kib << " KiB";
  long lowest_start = 0;
  long first_normal = 0;
  long highest_not_loaded = 0;
  int out_of_memory_limits = 0;
  for (limit -= coarse_step_kib; limit < highest_kib && (first_normal == 0 || limit <= first_normal + margin_kib);
       limit += page_kib) {
    const Outcome outcome = run_at(limit);
    EXPECT_NE(outcome, Outcome::unexpected) << "at " << limit << " KiB";
    if (outcome == Outcome::not_loaded) {
      EXPECT_EQ(lowest_start, 0) << "not loaded at " << limit << " KiB, above a start at " << lowest_start << " KiB";
      highest_not_loaded = limit;
      continue;
    }
    if (lowest_start == 0) lowest_start = limit;
    if (outcome == Outcome::out_of_memory) ++out_of_memory_limits;
    if (outcome == Outcome::normal && first_normal == 0) first_normal = limit;
  }
  ASSERT_NE(first_normal, 0) << "never ran normally below " << highest_kib << " KiB";
  std::cout << "not loaded up to " << highest_not_loaded << " KiB; out of memory at " << out_of_memory_limits
            << " limits from " << lowest_start << " KiB; normal from " << first_normal << " KiB\n";
}

class MemoryLimit : public testing::TestWithParam<Program> {};

TEST_P(MemoryLimit, ThroughPipes) {
  const Program& program = GetParam();
  const test_support::ProgramRun whole = test_support::run_program(program.path, program.script);
  ASSERT_EQ(whole.exit_code, 0);
  ASSERT_EQ(whole.err, "");
  const std::string out_of_memory = std::string(program.name) + ": out of memory\n";
  scan_limits([&](long limit_kib) {
    test_support::RunOptions options;
    options.address_space_limit_kib = limit_kib;
    const test_support::ProgramRun run = test_support::run_program(program.path, program.script, options);
    if (run.exit_code == 0 && run.out == whole.out && run.err.empty()) return Outcome::normal;
    if (run.exit_code == 1 && run.err == out_of_memory && whole.out.starts_with(run.out)) {
      return Outcome::out_of_memory;
    }
    if (is_load_failure(run.exit_code, run.signal_number) && run.out.empty()) return Outcome::not_loaded;
    ADD_FAILURE() << "at " << limit_kib << " KiB: exit status " << run.exit_code << ", signal " << run.signal_number
                  << ", standard error: " << run.err;
    return Outcome::unexpected;
  });
}

// Every allocation that the free memory cannot give is mapped on its own
// (a page at the least), so that one made late in a run, for the message of
// a refused line after rows are in the output's block, fails at some limit.
constexpr const char* each_allocation_mapped = "glibc.malloc.mmap_threshold=0";

// A batch whose third line is refused: where memory runs out for its
// message, the rows before it are written, whole, before the run ends.
TEST_P(MemoryLimit, ABatchWritesItsRowsWhereMemoryRunsOut) {
  const Program& program = GetParam();
  const std::string command = std::string(program.path) + " --batch --format=csv";
  const std::string batch = std::string(program.load) + program.load + "x\n" + program.load;
  const test_support::ProgramRun whole = test_support::run_program(command, batch);
  ASSERT_EQ(whole.exit_code, 1);
  ASSERT_NE(whole.err.find("line 3: "), std::string::npos) << whole.err;
  const std::string out_of_memory = std::string(program.name) + ": out of memory\n";
  int with_rows = 0;
  scan_limits([&](long limit_kib) {
    test_support::RunOptions options;
    options.address_space_limit_kib = limit_kib;
    ::setenv("GLIBC_TUNABLES", each_allocation_mapped, 1);
    const test_support::ProgramRun run = test_support::run_program(command, batch, options);
    ::unsetenv("GLIBC_TUNABLES");
    if (run.exit_code == 1 && run.out == whole.out && run.err == whole.err) return Outcome::normal;
    if (run.exit_code == 1 && run.err == out_of_memory && whole.out.starts_with(run.out) &&
        (run.out.empty() || run.out.ends_with("\n"))) {
      if (std::count(run.out.begin(), run.out.end(), '\n') > 1) ++with_rows;
      return Outcome::out_of_memory;
    }
    if (is_load_failure(run.exit_code, run.signal_number) && run.out.empty()) return Outcome::not_loaded;
    ADD_FAILURE() << "at " << limit_kib << " KiB: exit status " << run.exit_code << ", signal " << run.signal_number
                  << ", standard output: " << run.out << ", standard error: " << run.err;
    return Outcome::unexpected;
  });
  EXPECT_GT(with_rows, 0) << "memory never ran out after rows were written";
}

// glibc's malloc grows the heap by 128 KiB more than an allocation needs, so
// the few small allocations made at the terminal, in keystroke mode, fit
// what the large blocks at the start left over. With no such pad (the
// tunable below, for the program started) they fail too at some limit.
constexpr const char* heap_without_pad = "glibc.malloc.top_pad=0";

void scan_at_terminal(const Program& program, const char* tunables) {
  const std::string out_of_memory = std::string(program.name) + ": out of memory\r\n";
  const std::string closing = "Written for hand loaders\r\n";
  std::string echo_after_end;
  for (const char key : std::string_view(program.keys)) {
    echo_after_end += key == '\r' ? std::string("\r\n") : std::string(1, key);
  }
  int after_introduction = 0;
  scan_limits([&](long limit_kib) {
    test_support::TerminalOptions options;
    options.address_space_limit_kib = limit_kib;
    if (tunables != nullptr) ::setenv("GLIBC_TUNABLES", tunables, 1);
    test_support::TerminalSession session = test_support::start_on_terminal(program.path, options);
    ::unsetenv("GLIBC_TUNABLES");
    test_support::type_keys(session, program.keys);
    const int status = test_support::wait_for_exit(session);
    const bool restored =
        test_support::same_settings(session.settings_at_start, test_support::terminal_settings(session));
    const std::string screen = session.screen_bytes;
    test_support::close_session(session);
    EXPECT_TRUE(restored) << "the terminal's settings changed at " << limit_kib << " KiB";
    // And bracketed paste, which the settings do not show, off again.
    const std::size_t paste_on = screen.rfind("\x1b[?2004h");
    EXPECT_TRUE(paste_on == std::string::npos || screen.find("\x1b[?2004l", paste_on) != std::string::npos)
        << "bracketed paste left on at " << limit_kib << " KiB";
    const int exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    const int signal_number = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    if (exit_code == 0 && screen.ends_with(closing) && screen.find(program.result) != std::string::npos) {
      return Outcome::normal;
    }
    // Keys that reach the terminal after the program has ended are echoed
    // by the terminal itself, behind the message.
    const std::size_t message_at = screen.rfind(program.name + std::string(": out of"));
    const bool message_last = screen.ends_with(out_of_memory) ||
                              (message_at != std::string::npos &&
                               interleaves(std::string_view(screen).substr(message_at), out_of_memory, echo_after_end));
    if (exit_code == 1 && message_last) {
      if (screen.find("continue...") != std::string::npos) ++after_introduction;
      return Outcome::out_of_memory;
    }
    // What the loader says, if anything, is all there is on the screen.
    if (is_load_failure(exit_code, signal_number) && screen.find(program.result) == std::string::npos &&
        screen.find("\x1b[") == std::string::npos) {
      return Outcome::not_loaded;
    }
    ADD_FAILURE() << "at " << limit_kib << " KiB: exit status " << exit_code << ", signal " << signal_number
                  << ", screen: " << testing::PrintToString(screen);
    return Outcome::unexpected;
  });
  std::cout << "out of memory after the introduction at " << after_introduction << " limits\n";
}

TEST_P(MemoryLimit, AtTerminal) { scan_at_terminal(GetParam(), nullptr); }

TEST_P(MemoryLimit, AtTerminalWithoutHeapPad) { scan_at_terminal(GetParam(), heap_without_pad); }

INSTANTIATE_TEST_SUITE_P(BothPrograms, MemoryLimit, testing::ValuesIn(programs),
                         [](const testing::TestParamInfo<Program>& param) { return std::string(param.param.name); });

}  // namespace
