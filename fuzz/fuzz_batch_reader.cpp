// SPDX-License-Identifier: MIT
// The batch reader on any bytes: a file made of the data is read as a
// batch's standard input, a line at a time, and each line split into a
// load's entries as a batch does it (blank lines, comments and a first line
// of letters skipped), for two to four entries as the first byte says. No
// crash, no sanitizer report; lines are numbered one after another, a line
// is never longer than the longest entry nor holds a line end, and a load
// has as many entries as it asks for, none of them empty or holding a
// blank or a comma. (The csv dialect of files, with quoting and another
// delimiter, gets its cases here as the reader takes them.)

#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include "console/command_line/batch_reader.hpp"
#include "console/numbers/number_entry.hpp"

namespace {

// Longer inputs than libFuzzer's default, so that a line can be longer than
// the longest entry.
std::string longer_inputs = "-max_len=" + std::to_string(console::longest_entry + 4096);

constexpr std::array<console::Option, console::most_load_entries> entry_options{{
    {.name = "weight", .kind = console::OptionKind::entry},
    {.name = "velocity", .kind = console::OptionKind::entry},
    {.name = "charge", .kind = console::OptionKind::entry},
    {.name = "price", .kind = console::OptionKind::entry},
}};

// One file for every run, emptied and written again: the data as a file.
int file_of(const std::uint8_t* data, std::size_t size) {
  static std::FILE* file = std::tmpfile();
  if (file == nullptr) std::abort();
  const int fd = ::fileno(file);
  if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) std::abort();
  if (::lseek(fd, 0, SEEK_SET) != 0) std::abort();
  return fd;
}

void check_load(const console::LoadLine& load, std::size_t wanted) {
  if (load.status == console::LoadLineStatus::refused && load.refusal.empty()) std::abort();
  if (load.status != console::LoadLineStatus::load) return;
  for (std::size_t i = 0; i < console::most_load_entries; ++i) {
    const std::string_view entry = load.entries[i];
    if ((i < wanted) == entry.empty()) std::abort();
    if (entry.find_first_of(" \t,\n") != std::string_view::npos) std::abort();
    static_cast<void>(console::parse_number(entry));
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  for (int i = 1; i < *argc; ++i) {
    if (std::string_view((*argv)[i]).starts_with("-max_len=")) return 0;
  }
  // The flags are read after this returns: one more is added unless given.
  static char** with_max_len = new char*[static_cast<std::size_t>(*argc) + 2];
  for (int i = 0; i < *argc; ++i) with_max_len[i] = (*argv)[i];
  with_max_len[*argc] = longer_inputs.data();
  with_max_len[*argc + 1] = nullptr;
  ++*argc;
  *argv = with_max_len;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t wanted = 2 + data[0] % 3;
  const std::span<const console::Option> entries(entry_options.data(), wanted);
  const int fd = file_of(data + 1, size - 1);
  // One reader for every run, as a run of the program has one.
  static console::LineReader reader;
  std::unique_ptr<char[]> block = std::move(reader.input.bytes);
  reader = console::LineReader{};
  reader.input.bytes = block ? std::move(block) : std::unique_ptr<char[]>(new char[console::input_block_size]);
  bool seen_load = false;
  for (long expected_number = 1;; ++expected_number) {
    const console::Line line = console::next_line(reader, fd);
    if (line.status == console::BatchLineStatus::end) break;
    if (reader.line_number != expected_number) std::abort();
    if (reader.input.end > console::input_block_size) std::abort();
    if (line.status == console::BatchLineStatus::too_long) {
      if (line.refusal.empty()) std::abort();
      seen_load = true;
      continue;
    }
    if (line.text.size() > console::longest_entry || line.text.find('\n') != std::string_view::npos) std::abort();
    const console::LoadLine load = console::split_load_line(line.text, !seen_load, entries);
    if (load.status == console::LoadLineStatus::header && seen_load) std::abort();
    if (load.status != console::LoadLineStatus::skipped) seen_load = true;
    check_load(load, wanted);
  }
  return 0;
}
