// SPDX-License-Identifier: MIT
// The command line read into its record: which run it asks for, where each
// value lands, and the usage error of each kind of mistake (their statuses
// and their whole lines are checked end to end in command_line_test.cpp).

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "console/command_line/options.hpp"
#include "console/streams/input.hpp"
#include "console/streams/version.hpp"
#include "powder_charge/columns.hpp"

namespace {

using console::Mode;

// powder_charge's own options: three entries, four costs and --per.
constexpr const console::ProgramOptions& program = powder_charge::options;

// Reads the arguments against powder_charge's option table. The program's own name is not among
// them: the first element is already an entry or an option. The vector ends with this call, so
// what a reading refers to must be the callers' characters, which have to outlive the reading.
console::CommandLineReading read(std::vector<std::string_view> arguments) {
  return console::read_command_line(arguments, program);
}

TEST(Options, NoArgumentIsTheConversation) {
  const console::CommandLineReading reading = read({});
  EXPECT_EQ(reading.line.mode, Mode::conversation);
  EXPECT_EQ(reading.error, "");
}

TEST(Options, EntriesByPlaceByNameAndAfterTheEndOfOptions) {
  // Each row must give powder 1, price 25 and charge 45. An entry given by name leaves its place,
  // and those given by place fill what remains in order: in "--charge 45 1 25" the 1 is the powder
  // and the 25 the price. "--" only ends the options; the places go on from where they were.
  for (const std::vector<std::string_view>& arguments : {std::vector<std::string_view>{"1", "25", "--", "45"},
                                                         {"--powder=1", "--price", "25", "--charge=45"},
                                                         {"--charge", "45", "1", "25"},
                                                         {"--price=25", "1", "--", "45"},
                                                         {"--format=csv", "--", "1", "25", "45"},
                                                         {"1", "--price=25", "--", "45"}}) {
    const console::CommandLineReading reading = read(arguments);
    ASSERT_EQ(reading.error, "") << testing::PrintToString(arguments);
    EXPECT_EQ(reading.line.mode, Mode::one_load);
    EXPECT_EQ(reading.line.values[0], "1");
    EXPECT_EQ(reading.line.values[1], "25");
    EXPECT_EQ(reading.line.values[2], "45");
    // The price is one of the three entries and does not count as a cost; options such as
    // --reloads set this flag.
    EXPECT_FALSE(reading.line.any_cost);
  }
  // No entry or cost is negative, however it is given; -0 is no negative number.
  for (const std::vector<std::string_view>& arguments : {std::vector<std::string_view>{"1", "25", "--", "-45"},
                                                         {"--charge=-45", "1", "25"},
                                                         {"--charge", "-45", "1", "25"},
                                                         {"--format=csv", "--", "1", "25", "-45"}}) {
    // A negative number gets this far only after "--" or as an option's value. Standing bare among
    // the options, "-5" is taken for an unknown option, as UsageErrors expects.
    EXPECT_EQ(read(arguments).error, "the charge cannot be negative: \"-45\"") << testing::PrintToString(arguments);
  }
  EXPECT_EQ(read({"--bullet=-0.25", "1", "25", "45"}).error, "the bullet cannot be negative: \"-0.25\"");
  // A cost may be written as a box's price over its count, and its sign is checked in that form
  // too.
  EXPECT_EQ(read({"--bullet=-1/10", "1", "25", "45"}).error, "the bullet cannot be negative: \"-1/10\"");
  // The value decides, not the minus sign, so negative zero passes.
  EXPECT_EQ(read({"1", "25", "--", "-0"}).error, "");
  EXPECT_EQ(read({"1", "25", "--", "-10:10:5"}).error, "the ladder \"-10:10:5\" for the charge has a negative value");
  // This ladder starts at a valid 10 but steps through 5 and 0 to -5 and -10, so checking its
  // start alone would not be enough. It needs no "--", since it does not begin with a dash.
  EXPECT_EQ(read({"1", "25", "10:-10:-5"}).error, "the ladder \"10:-10:-5\" for the charge has a negative value");
  // A list names the value at fault, while a START:STOP:STEP ladder is quoted only as a whole.
  EXPECT_EQ(read({"1", "25", "--", "40,-41"}).error,
            "the ladder \"40,-41\" for the charge has \"-41\", a negative value");
}

TEST(Options, HelpAnywhereWinsThenVersion) {
  // The unknown option comes first and would be an error by itself, yet the later -h still wins: a
  // request for help is answered whatever else is wrong on the line.
  EXPECT_EQ(read({"--bogus", "1", "-h"}).line.mode, Mode::help);
  EXPECT_EQ(read({"-V", "--help"}).line.mode, Mode::help);
  // "si" is no value of --units, but --version outranks that mistake as well.
  EXPECT_EQ(read({"--units=si", "--version"}).line.mode, Mode::version);
  EXPECT_EQ(read({"-V"}).line.mode, Mode::version);
  // Short options bundled as getopt takes them, --help first.
  EXPECT_EQ(read({"-hV"}).line.mode, Mode::help);
  // Inside a bundle the order of the letters does not matter either: help wins over version.
  EXPECT_EQ(read({"-Vh"}).line.mode, Mode::help);
  EXPECT_EQ(read({"-VV"}).line.mode, Mode::version);
  // One unknown letter refuses the whole bundle. The V in it is not acted on, and the message
  // quotes the argument as typed.
  EXPECT_EQ(read({"-Vq"}).error, "unknown option \"-Vq\"; try 'powder_charge --help'");
  // After -- it is an entry, and not a number.
  EXPECT_EQ(read({"1", "2", "--", "--help"}).error, "not a number for the charge: \"--help\"");
}

TEST(Options, FormatUnitsBatchAndCosts) {
  // Both ways of giving a value are mixed on purpose: "--format json" takes the next argument,
  // "--units=metric" carries its own.
  const console::CommandLineReading reading = read({"--batch", "--format", "json", "--units=metric", "--reloads=5"});
  ASSERT_EQ(reading.error, "");
  EXPECT_EQ(reading.line.mode, Mode::batch);
  EXPECT_EQ(reading.line.format, console::Format::json);
  EXPECT_EQ(reading.line.units, console::Units::metric);
  // The costs come after the three entries in values, so their place is looked up by option name
  // instead of being written as a number.
  EXPECT_EQ(reading.line.values[program.value_index("reloads")], "5");
  EXPECT_TRUE(reading.line.any_cost);
  // The last --format given counts, as with GNU tools.
  EXPECT_EQ(read({"--format=json", "--format=csv", "1", "2", "3"}).line.format, console::Format::csv);
}

TEST(Options, LaddersCountsAndTheTableTheyDefaultTo) {
  // Two kinds of ladder at once: "1,2,4" lists its values, and "40:46:0.5" runs from 40 to 46 by
  // 0.5, which is 13 values. --per takes a list too, but of counts, which go to counts and not to
  // values.
  const console::CommandLineReading ladder = read({"--per=20,50", "1,2,4", "25", "40:46:0.5"});
  ASSERT_EQ(ladder.error, "");
  EXPECT_EQ(ladder.line.mode, Mode::one_load);
  EXPECT_TRUE(ladder.line.ladder);
  // No --format is given: a ladder changes the default from text to table.
  EXPECT_EQ(ladder.line.format, console::Format::table);
  // The ladder is kept as typed; the reading does not expand it.
  EXPECT_EQ(ladder.line.values[2], "40:46:0.5");
  ASSERT_EQ(ladder.line.count_count, 2U);
  EXPECT_EQ(ladder.line.counts[0], 20U);
  EXPECT_EQ(ladder.line.counts[1], 50U);
  EXPECT_FALSE(ladder.line.any_cost);
  // A format given wins; one load keeps text; a ladder of one value is still a ladder.
  EXPECT_EQ(read({"--format=csv", "1", "25", "40:46:0.5"}).line.format, console::Format::csv);
  // The text format asked for by name must be told apart from the default, or the ladder would
  // turn it into a table.
  EXPECT_EQ(read({"--format=text", "1", "25", "40:46:0.5"}).line.format, console::Format::text);
  EXPECT_EQ(read({"1", "25", "45"}).line.format, console::Format::text);
  EXPECT_FALSE(read({"1", "25", "45"}).line.ladder);
  // From 45 to 45 there is a single value, but the way it is written makes it a ladder, so the
  // output keeps its shape when a range shrinks to one.
  EXPECT_TRUE(read({"1", "25", "45:45:1"}).line.ladder);
  EXPECT_EQ(read({"--format=table", "1", "25", "45"}).line.format, console::Format::table);
}

TEST(Options, APrefixOfALongOptionIsThatOption) {
  // Each name is cut to a prefix that fits one option only. "--pric" is long enough to leave out
  // --primer, and "--ch" to leave out --case and --column; "--pr" and "--c" are refused as
  // ambiguous in UsageErrors.
  const console::CommandLineReading reading = read({"--pow=1", "--pric", "25", "--ch=45", "--form=csv", "--u=metric"});
  ASSERT_EQ(reading.error, "");
  EXPECT_EQ(reading.line.mode, Mode::one_load);
  EXPECT_EQ(reading.line.values[0], "1");
  EXPECT_EQ(reading.line.values[1], "25");
  EXPECT_EQ(reading.line.values[2], "45");
  EXPECT_EQ(reading.line.format, console::Format::csv);
  EXPECT_EQ(reading.line.units, console::Units::metric);
  EXPECT_EQ(read({"--ba"}).line.mode, Mode::batch);
  EXPECT_EQ(read({"--reload=3", "1", "2", "3"}).line.values[program.value_index("reloads")], "3");
  // --help and --version by a prefix, anywhere before --.
  EXPECT_EQ(read({"--bogus", "--he"}).line.mode, Mode::help);
  EXPECT_EQ(read({"--vers"}).line.mode, Mode::version);
  // Prefixes stop counting at "--" just as whole names do, so this is the charge.
  EXPECT_EQ(read({"1", "2", "--", "--he"}).error, "not a number for the charge: \"--he\"");
  // A name that is whole is itself, though it begins a longer one.
  constexpr std::array<console::Column, 2> columns{{
      {console::Role::entry, "a", "a", console::Shown::entry, {.name = "in", .value_name = "A", .help = "a"}},
      {console::Role::entry, "b", "b", console::Shown::entry, {.name = "inside", .value_name = "B", .help = "b"}},
  }};
  // "in" is a whole name and also the start of "inside". The exact match has to be tried before
  // the prefixes, or --in would be ambiguous and could never be given. The plain 2 then goes to
  // the entry still free.
  constexpr console::ProgramOptions nested = console::program_options("nested", columns);
  const console::CommandLineReading whole =
      console::read_command_line(std::vector<std::string_view>{"--in=1", "2"}, nested);
  ASSERT_EQ(whole.error, "");
  EXPECT_EQ(whole.line.values[0], "1");
  EXPECT_EQ(whole.line.values[1], "2");
}

// An entry one character longer than the longest.
const std::string long_entry(console::longest_entry + 1, '1');

// Each row is a command line and its whole message. Where a line has several mistakes, the row
// also fixes which is reported: "--load=a --batch --b=1" names the ambiguous option, not the pair
// that does not go together.
TEST(Options, UsageErrors) {
  struct Case {
    // Views, so the texts must outlive the table: they are literals or long_entry, which lives at
    // namespace scope.
    std::vector<std::string_view> arguments;
    // A string and not a view, because the messages for overlong entries are joined at run time
    // and a view of the joined text would dangle.
    std::string error;
  };
  // clang-format off
  for (const Case& c : {
      // Some rows depend on how arguments are shared out. In "1 --powder=2 3 4" the named powder
      // gives up its place even to the 1 before it, so 1 is the price, 3 the charge and 4 one too
      // many. In "--per 1 2 3" the 1 is the value of --per, which leaves the charge missing.
      // Swapped neighbours count as less than two edits: "--pre" suggests --per, while "--csv",
      // two edits from --case, suggests nothing.
      Case{{"--pwder=1"}, "unknown option \"--pwder=1\"; did you mean --powder?"},
      Case{{"--prcie", "2"}, "unknown option \"--prcie\"; did you mean --price?"},
      Case{{"-charge=3"}, "unknown option \"-charge=3\"; did you mean --charge?"},
      Case{{"--formt=csv"}, "unknown option \"--formt=csv\"; did you mean --format?"},
      Case{{"--colour"}, "unknown option \"--colour\"; try 'powder_charge --help'"},
      Case{{"-y"}, "unknown option \"-y\"; try 'powder_charge --help'"},
      Case{{"-x"}, "unknown option \"-x\"; did you mean --x?"},
      Case{{"---"}, "unknown option \"---\"; try 'powder_charge --help'"},
      Case{{"---=1"}, "unknown option \"---=1\"; try 'powder_charge --help'"},
      Case{{"1", "2", "-5"}, "unknown option \"-5\"; an entry is never negative"},
      Case{{"1", "abc", "3"}, "not a number for the price: \"abc\""},
      Case{{"--charge="}, "not a number for the charge: \"\""},
      Case{{"1", "2", "3", "4"}, "one entry too many: \"4\""},
      Case{{"1", "2"}, "the charge is missing"},
      Case{{"--price=2"}, "the powder is missing"},
      Case{{"1", "--powder=2", "3", "4"}, "one entry too many: \"4\""},
      Case{{"--powder=1", "--powder=2"}, "the powder is given twice"},
      Case{{"--case=1", "--case=2"}, "the case is given twice"},
      Case{{"--charge"}, "option '--charge' needs a value"},
      Case{{"--batch=yes"}, "option '--batch' takes no value"},
      Case{{"--format=xml", "1", "2", "3"}, "--format is text, csv, json, table, svg or chart, not \"xml\""},
      Case{{"--units", "si"}, "--units is imperial or metric, not \"si\""},
      Case{{"--reloads=0", "1", "2", "3"}, "--reloads is a whole number from 1 to 16,777,216, not \"0\""},
      Case{{"--reloads=2.5", "1", "2", "3"}, "--reloads is a whole number from 1 to 16,777,216, not \"2.5\""},
      Case{{"--reloads=16777217", "1", "2", "3"}, "--reloads is a whole number from 1 to 16,777,216, not \"16777217\""},
      Case{{"--batch", "--load=308"}, "--load and --batch do not go together: a batch's loads are its rows"},
      Case{{"1", "25", "45kg"}, "unknown unit \"kg\" for the charge: \"45kg\" (it takes gr, g)"},
      Case{{"1xy", "25", "45"}, "unknown unit \"xy\" for the powder: \"1xy\" (it takes lb, oz, kg, g)"},
      Case{{"1", "25g", "45"}, "not a number for the price: \"25g\""},
      Case{{"--case=1g", "1", "2", "3"}, "not a number for the case: \"1g\""},
      Case{{"--batch", "--delimiter=|"}, "--delimiter is ',', ';' or tab, not \"|\""},
      Case{{"--batch", "--column=speed=MV"},
           "--column is ENTRY=HEADER, ENTRY named as its option, not \"speed=MV\""},
      Case{{"--batch", "--column=charge="}, "--column is ENTRY=HEADER, ENTRY named as its option, not \"charge=\""},
      Case{{"--batch", "--column=charge=a", "--column=charge=b"}, "--column names the charge's column twice"},
      Case{{"--load=a", "--load=b"}, "--load is given twice"},
      Case{{"--format=csv"}, "the conversation takes no option: \"--format=csv\" needs entries or --batch"},
      Case{{"--units=metric", "--case=1"}, "the conversation takes no option: \"--units=metric\" needs entries or --batch"},
      Case{{"--"}, "the conversation takes no option: \"--\" needs entries or --batch"},
      Case{{"\x1b[2J"}, "not a number for the powder: \"\\x1b[2J\""},
      Case{{"1", "2", "40:46"}, "the ladder \"40:46\" for the charge has a part missing: START:STOP:STEP"},
      Case{{"1", "2", "40:46:-1"}, "the ladder \"40:46:-1\" for the charge steps away from its STOP"},
      Case{{"--case=1,2", "1", "2", "3"}, "not a number for the case: \"1,2\""},
      Case{{"--reloads=1:5:1", "1", "2", "3"},
           "--reloads is a whole number from 1 to 16,777,216, not \"1:5:1\""},
      Case{{"--per=50,0", "1", "2", "3"}, "--per is whole numbers from 1, not \"50,0\""},
      Case{{"--per", "1", "2", "3"}, "the charge is missing"},
      Case{{"--per=1,2,3,4,5,6,7,8,9", "1", "2", "3"}, "--per takes at most 8 numbers, not \"1,2,3,4,5,6,7,8,9\""},
      Case{{"--per=20", "--per=50", "1", "2", "3"}, "--per is given twice"},
      Case{{"--per", "20,50", "1", "2", "3", "--pe=20"}, "--per is given twice"},
      // The options of the files and of the ladders by their prefixes too.
      Case{{"--pe=0", "1", "2", "3"}, "--per is whole numbers from 1, not \"0\""},
      Case{{"--batch", "--del=|"}, "--delimiter is ',', ';' or tab, not \"|\""},
      Case{{"--batch", "--col=speed=MV"}, "--column is ENTRY=HEADER, ENTRY named as its option, not \"speed=MV\""},
      Case{{"--loads=a", "--loads-f=b"}, "--loads-file is given twice"},
      Case{{"--lo=a"}, "ambiguous option \"--lo=a\": --load or --loads-file"},
      Case{{"--load=a", "--batch", "--b=1"}, "ambiguous option \"--b=1\": --bullet, --bullets-on-hand or --batch"},
      Case{{"1", "2", "-1:1:1"}, "unknown option \"-1:1:1\"; an entry is never negative"},
      Case{{"1", "2", "-1,1"}, "unknown option \"-1,1\"; an entry is never negative"},
      // A lone "-" is an entry, not an option.
      Case{{"1", "2", "-"}, "not a number for the charge: \"-\""},
      // The suggestion within one edit of a short name, two of a longer
      // one, and none at the limit itself.
      Case{{"--cse=1"}, "unknown option \"--cse=1\"; did you mean --case?"},
      Case{{"--csv"}, "unknown option \"--csv\"; try 'powder_charge --help'"},
      Case{{"--rlods=2"}, "unknown option \"--rlods=2\"; did you mean --reloads?"},
      Case{{"--rlds=2"}, "unknown option \"--rlds=2\"; try 'powder_charge --help'"},
      // A prefix names the one option it begins; several are named.
      Case{{"--form"}, "option '--format' needs a value"},
      Case{{"--pr=1", "1", "2", "3"}, "ambiguous option \"--pr=1\": --price, --primer or --primers-on-hand"},
      Case{{"--p", "1"}, "ambiguous option \"--p\": --powder, --price, --primer, --per, --primers-on-hand or --plot"},
      Case{{"--c=1"}, "ambiguous option \"--c=1\": --charge, --case, --cases-on-hand or --column"},
      Case{{"--=1"}, "unknown option \"--=1\"; try 'powder_charge --help'"},
      // Options without a value say so, --help and --version too.
      Case{{"--help=foo"}, "option '--help' takes no value"},
      Case{{"--version=2"}, "option '--version' takes no value"},
      Case{{"--he=1"}, "option '--help' takes no value"},
      Case{{"--bat=yes"}, "option '--batch' takes no value"},
      // The limit of an entry, as typed or read from a batch.
      Case{{std::string_view(long_entry), "2", "3"},
           "the powder is too long: \"" + std::string(40, '1') + "\"... (at most 122,880 characters)"},
      Case{{"--bullet", std::string_view(long_entry), "1", "2", "3"},
           "the bullet is too long: \"" + std::string(40, '1') + "\"... (at most 122,880 characters)"},
      Case{{"--pre=50", "1", "2", "3"}, "unknown option \"--pre=50\"; did you mean --per?"}}) {
    // clang-format on
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    // The whole text is compared, so the quoting counts as well: the escape character typed in one
    // row must come back as the four visible characters \x1b and never raw, where a terminal would
    // act on it.
    EXPECT_EQ(read(c.arguments).error, c.error);
  }
}

// An argument's limit counts characters, of one byte or several: one of
// the longest is read (and refused as no number, but for the digits), one
// character more is too long.
TEST(Options, TheLimitCountsCharacters) {
  // One, three and four bytes in UTF-8. At the limit of 122,880 characters the texts are 122,880,
  // 368,640 and 491,520 bytes long, so a limit counted in bytes would refuse the last two.
  for (const std::string_view character : {"1", "\xE8\xA1\xA8", "\xF0\x9D\x84\x9E"}) {  // 1, 表, 𝄞
    std::string longest;
    for (std::size_t i = 0; i < console::longest_entry; ++i) longest += character;
    // The size in bytes tells the three rounds apart in a failure without printing the huge text.
    SCOPED_TRACE(longest.size());
    const std::string more = longest + std::string(character);
    // Only the kind of refusal is checked: the longest text may still be turned down as no number,
    // but not for its length.
    EXPECT_FALSE(read({longest, "2", "3"}).error.starts_with("the powder is too long"))
        << read({longest, "2", "3"}).error;
    EXPECT_TRUE(read({"--bullet", longest, "1", "2", "3"}).error.find("too long") == std::string::npos);
    EXPECT_TRUE(read({more, "2", "3"}).error.starts_with("the powder is too long: \""));
    // The limit holds for an option's value as for an entry given by place, and the message names
    // the one at fault.
    EXPECT_TRUE(read({"--bullet", more, "1", "2", "3"}).error.starts_with("the bullet is too long: \""));
  }
}

TEST(Options, BatchFilesAndTheirReading) {
  // With --batch the plain arguments are files and no longer entries, wherever they stand between
  // the options. An entry can then be given only by name, as the powder is here.
  const console::CommandLineReading reading =
      read({"--batch", "a.csv", "--powder=1lb", "-", "--delimiter=tab", "--column=charge=Charge (gr)", "b.csv"});
  EXPECT_EQ(reading.error, "");
  EXPECT_EQ(reading.line.mode, console::Mode::batch);
  // The files keep the order they were typed in, and "-" is kept among them as it stands, not
  // refused as an option.
  EXPECT_EQ(reading.line.files, (std::vector<std::string_view>{"a.csv", "-", "b.csv"}));
  EXPECT_EQ(reading.line.values[0], "1lb");
  // The word "tab" stands for the character, which is awkward to type in a shell.
  EXPECT_EQ(reading.line.delimiter, '\t');
  ASSERT_EQ(reading.line.renamed_count, 1U);
  // The index is the entry's place in values: 0 is the powder, 1 the price and 2 the charge.
  EXPECT_EQ(reading.line.renamed[0].entry, 2U);
  // The header is kept as typed, with its capital, blank and brackets.
  EXPECT_EQ(reading.line.renamed[0].header, "Charge (gr)");
  // Entries given as arguments are not files.
  EXPECT_TRUE(read({"1", "2", "3"}).line.files.empty());
}

TEST(Options, UnitsAloneHoldTheConversationASavedLoadIsOneLoad) {
  // Units alone leave the conversation as it is. Other options without an entry or --batch are
  // refused there, as "--format=csv" is in UsageErrors.
  const console::CommandLineReading metric = read({"--units=metric"});
  EXPECT_EQ(metric.error, "");
  EXPECT_EQ(metric.line.mode, console::Mode::conversation);
  EXPECT_EQ(metric.line.units, console::Units::metric);
  // Only the charge is given, yet neither powder nor price is reported missing, as they would be
  // without --load. The name and the path are just recorded in the reading.
  const console::CommandLineReading saved = read({"--load=308 Win", "--loads-file=x.csv", "--charge=45"});
  EXPECT_EQ(saved.error, "");
  EXPECT_EQ(saved.line.mode, console::Mode::one_load);
  EXPECT_EQ(saved.line.load_name, "308 Win");
  EXPECT_EQ(saved.line.loads_file, "x.csv");
}

TEST(Options, AWholeNumberOfReloadsUpToTwoToTheTwentyFourth) {
  // 16777216 is 2^24, the end of the range in which a float holds every whole number. The first
  // value past it, 16777217, is refused in UsageErrors.
  EXPECT_EQ(read({"--reloads=16777216", "1", "2", "3"}).error, "");
  // The first 1 belongs to --reloads. If it were left among the entries there would be four of
  // them, and the line would fail with one entry too many.
  EXPECT_EQ(read({"--reloads", "1", "1", "2", "3"}).error, "");
}

TEST(Options, HelpAndVersionTexts) {
  const console::Usage usage{"Usage: x\n", "Summary.\n", "causes", "  x 1 2 3\n"};
  const std::string help = console::help_text(program, usage);
  EXPECT_TRUE(help.starts_with("Usage: x\n\nSummary.\n")) << help;
  // Each option's line from the table, its text from the 20th column.
  EXPECT_NE(help.find("Options:\n"
                      "  --powder=POUNDS  the weight of the supply (kilograms with --units=metric)\n"
                      "  --price=COST     the price of the supply\n"
                      "  --charge=GRAINS  the weight of one charge (grams with --units=metric)\n"
                      "  --bullet=COST    the cost of a bullet (0 by default)\n"
                      "  --primer=COST    the cost of a primer (0 by default)\n"
                      "  --case=COST      the cost of a case (0 by default)\n"
                      "  --reloads=N      the times a case is loaded, from 1 (1 by default)\n"
                      "  --per=N[,N]...   the cost of N rounds too, for each N (a box of 50: --per=50)\n"
                      "  --rounds=N       N rounds of each load: their powder, cost and totals\n"
                      "  --bullets-on-hand=N  N bullets on the shelf: the rounds you can load now\n"
                      "  --primers-on-hand=N  N primers on the shelf: the rounds you can load now\n"
                      "  --cases-on-hand=N  N cases on the shelf: the rounds you can load now\n"
                      "  --batch          read loads from the files named, or standard input\n"
                      "  --format=FORMAT  text (the result block), csv, json, table, svg or chart\n"
                      "  --units=UNITS    imperial (the default) or metric\n"
                      "  --delimiter=SEP  a batch's fields separated by SEP alone: ',', ';' or tab\n"
                      "  --output-delimiter=SEP  csv written with SEP: ',', ';' or tab (a batch's own)\n"
                      "  --encoding=ENC   a file's text is utf-8 or windows-1252, not guessed\n"
                      "  --column=ENTRY=HEADER  the batch's column named HEADER is ENTRY's\n"
                      "  --load=NAME      the load named NAME in the loads file\n"
                      "  --loads-file=FILE  the loads file instead of the one in XDG_CONFIG_HOME\n"
                      "  --x=COLUMN       a picture's x axis is COLUMN (svg, chart)\n"
                      "  --plot=COLUMNS   a picture draws these results, COLUMN[,COLUMN]...\n"
                      "  --list-loads     write the loads file's names, one a line\n"
                      "  --               end the options: what follows are entries\n"
                      "  -h, --help       show this text and exit\n"
                      "  -V, --version    show the program's name and version and exit\n"
                      "\n"
                      "Exit status:\n"),
            std::string::npos)
      << help;
  // The causes are put in brackets by help_text itself; the caller passes the bare words.
  EXPECT_NE(help.find("(causes)"), std::string::npos);
  // The examples, then where bugs go (where the build names it) and where the manual is.
  EXPECT_NE(help.find("Examples:\n  x 1 2 3\n"), std::string::npos) << help;
  // The expected end of the help is built up here because it differs between builds: the line for
  // bugs appears only where an address is set, the one for the manual only outside Windows.
  std::string closing;
  if (console::bug_address[0] != '\0') closing += std::string("\nReport bugs to: ") + console::bug_address + "\n";
#if !defined(_WIN32)
  // The Windows zip has no manual pages.
  closing += (closing.empty() ? "\n" : "") + std::string("Full documentation: man powder_charge\n");
#endif
  // Comparing the end, and not just searching for it, makes sure that nothing follows. The blank
  // line after the examples comes from whichever closing line is first, so there is exactly one
  // before the closing lines.
  EXPECT_TRUE(help.ends_with("Examples:\n  x 1 2 3\n" + closing)) << help;
  const std::string version = console::version_text("powder_charge");
  // The check stops before the version number, so a new release does not break it.
  EXPECT_TRUE(version.starts_with("powder_charge (reloading-calculators) ")) << version;
  EXPECT_NE(version.find("\nCopyright (C) 2026 The Reloading Calculators authors\n"), std::string::npos);
  EXPECT_NE(version.find("License MIT"), std::string::npos);
  EXPECT_NE(version.find("There is NO WARRANTY, to the extent permitted by law.\n"), std::string::npos);
}

}  // namespace
