// SPDX-License-Identifier: MIT
// The command line, read into a plain record: the conversation (no
// argument), --help, --version, one load from its entries, or a batch of
// loads from standard input; and the usage errors, each a line that names
// what was not understood.
//
// The grammar, GNU-like, with no library:
// - `--name=value` and `--name value` for the options with a value; -h is
//   --help and -V is --version;
// - --help anywhere (before `--`) wins over the rest, then --version;
// - `--` ends the options: what follows is entries, so that -5 can be one;
// - anything else that starts with "-" is an unknown option, named with the
//   nearest known one where one is close (edit distance);
// - the other arguments are the entries not named (--weight=150), in the
//   prompts' order; no entry may be given twice.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/command_line/header_match.hpp"
#include "console/numbers/unit_suffixes.hpp"

namespace console {

enum class Mode { conversation, help, version, one_load, batch };
enum class Format { text, csv, json };
enum class Units { imperial, metric };

// A number the command line may carry, named by its option (without "--"),
// which is also the word the messages use for it ("the weight").
struct NumberOption {
  std::string_view name;
  bool whole_from_one = false;       // a whole number from 1 (--reloads), not an entry
  std::optional<Quantity> quantity;  // what it measures: the units it takes as a suffix
};

// What one program takes: its entries in the prompts' order, then the
// costs that apply to every load (powder_charge's).
struct ProgramOptions {
  std::string_view program_name;
  std::span<const NumberOption> entries;
  std::span<const NumberOption> costs;
};

inline constexpr std::size_t most_values = 8;

struct CommandLine {
  Mode mode = Mode::conversation;
  Format format = Format::text;
  Units units = Units::imperial;
  // The texts of the entries, then of the costs, in the order of
  // ProgramOptions; empty where not given. Entries are numbers of the
  // entries' grammar (an overflow is for the load to find: it is a fault).
  std::array<std::string_view, most_values> values{};
  bool any_cost = false;  // a cost was given
  // A batch: the files named, in turn (none: standard input; "-" is it too).
  std::vector<std::string_view> files;
  char delimiter = 0;               // --delimiter: ',', ';' or a tab; 0 where not given
  std::vector<ColumnName> renamed;  // --column=ENTRY=HEADER, the entry by its index in `values`
  std::string_view load_name;       // --load=NAME
  std::string_view loads_file;      // --loads-file=FILE
};

struct CommandLineReading {
  CommandLine line;
  std::string error;  // the usage error, without the program's name; empty where none
};

// The optimal string alignment distance of two names (insertions,
// deletions, substitutions and swaps of neighbours, one each), over their
// first 31 characters.
std::size_t edit_distance(std::string_view a, std::string_view b);

// Whether `text` is a whole number from 1 to 16,777,216 (every one exact in
// single precision), as --reloads is.
bool is_whole_from_one(std::string_view text);

// Why `text` cannot be the value `value`, as a message; empty where it can.
std::string refusal_of(const NumberOption& value, std::string_view text);

// The message for `text`, a number with a unit `unit` that `value` does not take.
std::string unknown_unit(const NumberOption& value, std::string_view unit, std::string_view text);

// The arguments after the program's name, read; the texts in the record
// point into `arguments`.
CommandLineReading read_command_line(std::span<const std::string_view> arguments, const ProgramOptions& program);

// What --help says of one program; the options and statuses common to both
// are added between.
struct Usage {
  std::string_view synopsis;       // the "Usage:" lines
  std::string_view summary;        // what it asks for and shows
  std::string_view value_options;  // the program's own options, as help lines
  std::string_view fault_causes;   // what stops a run with an arithmetic fault
  std::string_view examples;       // example command lines
};

std::string help_text(std::string_view program_name, const Usage& usage);
std::string version_text(std::string_view program_name);

// The command line of the process read: returns the record where the
// program is to run; --help and --version are answered on standard output
// and end the run (status 0, or 1 where the text could not be written); a
// usage error is one line on standard error and ends the run with status 2.
CommandLine read_arguments(int argc, char** argv, const ProgramOptions& program, const Usage& usage);

}  // namespace console
