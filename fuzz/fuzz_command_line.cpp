// SPDX-License-Identifier: MIT
// The option parser on any argument list: the data cut at each NUL byte into
// arguments, read against both programs' options tables. No crash, no
// sanitizer report; a run that is asked for is whole (a load has every
// entry unless a saved load gives the rest; every value is one the value's
// option takes, or an entry's ladder that can be walked, and the run is a
// ladder exactly where one is; the conversation has no entry; a batch no
// saved load), and a usage error is one line with every control character
// escaped.

#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "console/command_line/options.hpp"
#include "console/numbers/ladder.hpp"
#include "console/streams/input.hpp"
#include "fuzz/fuzzer_flags.hpp"
#include "game_weight/columns.hpp"
#include "powder_charge/columns.hpp"

namespace {

constexpr console::ProgramOptions programs[] = {
    game_weight::options,
    powder_charge::options,
};

void check(const console::ProgramOptions& program, const console::CommandLineReading& reading) {
  if (!reading.error.empty()) {
    for (const char c : reading.error) {
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) std::abort();
    }
    return;
  }
  const console::CommandLine& line = reading.line;
  bool any_ladder = false;
  for (std::size_t i = 0; i < program.value_count; ++i) {
    const std::string_view value = line.values[i];
    if (value.empty()) continue;
    if (console::longer_than_an_entry(value)) std::abort();
    const console::LadderReading ladder = console::read_ladder(value);
    if (i < program.entry_count && ladder.ladder.kind != console::LadderKind::single) {
      if (ladder.fault != console::LadderFault::none) std::abort();
      any_ladder = true;
    } else if (!console::refusal_of(program.rules[i], value).empty()) {
      std::abort();
    }
  }
  if (line.mode != console::Mode::help && line.mode != console::Mode::version && any_ladder != line.ladder) {
    std::abort();
  }
  if (line.mode == console::Mode::batch && !line.load_name.empty()) std::abort();
  for (std::size_t i = 0; i < program.entry_count; ++i) {
    const bool given = !line.values[i].empty();
    if (line.mode == console::Mode::one_load && line.load_name.empty() && !given) std::abort();
    if (line.mode == console::Mode::conversation && given) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzzing::add_flags_not_given(argc, argv, {fuzzing::quiet_program});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> arguments;
  for (std::size_t at = 0; at < bytes.size() && arguments.size() < 32;) {
    const std::size_t end = bytes.find('\0', at);
    arguments.push_back(bytes.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
    if (end == std::string_view::npos) break;
    at = end + 1;
  }
  for (const console::ProgramOptions& program : programs)
    check(program, console::read_command_line(arguments, program));
  return 0;
}
