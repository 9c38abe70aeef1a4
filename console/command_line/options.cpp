// SPDX-License-Identifier: MIT
#include "console/command_line/options.hpp"

#include <algorithm>
#include <cstdlib>

#include "console/command_line/csv_reader.hpp"
#include "console/numbers/ladder.hpp"
#include "console/numbers/measured_entry.hpp"
#include "console/numbers/number_entry.hpp"
#include "console/streams/input.hpp"
#include "console/streams/output.hpp"
#include "console/streams/version.hpp"
#include "console/text/edit_distance.hpp"
#include "console/text/joined.hpp"
#include "console/text/utf8.hpp"

namespace console {
namespace {

// The unknown option `argument` named, with the nearest known option where
// one is close: within one edit of a short name, two of a longer one.
std::string unknown_option(std::string_view argument, const ProgramOptions& program) {
  // All dashes ("---") names nothing.
  const std::size_t dashes = argument.find_first_not_of('-');
  std::string_view name = dashes == std::string_view::npos ? std::string_view() : argument.substr(dashes);
  name = name.substr(0, name.find('='));
  std::string_view nearest;
  // An empty name ("--=1") is near no name, and a letter only to itself:
  // every letter is within an edit of a one-letter name (--x).
  std::size_t nearest_distance = name.empty() || name.size() > longest_compared_name ? 0
                                 : name.size() == 1                                  ? 1
                                 : name.size() <= 4                                  ? 2
                                                                                     : 3;
  const auto consider = [&](std::string_view known) {
    const std::size_t distance = edit_distance(name, known);
    if (distance < nearest_distance) {
      nearest = known;
      nearest_distance = distance;
    }
  };
  for (const Option& option : program.options()) {
    if (option.kind != OptionKind::options_end) consider(option.name);
  }
  const std::string named = quote_typed_text(argument);
  const LadderReading ladder = read_ladder(argument);
  const bool ladder_of_numbers = ladder.ladder.kind != LadderKind::single &&
                                 (ladder.fault == LadderFault::none || ladder.fault == LadderFault::decimal_comma);
  if (parse_number(argument).status != NumberEntryStatus::not_a_number || ladder_of_numbers) {
    return joined({"unknown option ", named, "; an entry is never negative"});
  }
  if (!nearest.empty()) return joined({"unknown option ", named, "; did you mean --", nearest, "?"});
  return joined({"unknown option ", named, "; try '", program.program_name, " --help'"});
}

// Why a ladder cannot be walked, quoting it.
std::string ladder_refusal(std::string_view name, const LadderReading& reading) {
  const std::string ladder = joined({"the ladder ", quote_typed_text(reading.ladder.text), " for the ", name});
  switch (reading.fault) {
    case LadderFault::none: break;
    case LadderFault::missing_part:
      return reading.ladder.kind == LadderKind::list ? joined({ladder, " has an empty value: A,B,C"})
                                                     : joined({ladder, " has a part missing: START:STOP:STEP"});
    case LadderFault::too_many_parts: return joined({ladder, " has more than three parts: START:STOP:STEP"});
    case LadderFault::not_a_number:
      return joined({ladder, " has ", quote_typed_text(reading.bad_part), ", not a number"});
    case LadderFault::grouped_digits:
      return joined(
          {ladder, " has ", quote_typed_text(reading.bad_part), ": a number is written without a thousands separator"});
    case LadderFault::decimal_comma: {
      const std::string_view text = reading.ladder.text;
      const std::string_view whole = text.substr(0, text.size() - reading.bad_part.size() - 1);
      const std::string decimal = joined({whole, ".", reading.bad_part});
      return joined({ladder, " reads as ", decimal, " or as ", whole, " and ", reading.bad_part, ": write ", decimal,
                     " for the one value, ", text, ".0 for the two"});
    }
    case LadderFault::zero_step: return joined({ladder, " has a step of 0"});
    case LadderFault::step_too_fine:
      return joined({ladder, " has a step too fine for single precision: its values would repeat"});
    case LadderFault::step_away: return joined({ladder, " steps away from its STOP"});
    case LadderFault::too_many_digits: return joined({ladder, " has more digits than it can step exactly"});
    case LadderFault::units_differ:
      return joined({ladder, " has ", quote_typed_text(reading.bad_part), ": each part takes the unit of START"});
  }
  return "";
}

// Why `text` cannot be the value of `value` given as an argument or an
// option; empty where it can. An entry (`entry`) may be a ladder, each of
// whose values is an entry.
std::string argument_refusal(const ValueRule& value, bool entry, std::string_view text) {
  if (!entry) return refusal_of(value, text);
  const LadderReading ladder = read_ladder(text);
  if (ladder.ladder.kind == LadderKind::single) return refusal_of(value, text);
  if (ladder.fault != LadderFault::none) return ladder_refusal(value.name, ladder);
  if (ladder.ladder.kind == LadderKind::steps && (ladder.ladder.start < 0 || ladder.ladder.stop < 0)) {
    return joined({"the ladder ", quote_typed_text(text), " for the ", value.name, " has a negative value"});
  }
  if (!ladder.ladder.unit.empty()) {
    // Its unit is the entry's: START with it is refused as any entry is.
    LadderCursor cursor{};
    std::string_view start;
    next_ladder_value(ladder.ladder, cursor, start);
    return refusal_of(value, start);
  }
  if (ladder.ladder.kind == LadderKind::list) {
    LadderCursor cursor{};
    for (std::string_view item; next_ladder_value(ladder.ladder, cursor, item);) {
      if (!refusal_of(value, item).empty()) {
        const std::string refusal = refusal_of(value, item);
        const bool negative = refusal.find(" cannot be negative: ") != std::string::npos;
        return joined({"the ladder ", quote_typed_text(text), " for the ", value.name, " has ", quote_typed_text(item),
                       negative ? ", a negative value" : ", not a number"});
      }
    }
  }
  return "";
}

}  // namespace

namespace {

// The delimiter a dialect's name names, into `delimiter`.
std::string take_delimiter_named(char& delimiter, std::string_view option, std::string_view text) {
  const std::optional<Dialect> dialect = dialect_named(text);
  if (!dialect) return joined({"--", option, " is ',', ';' or tab, not ", quote_typed_text(text)});
  delimiter = dialect->delimiter;
  return "";
}

}  // namespace

std::string take_delimiter(CommandLine& line, const ProgramOptions&, std::string_view text) {
  return take_delimiter_named(line.delimiter, "delimiter", text);
}

std::string take_output_delimiter(CommandLine& line, const ProgramOptions&, std::string_view text) {
  return take_delimiter_named(line.output_delimiter, "output-delimiter", text);
}

std::string take_column(CommandLine& line, const ProgramOptions& program, std::string_view text) {
  const std::size_t equals = text.find('=');
  const std::string_view entry = text.substr(0, equals);
  std::size_t index = 0;
  while (index < program.value_count && program.table[index].name != entry) ++index;
  if (equals == std::string_view::npos || equals + 1 == text.size() || index == program.value_count) {
    return joined({"--column is ENTRY=HEADER, ENTRY named as its option, not ", quote_typed_text(text)});
  }
  for (std::size_t i = 0; i < line.renamed_count; ++i) {
    if (line.renamed[i].entry == index) return joined({"--column names the ", entry, "'s column twice"});
  }
  line.renamed[line.renamed_count++] = {index, text.substr(equals + 1)};
  return "";
}

// A text option given once.
std::string take_once(std::string_view& taken, std::string_view name, std::string_view text) {
  if (!taken.empty()) return joined({"--", name, " is given twice"});
  if (text.empty()) return joined({"option '--", name, "' needs a value"});
  taken = text;
  return "";
}

std::string take_load(CommandLine& line, const ProgramOptions&, std::string_view text) {
  return take_once(line.load_name, "load", text);
}

std::string take_loads_file(CommandLine& line, const ProgramOptions&, std::string_view text) {
  return take_once(line.loads_file, "loads-file", text);
}

// The column names are checked where the columns are known (a batch's header): loads.cpp.
std::string take_x(CommandLine& line, const ProgramOptions&, std::string_view text) {
  return take_once(line.x_name, "x", text);
}

std::string take_plot(CommandLine& line, const ProgramOptions&, std::string_view text) {
  return take_once(line.plot_names, "plot", text);
}

namespace {

// What a long option names: the option of that name, or the one option
// whose name it begins (an unambiguous prefix, as getopt_long takes it:
// --velo=3000); none, or where several begin so, the usage error naming
// them all.
struct NamedOption {
  const Option* option = nullptr;
  std::string ambiguity;
};

// The options whose names begin with `name` (or the one of that name alone), in the table's order.
struct Beginning {
  std::array<const Option*, most_options> options{};
  std::size_t count = 0;
};

Beginning options_beginning(const ProgramOptions& program, std::string_view name) {
  Beginning found;
  if (name.empty()) return found;
  for (const Option& option : program.options()) {
    if (option.kind == OptionKind::options_end) continue;
    if (option.name == name) return {{&option}, 1};
    if (option.name.starts_with(name)) found.options[found.count++] = &option;
  }
  return found;
}

NamedOption option_named(const ProgramOptions& program, std::string_view argument) {
  if (!argument.starts_with("--")) return {};
  const Beginning found = options_beginning(program, argument.substr(2, argument.find('=') - 2));
  if (found.count == 0) return {};
  if (found.count == 1) return {found.options[0], {}};
  std::string candidates;
  for (std::size_t i = 0; i < found.count; ++i) {
    if (i > 0) candidates += i + 1 == found.count ? " or " : ", ";
    candidates += joined({"--", found.options[i]->name});
  }
  return {nullptr, joined({"ambiguous option ", quote_typed_text(argument), ": ", candidates})};
}

// Whether `argument` is short options alone, bundled as getopt takes them
// (-h, -hV): a "-" and letters that are each an option's short form.
bool is_short_options(const ProgramOptions& program, std::string_view argument) {
  if (argument.size() < 2 || argument[0] != '-' || argument[1] == '-') return false;
  for (const char letter : argument.substr(1)) {
    const auto is_its = [letter](const Option& option) { return option.short_name == letter; };
    if (std::none_of(program.options().begin(), program.options().end(), is_its)) return false;
  }
  return true;
}

// Whether `argument` is the option `option` given alone: its short form
// (-h), its name or an unambiguous prefix of it, with no value.
bool is_given_alone(const ProgramOptions& program, const Option& option, std::string_view argument) {
  if (is_short_options(program, argument) && option.short_name != 0 &&
      argument.find(option.short_name) != std::string_view::npos) {
    return true;
  }
  return argument.find('=') == std::string_view::npos && option_named(program, argument).option == &option;
}

struct Reader {
  const ProgramOptions& program;
  CommandLineReading reading;
  // The entries given without a name, until the named ones are known; one
  // more than the entries, to name the first too many.
  std::array<std::string_view, most_values + 1> unnamed{};
  std::size_t unnamed_count = 0;
  std::string_view first_option;  // for the message of a conversation with options
  bool other_than_units = false;  // an option other than --units was given
  bool batch = false;
  bool list_loads = false;

  // A value by its index; false with the error set where it is refused.
  bool take_value(std::size_t index, std::string_view text) {
    const Option& value = program.table[index];
    if (!reading.line.values[index].empty()) {
      reading.error = joined({"the ", value.name, " is given twice"});
      return false;
    }
    reading.error = text.empty() ? joined({"not a number for the ", value.name, ": \"\""})
                                 : argument_refusal(program.rules[index], value.kind == OptionKind::entry, text);
    if (!reading.error.empty()) return false;
    reading.line.values[index] = text;
    if (value.kind == OptionKind::cost) reading.line.any_cost = true;
    if (value.kind == OptionKind::limit) reading.line.any_limit = true;
    if (value.kind == OptionKind::entry && read_ladder(text).ladder.kind != LadderKind::single) {
      reading.line.ladder = true;
    }
    return true;
  }

  // The counts, N[,N]...: whole numbers from 1, given once as a value is.
  bool take_counts(const Option& option, std::string_view text) {
    if (reading.line.count_count != 0) {
      reading.error = joined({"--", option.name, " is given twice"});
      return false;
    }
    std::size_t begin = 0;
    for (;;) {
      const std::size_t end = text.find(',', begin);
      const std::string_view count = text.substr(begin, end == std::string_view::npos ? end : end - begin);
      if (!is_whole_from_one(count)) {
        reading.error = joined({"--", option.name, " is whole numbers from 1, not ", quote_typed_text(text)});
        return false;
      }
      if (reading.line.count_count == most_counts) {
        reading.error = joined({"--", option.name, " takes at most ", std::to_string(most_counts), " numbers, not ",
                                quote_typed_text(text)});
        return false;
      }
      reading.line.counts[reading.line.count_count++] =
          static_cast<std::uint32_t>(std::strtoul(std::string(count).c_str(), nullptr, 10));
      if (end == std::string_view::npos) return true;
      begin = end + 1;
    }
  }

  // A whole number from 1, or from 0, given once.
  bool take_whole(const Option& option, std::string_view text) {
    std::optional<std::uint32_t>& field = reading.line.whole_numbers[static_cast<std::size_t>(option.whole)];
    if (field) {
      reading.error = joined({"--", option.name, " is given twice"});
    } else if (!is_whole_from_one(text) && !(option.whole_from_zero && text == "0")) {
      reading.error = joined({"--", option.name, " is a whole number from ", option.whole_from_zero ? "0" : "1", " to ",
                              grouped_digits(most_whole_number), ", not ", quote_typed_text(text)});
    } else {
      field = static_cast<std::uint32_t>(std::strtoul(std::string(text).c_str(), nullptr, 10));
    }
    return reading.error.empty();
  }

  // One option, with the arguments after it for a value given apart.
  bool take_option(std::span<const std::string_view> arguments, std::size_t& at) {
    const std::string_view argument = arguments[at];
    if (first_option.empty()) first_option = argument;
    if (!argument.starts_with("--")) {
      reading.error = unknown_option(argument, program);
      return false;
    }
    const std::size_t equals = argument.find('=');
    const bool attached = equals != std::string_view::npos;
    const NamedOption named = option_named(program, argument);
    if (!named.ambiguity.empty()) {
      reading.error = named.ambiguity;
      return false;
    }
    const Option* option = named.option;
    if (option == nullptr) {
      reading.error = unknown_option(argument, program);
      return false;
    }
    if (option->name != "units") other_than_units = true;
    const bool takes_value = option->kind != OptionKind::batch && option->kind != OptionKind::list_loads &&
                             option->kind != OptionKind::help && option->kind != OptionKind::version;
    if (!takes_value) {
      // --help and --version without a value were answered before (read_command_line).
      if (attached || (option->kind != OptionKind::batch && option->kind != OptionKind::list_loads)) {
        reading.error = joined({"option '--", option->name, "' takes no value"});
        return false;
      }
      (option->kind == OptionKind::batch ? batch : list_loads) = true;
      return true;
    }
    std::string_view value;
    if (attached) {
      value = argument.substr(equals + 1);
    } else if (at + 1 < arguments.size()) {
      value = arguments[++at];
    } else {
      reading.error = joined({"option '--", option->name, "' needs a value"});
      return false;
    }
    if (option->kind == OptionKind::choice) return take_choice(*option, value);
    if (option->kind == OptionKind::counts) return take_counts(*option, value);
    if (option->kind == OptionKind::whole) return take_whole(*option, value);
    if (option->kind == OptionKind::text) {
      reading.error = option->take_text(reading.line, program, value);
      return reading.error.empty();
    }
    return take_value(static_cast<std::size_t>(option - program.table.data()), value);
  }

  // One of the option's words; false with the error set where it is none.
  bool take_choice(const Option& option, std::string_view value) {
    for (std::size_t i = 0; i < option.choices.size(); ++i) {
      if (option.choices[i] == value) {
        option.choose(reading.line, i);
        return true;
      }
    }
    std::string words;
    for (std::size_t i = 0; i < option.choices.size(); ++i) {
      if (i > 0) words += i + 1 == option.choices.size() ? " or " : ", ";
      words += option.choices[i];
    }
    reading.error = joined({"--", option.name, " is ", words, ", not ", quote_typed_text(value)});
    return false;
  }

  void note_unnamed(std::string_view argument) {
    // With --batch they name files, however many.
    reading.line.files.push_back(argument);
    if (unnamed_count <= program.entry_count) unnamed[unnamed_count++] = argument;
  }

  // The entries without a name, in the prompts' order, to those not named.
  bool take_unnamed() {
    if (batch) return true;
    reading.line.files.clear();
    std::size_t index = 0;
    for (std::size_t i = 0; i < unnamed_count; ++i) {
      while (index < program.entry_count && !reading.line.values[index].empty()) ++index;
      if (index == program.entry_count) {
        reading.error = joined({"one entry too many: ", quote_typed_text(unnamed[i])});
        return false;
      }
      if (!take_value(index, unnamed[i])) return false;
    }
    return true;
  }

  // What the options and entries read make of the run.
  void decide_mode() {
    std::size_t given = 0;
    std::size_t missing = program.entry_count;
    for (std::size_t i = program.entry_count; i-- > 0;) {
      if (!reading.line.values[i].empty()) {
        ++given;
      } else {
        missing = i;
      }
    }
    if (list_loads) {
      if (given > 0 || batch || !reading.line.load_name.empty()) {
        reading.error = "--list-loads takes no entries, --batch or --load: it lists the loads file's names";
      } else {
        reading.line.mode = Mode::list_loads;
      }
    } else if (batch) {
      if (!reading.line.load_name.empty()) {
        reading.error = "--load and --batch do not go together: a batch's loads are its rows";
      } else {
        reading.line.mode = Mode::batch;
      }
    } else if (!reading.line.load_name.empty()) {
      reading.line.mode = Mode::one_load;  // the entries not given come from the saved load
    } else if (given == 0 && !other_than_units && !first_option.empty() && first_option != "--") {
      // --units alone: the conversation, in those units.
    } else if (given == 0) {
      reading.error =
          joined({"the conversation takes no option: ", quote_typed_text(first_option), " needs entries or --batch"});
    } else if (missing < program.entry_count) {
      reading.error = joined({"the ", program.table[missing].name, " is missing"});
    } else {
      reading.line.mode = Mode::one_load;
    }
    // A ladder's rows, over one load or a batch's, are a table for people unless --format says otherwise.
    if (reading.line.ladder && !reading.line.format_given) reading.line.format = Format::table;
  }
};

// The help line of each option: its forms, then its text from the 20th column.
std::string option_lines(const ProgramOptions& program) {
  constexpr std::size_t text_column = 19;
  std::string lines;
  for (const Option& option : program.options()) {
    const std::size_t start = lines.size();
    lines += "  ";
    if (option.short_name != 0) lines += joined({"-", std::string_view(&option.short_name, 1), ", "});
    lines += joined({"--", option.name});
    if (!option.value_name.empty()) lines += joined({"=", option.value_name});
    lines.append(std::max(lines.size() - start + 2, text_column) - (lines.size() - start), ' ');
    lines += joined({option.help, "\n"});
  }
  return lines;
}

bool is_option(std::string_view argument) { return argument.size() > 1 && argument[0] == '-'; }

// The text of --help or --version on standard output, and the run ended
// with status 0; where it cannot be written (--help > /dev/full, standard
// output closed), a message on standard error says why, with status 1.
[[noreturn]] void answer(std::string_view program_name, std::string_view text) {
  Output output;
  open_output(output, program_name);
  write_output(output, text);
  flush_output(output);
  std::exit(0);
}

// The usage error on standard error and status 2, even where standard error
// cannot be written: the status alone then tells the caller.
[[noreturn]] void usage_error(std::string_view program_name, std::string_view error) {
  Output output;
  open_output(output, program_name);
  report(output, error);
  std::exit(2);
}

// Where the manual is and, where the build names one, where bugs go.
std::string closing_lines(std::string_view program_name) {
  std::string lines;
  if (bug_address[0] != '\0') lines += joined({"\nReport bugs to: ", bug_address, "\n"});
  if (manual_pages_installed) {
    lines += joined({lines.empty() ? "\n" : "", "Full documentation: man ", program_name, "\n"});
  }
  return lines;
}

}  // namespace

const Option* option_standing_for(const ProgramOptions& program, std::string_view name) {
  const Beginning found = options_beginning(program, name);
  return found.count == 1 ? found.options[0] : nullptr;
}

void choose_format(CommandLine& line, std::size_t choice) {
  line.format = static_cast<Format>(choice);
  line.format_given = true;
}
void choose_units(CommandLine& line, std::size_t choice) { line.units = static_cast<Units>(choice); }
void choose_encoding(CommandLine& line, std::size_t choice) { line.encoding = static_cast<Encoding>(choice); }

CommandLineReading read_command_line(std::span<const std::string_view> arguments, const ProgramOptions& program) {
  Reader reader{program, {}, {}, 0, {}, false, false, false};
  if (arguments.empty()) return reader.reading;
  // The options answered at once, in the table's order: the first given wins.
  const auto options_end = std::find(arguments.begin(), arguments.end(), "--");
  for (const Option& option : program.options()) {
    if (option.kind != OptionKind::help && option.kind != OptionKind::version) continue;
    const auto is_it = [&](std::string_view argument) { return is_given_alone(program, option, argument); };
    if (std::find_if(arguments.begin(), options_end, is_it) != options_end) {
      reader.reading.line.mode = option.kind == OptionKind::help ? Mode::help : Mode::version;
      return reader.reading;
    }
  }

  bool options_ended = false;
  for (std::size_t at = 0; at < arguments.size(); ++at) {
    const std::string_view argument = arguments[at];
    bool taken = true;
    if (!options_ended && argument == "--") {
      options_ended = true;
      if (reader.first_option.empty()) reader.first_option = argument;
    } else if (!options_ended && is_option(argument)) {
      taken = reader.take_option(arguments, at);
    } else {
      reader.note_unnamed(argument);
    }
    if (!taken) return reader.reading;
  }
  if (reader.take_unnamed()) reader.decide_mode();
  return reader.reading;
}

std::string help_text(const ProgramOptions& program, const Usage& usage) {
  return joined({usage.synopsis, "\n", usage.summary,
                 "\n"
                 "With no argument the program holds its conversation.\n"
                 "At a terminal the entries are typed on an edited line (Up recalls earlier\n"
                 "ones) and keys are single keystrokes. From a pipe or a file the entries\n"
                 "are read in turn and the answer is the first character of the next line.\n"
                 "\n"
                 "With the entries as arguments, in the prompts' order or named, it writes\n"
                 "the results of that load alone; an entry may carry its unit (150gr, 9.72g,\n"
                 "3000fps, 914m/s). With --batch it reads loads from the files named, in turn\n"
                 "(- is standard input), else from standard input, one load a line, as\n"
                 "spreadsheets write csv (quotes, CR LF, ';' or tab with --delimiter or from\n"
                 "the header). A first line starting with a letter is a header: its names\n"
                 "find the entries' columns, a unit after _ or in brackets (weight_gr,\n"
                 "\"Velocity [m/s]\"), and its other columns are kept in front of the results.\n"
                 "Without one the entries come in the prompts' order separated by blanks or\n"
                 "a comma. Blank lines and lines starting with # are skipped, and a line that\n"
                 "is refused or faults is named on standard error while the others go on. An\n"
                 "entry given as an option applies to every row.\n"
                 "\n"
                 "With --load=NAME the entries (and costs) are those of the row named NAME of\n"
                 "the loads file, a csv file with a name column; arguments and options go\n"
                 "over them. With --units=metric alone the conversation is in metric units.\n"
                 "\n"
                 "An entry may be a ladder, START:STOP:STEP or A,B,C: a row for each combination.\n"
                 "A ladder is shown as an aligned table unless --format says otherwise.\n"
                 "\n"
                 "Options:\n",
                 option_lines(program),
                 "\n"
                 "Exit status:\n"
                 "  0  the run ended after the last pass, or every load had its results\n"
                 "  1  the input ended before the entries were complete, a batch line or\n"
                 "     file was refused, input or output failed, or memory ran out\n"
                 "  2  the command line was not understood, or named a load not in the file\n"
                 "  3  an arithmetic fault (",
                 usage.fault_causes,
                 ") stopped the run,\n"
                 "     or a load of the batch\n"
                 "\n"
                 "Examples:\n",
                 usage.examples, closing_lines(program.program_name)});
}

std::string version_text(std::string_view program_name) {
  return joined({program_name, " (reloading-calculators) ", program_version,
                 "\n"
                 "Copyright (C) 2026 The Reloading Calculators authors\n"
                 "License MIT: <https://opensource.org/licenses/MIT>.\n"
                 "This is free software: you are free to change and redistribute it.\n"
                 "There is NO WARRANTY, to the extent permitted by law.\n"});
}

CommandLine read_arguments(int argc, char** argv, const ProgramOptions& program, const Usage& usage) {
  // No argv[0] at all (execve with an empty list) is no argument too.
  std::vector<std::string_view> arguments;
  if (argc > 1) arguments.assign(argv + 1, argv + argc);
  const CommandLineReading reading = read_command_line(arguments, program);
  if (!reading.error.empty()) usage_error(program.program_name, reading.error);
  if (reading.line.mode == Mode::help) answer(program.program_name, help_text(program, usage));
  if (reading.line.mode == Mode::version) answer(program.program_name, version_text(program.program_name));
  return reading.line;
}

}  // namespace console
