// SPDX-License-Identifier: MIT
// The command line, read into a plain record: the conversation (no
// argument, or --units alone), --help, --version, one load from its entries
// or a saved load, or a batch of loads from files or standard input; and the
// usage errors, each a line that names what was not understood.
//
// The grammar, GNU-like, with no library:
// - `--name=value` and `--name value` for the options with a value; -h is
//   --help and -V is --version; an unambiguous prefix of a long option's
//   name is that option (--velo=3000), as getopt_long takes it, and an
//   ambiguous one a usage error naming every option it begins;
// - --help anywhere (before `--`) wins over the rest, then --version;
// - `--` ends the options: what follows is entries (none is negative: a
//   negative entry or cost is refused, in batches and saved loads too);
// - anything else that starts with "-" is an unknown option, named with the
//   nearest known one where one is close (edit distance);
// - the other arguments are the entries not named (--weight=150), in the
//   prompts' order, or with --batch the files to read; no entry may be
//   given twice. An entry may carry its unit (150gr, 914m/s);
// - an entry may be a ladder (ladder.hpp): START:STOP:STEP or A,B,C; the
//   run then answers every combination, and a ladder that cannot be walked
//   is a usage error that quotes it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/command_line/header_match.hpp"
#include "console/command_line/kept_text.hpp"
#include "console/command_line/table.hpp"
#include "console/command_line/value_rules.hpp"

namespace console {

enum class Mode { conversation, help, version, one_load, batch, list_loads };

// The most counts of a counts option (--per); the most entries and costs
// (most_values) and entries of a load are value_rules.hpp's.
inline constexpr std::size_t most_counts = 8;

// What a whole-number option counts: the rounds loaded of each row
// (--rounds, from 1), the components on the shelf (--bullets-on-hand, ...,
// from 0).
enum class WholeNumber : unsigned char { rounds, bullets_on_hand, primers_on_hand, cases_on_hand };

struct CommandLine {
  Mode mode = Mode::conversation;
  Format format = Format::text;
  bool format_given = false;  // else a ladder's is the aligned table
  Units units = Units::imperial;
  // The texts of the entries, then of the costs, in the order of the
  // program's options; empty where not given. Entries are numbers of the
  // entries' grammar (an overflow is for the load to find: it is a fault).
  std::array<std::string_view, most_values> values{};
  bool any_cost = false;        // a cost was given
  bool any_limit = false;       // a limit was given (--min-energy)
  std::string_view x_name;      // --x=COLUMN: the pictures' x axis
  std::string_view plot_names;  // --plot=COLUMN[,COLUMN]...: the results a picture draws
  bool ladder = false;          // an entry is a ladder of more than its own text
  // The counts of the counts option (--per=20,50), in the order given.
  std::array<std::uint32_t, most_counts> counts{};
  std::size_t count_count = 0;
  // A batch: the files named, in turn (none: standard input; "-" is it too).
  std::vector<std::string_view> files;
  char delimiter = 0;  // --delimiter: ',', ';' or a tab; 0 where not given
  // --output-delimiter: the csv written, ',', ';' or a tab; 0 where not given
  // (the first file's delimiter, else ',').
  char output_delimiter = 0;
  Encoding encoding = Encoding::guessed;  // --encoding: how a file's text is read
  // --column=ENTRY=HEADER, the entry by its place in `values`: at most one for each.
  std::array<ColumnName, most_values> renamed{};
  std::size_t renamed_count = 0;
  std::string_view load_name;   // --load=NAME
  std::string_view loads_file;  // --loads-file=FILE
  // The whole numbers of powder_charge's options, by WholeNumber; none where not given.
  std::array<std::optional<std::uint32_t>, 4> whole_numbers{};
};

struct ProgramOptions;

// What an option does with what follows its name.
enum class OptionKind {
  entry,        // a number, one of the load's entries
  cost,         // a number that applies to every load
  limit,        // a least value a row's column is held to (--min-energy), given as a cost is
  choice,       // one of the words of `choices`, handed to `choose`
  counts,       // whole numbers from 1, N[,N]..., into CommandLine::counts
  whole,        // a whole number, into CommandLine::whole_numbers by `whole`
  text,         // a text, handed to `take_text`
  batch,        // no value: the loads come from the files named, or standard input
  list_loads,   // no value: the loads file's names are written, one a line
  help,         // no value: answered at once, wherever it stands before "--"
  version,      // the same, where --help is not given
  options_end,  // "--" itself: what follows are entries
};

// What the text of a text option names, for the shells' completions.
enum class TextKind { text, file, load_name };

struct Option {
  std::string_view name = {};  // without "--"
  OptionKind kind = OptionKind::batch;
  std::string_view value_name = {};         // what its help line shows after "=", where it takes a value
  std::string_view help = {};               // its help line's text
  char short_name = 0;                      // the letter of its short form (-h), where it has one
  WholeNumber whole = WholeNumber::rounds;  // what a whole number counts
  bool whole_from_zero = false;             // a whole number: 0 is one too (none on hand)
  std::span<const std::string_view> choices = {};
  void (*choose)(CommandLine& line, std::size_t choice) = nullptr;
  // Takes the text into the record; the usage error, or empty where it is taken.
  std::string (*take_text)(CommandLine& line, const ProgramOptions& program, std::string_view text) = nullptr;
  TextKind text_kind = TextKind::text;
};

// The words of --format and --units, in the order of Format and Units.
inline constexpr std::array<std::string_view, 6> format_words{"text", "csv", "json", "table", "svg", "chart"};
inline constexpr std::array<std::string_view, 2> units_words{"imperial", "metric"};

void choose_format(CommandLine& line, std::size_t choice);
void choose_units(CommandLine& line, std::size_t choice);
void choose_encoding(CommandLine& line, std::size_t choice);
std::string take_delimiter(CommandLine& line, const ProgramOptions& program, std::string_view text);
std::string take_output_delimiter(CommandLine& line, const ProgramOptions& program, std::string_view text);
std::string take_column(CommandLine& line, const ProgramOptions& program, std::string_view text);
std::string take_load(CommandLine& line, const ProgramOptions& program, std::string_view text);
std::string take_loads_file(CommandLine& line, const ProgramOptions& program, std::string_view text);
std::string take_x(CommandLine& line, const ProgramOptions& program, std::string_view text);
std::string take_plot(CommandLine& line, const ProgramOptions& program, std::string_view text);

// The options of both programs, after their own, in the order --help shows them.
inline constexpr std::array<Option, 15> common_options{{
    {.name = "batch", .kind = OptionKind::batch, .help = "read loads from the files named, or standard input"},
    {.name = "format",
     .kind = OptionKind::choice,
     .value_name = "FORMAT",
     .help = "text (the result block), csv, json, table, svg or chart",
     .choices = format_words,
     .choose = choose_format},
    {.name = "units",
     .kind = OptionKind::choice,
     .value_name = "UNITS",
     .help = "imperial (the default) or metric",
     .choices = units_words,
     .choose = choose_units},
    {.name = "delimiter",
     .kind = OptionKind::text,
     .value_name = "SEP",
     .help = "a batch's fields separated by SEP alone: ',', ';' or tab",
     .take_text = take_delimiter},
    {.name = "output-delimiter",
     .kind = OptionKind::text,
     .value_name = "SEP",
     .help = "csv written with SEP: ',', ';' or tab (a batch's own)",
     .take_text = take_output_delimiter},
    {.name = "encoding",
     .kind = OptionKind::choice,
     .value_name = "ENC",
     .help = "a file's text is utf-8 or windows-1252, not guessed",
     .choices = encoding_words,
     .choose = choose_encoding},
    {.name = "column",
     .kind = OptionKind::text,
     .value_name = "ENTRY=HEADER",
     .help = "the batch's column named HEADER is ENTRY's",
     .take_text = take_column},
    {.name = "load",
     .kind = OptionKind::text,
     .value_name = "NAME",
     .help = "the load named NAME in the loads file",
     .take_text = take_load,
     .text_kind = TextKind::load_name},
    {.name = "loads-file",
     .kind = OptionKind::text,
     .value_name = "FILE",
     .help = "the loads file instead of the one in XDG_CONFIG_HOME",
     .take_text = take_loads_file,
     .text_kind = TextKind::file},
    {.name = "x",
     .kind = OptionKind::text,
     .value_name = "COLUMN",
     .help = "a picture's x axis is COLUMN (svg, chart)",
     .take_text = take_x},
    {.name = "plot",
     .kind = OptionKind::text,
     .value_name = "COLUMNS",
     .help = "a picture draws these results, COLUMN[,COLUMN]...",
     .take_text = take_plot},
    {.name = "list-loads", .kind = OptionKind::list_loads, .help = "write the loads file's names, one a line"},
    {.name = "", .kind = OptionKind::options_end, .help = "end the options: what follows are entries"},
    {.name = "help", .kind = OptionKind::help, .help = "show this text and exit", .short_name = 'h'},
    {.name = "version",
     .kind = OptionKind::version,
     .help = "show the program's name and version and exit",
     .short_name = 'V'},
}};

// The options of a program beyond those of its columns (powder_charge's --per).
inline constexpr std::size_t most_own_options = 5;

inline constexpr std::size_t most_options = most_values + most_own_options + common_options.size();

// What one program takes: the options of its entries (in the prompts'
// order) and of its costs, from its columns, then its own options, then the
// common options; and what the value of each entry and cost may be.
struct ProgramOptions {
  std::string_view program_name;
  std::array<Option, most_options> table{};
  std::array<ValueRule, most_values> rules{};  // the entries' and the costs', in the order of CommandLine::values
  std::size_t size = 0;
  std::size_t entry_count = 0;  // the entries are the first options
  std::size_t value_count = 0;  // the entries, the costs and the limits, in the order of CommandLine::values
  // For each limit among the values, the place of the column it holds.
  std::array<std::size_t, most_values> limited_column{};

  constexpr std::span<const Option> options() const { return {table.data(), size}; }
  constexpr std::span<const Option> entries() const { return {table.data(), entry_count}; }
  constexpr std::span<const ValueRule> values() const { return {rules.data(), value_count}; }

  // The place in CommandLine::values of the entry or cost called `name`;
  // no such option is a compile error in a constant expression.
  constexpr std::size_t value_index(std::string_view name) const {
    for (std::size_t i = 0; i < value_count; ++i) {
      if (table[i].name == name) return i;
    }
    throw "no entry or cost of that name";
  }
};

constexpr ProgramOptions program_options(std::string_view program_name, std::span<const Column> columns,
                                         std::span<const Option> own_options = {}) {
  ProgramOptions program{program_name};
  for (const Role role : {Role::entry, Role::cost}) {
    for (const Column& column : columns) {
      if (column.role != role) continue;
      if (program.size == most_values) throw "more entries and costs than a command line carries";
      const bool entry = role == Role::entry;
      program.rules[program.size] = {.name = column.option.name,
                                     .whole_from_one = column.option.whole_from_one,
                                     .quantity = column.option.quantity};
      program.table[program.size++] = {.name = column.option.name,
                                       .kind = entry ? OptionKind::entry : OptionKind::cost,
                                       .value_name = column.option.value_name,
                                       .help = column.option.help};
      if (entry) ++program.entry_count;
    }
  }
  // The limits, after the costs: each column's, in the columns' order.
  for (std::size_t place = 0; place < columns.size(); ++place) {
    const ColumnLimit& limit = columns[place].limit;
    if (limit.option.name.empty()) continue;
    if (program.size == most_values) throw "more entries, costs and limits than a command line carries";
    program.limited_column[program.size] = place;
    program.rules[program.size] = {.name = limit.option.name, .above_zero = true, .quantity = limit.option.quantity};
    program.table[program.size++] = {.name = limit.option.name,
                                     .kind = OptionKind::limit,
                                     .value_name = limit.option.value_name,
                                     .help = limit.option.help};
  }
  if (program.entry_count > most_load_entries) throw "more entries than a load holds";
  program.value_count = program.size;
  if (own_options.size() > most_own_options) throw "more options of its own than a program has room for";
  for (const Option& option : own_options) program.table[program.size++] = option;
  for (const Option& option : common_options) program.table[program.size++] = option;
  return program;
}

// The option that a long option's name (without "--") stands for: the
// option of that name, or the one option whose name it begins (an
// unambiguous prefix, as getopt_long takes it); null where none or several
// begin so. "--" itself is no name here.
const Option* option_standing_for(const ProgramOptions& program, std::string_view name);

struct CommandLineReading {
  CommandLine line;
  std::string error;  // the usage error, without the program's name; empty where none
};

// The arguments after the program's name, read; the texts in the record
// point into `arguments`.
CommandLineReading read_command_line(std::span<const std::string_view> arguments, const ProgramOptions& program);

// What --help says of one program; its options' help lines and what both
// programs share are added between.
struct Usage {
  std::string_view synopsis;      // the "Usage:" lines
  std::string_view summary;       // what it asks for and shows
  std::string_view fault_causes;  // what stops a run with an arithmetic fault
  std::string_view examples;      // example command lines
};

std::string help_text(const ProgramOptions& program, const Usage& usage);
std::string version_text(std::string_view program_name);

// The command line of the process read: returns the record where the
// program is to run; --help and --version are answered on standard output
// and end the run (status 0, or 1 where the text could not be written); a
// usage error is one line on standard error and ends the run with status 2.
CommandLine read_arguments(int argc, char** argv, const ProgramOptions& program, const Usage& usage);

}  // namespace console
