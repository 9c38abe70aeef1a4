// SPDX-License-Identifier: MIT
// Both programs driven through pipes, as a script would drive them: the
// exact bytes of standard output and standard error, and the exit status.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/fault_stop.hpp"
#include "support/run_program.hpp"
#include "support/temporary_folder.hpp"

namespace {

using test_support::ProgramRun;
using test_support::run_program;

// Namespace-scope strings in one file are initialised in the order they are defined, so this one
// must stay above the introductions and the closing that join it in; moved below them, it would
// still be empty when they copy it.
const std::string credit_block =
    "                     Reloading Calculators, by the Reloader's Bench team\n"
    "                            Written for hand loaders\n";

const std::string game_weight_introduction =
    "\n\n"
    "              This program determines the Optimum Game Weight\n"
    "        for specific bullet type, bullet weight, and bullet velocity.\n"
    "       This program is derived from the formula given in the Lyman\n"
    "     47th Edition Reloading Handbook.  This is only a guide and should\n"
    "       NOT be used exclusively to determine the bullets you use for\n"
    "                          ANY specific game.\n"
    "\n"
    "     The Author of this progam assumes NO liability for any damages\n"
    "                      resulting from its use.\n"
    "\n" +
    credit_block +
    "\n\n"
    "                   Please press any key to continue...\n";

const std::string game_weight_explanation =
    "\n\n"
    "              Varment bullets are hollow points or other\n"
    "             types that fragment readily to prevent over\n"
    "                    penetration on small game.\n"
    "\n"
    "       Large game bullets are solid or full metal jacket types\n"
    "     designed to give the maximum penetration needed for large game.\n"
    "\n";

// The prompts carry no line end. Through a pipe nothing echoes the entries, so the expected output
// runs straight from one prompt into the next.
const std::string weight_prompt = "      Enter the weight of the bullet in grains: ";
const std::string velocity_prompt = "  Enter the bullet velocity in feet per second: ";
const std::string rule = std::string(74, '=') + "\n";
// The leading line end closes the line before the question; the blank at the end separates it from
// the echoed answer.
const std::string question = "\n       Would you like to do another (y or n)? ";
// The first line end finishes the row of the question and its answer, the second leaves an empty
// row above the credit.
const std::string closing = "\n\n" + credit_block;
// These 25 columns count towards the 80 that a refusal may take, so a change of wording also
// changes how much refused text the tests below expect to see.
const std::string refusal_hint = " (type digits, like 42.5)";

// The figures are passed as text, so that rounding and the number of decimals are compared
// exactly. The first line end closes the row of the velocity prompt, and it is written before the
// weights are worked out: the overflow test finds it as the last output.
std::string game_weight_results(const std::string& varment, const std::string& large_game, const std::string& energy) {
  return "\n" + rule + "   Optimum Game weight for a varment bullet is  " + varment + " pounds.\n" +
         "Optimum Game weight for a large game bullet is  " + large_game + " pounds.\n" + rule +
         " The Kinetic energy for either bullet is " + energy + " footpounds.\n";
}

// The names give the bullet weight and the velocity. In both passes the large game figure is three
// times the varment one: 3 x 303.75 = 911.25 and 3 x 49.56 = 148.68.
const std::string pass_150_3000 =
    game_weight_explanation + weight_prompt + velocity_prompt + game_weight_results("303.75", "911.25", "2999.13");
const std::string pass_55_3200 =
    game_weight_explanation + weight_prompt + velocity_prompt + game_weight_results("49.56", "148.68", "1251.19");

ProgramRun game_weight(const std::string& input) { return run_program(GAME_WEIGHT_PATH, input); }

// Checks only standard error and the status, so each caller compares the output itself. EXPECT
// rather than ASSERT lets one failed run report both.
void expect_clean_end(const ProgramRun& run) {
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.exit_code, 0);
}

TEST(GameWeightScripted, OnePassAnsweredN) {
  const ProgramRun run = game_weight("150\n3000\nn\n");
  EXPECT_EQ(run.out, game_weight_introduction + pass_150_3000 + question + "n" + closing);
  expect_clean_end(run);
}

TEST(GameWeightScripted, AnswerYStartsAFreshPass) {
  // The echo keeps the case that was typed, so yes goes into the expected output as it is,
  // followed by a line end before the next pass.
  for (const char* yes : {"y", "Y"}) {
    SCOPED_TRACE(yes);
    const ProgramRun run = game_weight("150\n3000\n" + std::string(yes) + "\n55\n3200\nn\n");
    EXPECT_EQ(run.out, game_weight_introduction + pass_150_3000 + question + yes + "\n" + pass_55_3200 + question +
                           "n" + closing);
    expect_clean_end(run);
  }
}

TEST(GameWeightScripted, AnyOtherAnswerEndsTheRun) {
  struct Answer {
    std::string typed;
    std::string echoed;
  };
  // Only the first visible character is echoed: "no thanks" gives n, and in "  n  y" the n
  // decides. A line of blanks counts as Enter and echoes nothing, as do the two control
  // characters. The two-byte letter comes back whole.
  for (const Answer& answer :
       {Answer{"\n", ""}, Answer{"no thanks\n", "n"}, Answer{"x\n", "x"}, Answer{"\x1b\n", ""}, Answer{"\x03\n", ""},
        Answer{"\xc3\xa9\n", "\xc3\xa9"}, Answer{" \t \n", ""}, Answer{"  n  y\n", "n"}}) {
    SCOPED_TRACE(testing::PrintToString(answer.typed));
    // A complete second set of entries follows the answer, so that a program which wrongly went on
    // would show a second pass here and fail the comparison.
    const ProgramRun run = game_weight("150\n3000\n" + answer.typed + "150\n3000\nn\n");
    EXPECT_EQ(run.out, game_weight_introduction + pass_150_3000 + question + answer.echoed + closing);
    expect_clean_end(run);
  }
}

TEST(GameWeightScripted, BlanksAroundTheAnswerAreSkipped) {
  // As a here-document with indented lines gives them.
  const ProgramRun run = game_weight("  150\n\t3000\n   y  \n 55 3200\n\tn\n");
  EXPECT_EQ(run.out,
            game_weight_introduction + pass_150_3000 + question + "y\n" + pass_55_3200 + question + "n" + closing);
  expect_clean_end(run);
}

TEST(GameWeightScripted, ByteOrderMarkAtTheStartIsSkipped) {
  // The literal is split because a hexadecimal escape takes in as many hexadecimal digits as
  // follow it: joined, the 150 would become part of the last escape.
  const ProgramRun run = game_weight(
      "\xEF\xBB\xBF"
      "150\n3000\nn\n");
  EXPECT_EQ(run.out, game_weight_introduction + pass_150_3000 + question + "n" + closing);
  EXPECT_EQ(run.err, "");
  // Only at the very start: elsewhere it is text that is not a number.
  const ProgramRun later = game_weight(
      "150\n\xEF\xBB\xBF"
      "3000\n3000\nn\n");
  // The refused entry is the velocity, after 150 was taken as the weight. The mark is written as
  // an escape, which makes an otherwise invisible character readable in the message.
  EXPECT_EQ(later.err, "game_weight: not a number: \"\\u{FEFF}3000\"" + refusal_hint + "\n");
}

TEST(GameWeightScripted, EachPromptArrivesBeforeItsAnswerIsAwaited) {
  // Each pair is a text to wait for and the input to send once it has come. A prompt held back in
  // a buffer would stall the exchange. The first pair sends nothing, as no key is needed when
  // input is a pipe, and "55 3200" answers two prompts, so the second velocity prompt has no pair.
  const ProgramRun run = test_support::run_conversation(GAME_WEIGHT_PATH, {{"continue...\n", ""},
                                                                           {weight_prompt, "150\n"},
                                                                           {velocity_prompt, "3000\n"},
                                                                           {"(y or n)? ", "y\n"},
                                                                           {weight_prompt, "55 3200\n"},
                                                                           {"(y or n)? ", "n\n"}});
  EXPECT_EQ(run.out,
            game_weight_introduction + pass_150_3000 + question + "y\n" + pass_55_3200 + question + "n" + closing);
  expect_clean_end(run);
}

TEST(GameWeightScripted, StandardOutputComesBeforeAMessageInACombinedLog) {
  // Standard error on the same pipe as standard output, as 2>&1 makes it.
  test_support::RunOptions combined;
  combined.errors_to_output = true;
  const ProgramRun run = run_program(GAME_WEIGHT_PATH, "abc\n150 3000\nn\n", combined);
  // With both streams on one pipe, the order of the bytes is the order of the writes: the prompt
  // has to be flushed before the message goes out. Of the two line ends after the hint, the first
  // ends the message and the second is the one standard output gets before a repeated prompt.
  EXPECT_EQ(run.out, game_weight_introduction + game_weight_explanation + weight_prompt +
                         "game_weight: not a number: \"abc\"" + refusal_hint + "\n\n" + weight_prompt +
                         velocity_prompt + game_weight_results("303.75", "911.25", "2999.13") + question + "n" +
                         closing);
}

TEST(GameWeightScripted, EntriesAndAnswerShareLines) {
  // Both entries on one line; then the answer on the line of the last entry.
  EXPECT_EQ(game_weight("150 3000\nn\n").out, game_weight_introduction + pass_150_3000 + question + "n" + closing);
  // Empty lines are skipped while an entry is awaited, as around the 55 here. At the question an
  // empty line would be an answer, but the y already stands on the line of the last entry.
  const ProgramRun run = game_weight("  150\t 3000   y\n\n\n55\n\n3200 n\n");
  EXPECT_EQ(run.out,
            game_weight_introduction + pass_150_3000 + question + "y\n" + pass_55_3200 + question + "n" + closing);
  expect_clean_end(run);
}

// LF, CR LF, CR NUL and a lone CR (old Mac files) each end one line, so
// an answer on its own line after the entries is taken from that line.
TEST(GameWeightScripted, EachLineEndEndsOneLine) {
  for (const std::string& line_end :
       {std::string("\n"), std::string("\r\n"), std::string("\r\0", 2), std::string("\r")}) {
    SCOPED_TRACE(testing::PrintToString(line_end));
    std::string input;
    // If CR LF counted as two line ends, the LF left after 3000 would be an empty line at the
    // question, hence Enter, and the run would end after one pass.
    for (const std::string line : {"150", "3000", "y", "55 3200", "n"}) input += line + line_end;
    const ProgramRun run = game_weight(input);
    EXPECT_EQ(run.out,
              game_weight_introduction + pass_150_3000 + question + "y\n" + pass_55_3200 + question + "n" + closing);
    expect_clean_end(run);
  }
}

// An empty line between answers is Enter, whatever its line ends.
TEST(GameWeightScripted, EmptyLineWithCrLineEndsIsEnter) {
  // The CR after 3000 ends the entry's line, the next one is the empty line that answers the
  // question, and the y behind it is not acted on.
  const ProgramRun run = game_weight("150\r3000\r\r\ry\r");
  EXPECT_EQ(run.out, game_weight_introduction + pass_150_3000 + question + closing);
  expect_clean_end(run);
}

TEST(GameWeightScripted, TextThatIsNotANumberIsAskedAgain) {
  // A refusal drops the rest of its line. After abc the 3000 beside it is discarded, so 150
  // becomes the weight; "12,5" is then refused as the velocity and the next 3000 is taken. Had the
  // first 3000 been kept, the weight would be 3000 and the results would differ.
  const ProgramRun run = game_weight("abc 3000\n150\n12,5\n3000\nn\n");
  EXPECT_EQ(run.out, game_weight_introduction + game_weight_explanation + weight_prompt + "\n" + weight_prompt +
                         velocity_prompt + "\n" + velocity_prompt + game_weight_results("303.75", "911.25", "2999.13") +
                         question + "n" + closing);
  EXPECT_EQ(run.err, "game_weight: not a number: \"abc\"" + refusal_hint + "\ngame_weight: not a number: \"12,5\"" +
                         refusal_hint + "\n");
  // Refusals do not affect the status: once good entries follow, the run ends with 0.
  EXPECT_EQ(run.exit_code, 0);
}

// Whatever is typed, a refusal's line fits 80 columns: wide characters take
// two, an escaped one the length of its escape, written once.
TEST(GameWeightScripted, RefusalsFitEightyColumnsForAnyEntry) {
  std::string wide;
  std::string overrides;
  for (int i = 0; i < 20; ++i) {
    wide += "\xe6\xbc\xa2";       // 漢
    overrides += "\xe2\x80\xae";  // U+202E
  }
  const ProgramRun run = game_weight(wide + "\n" + overrides + "\n150 3000 n\n");
  // The fixed text takes 57 columns: 28 up to and including the opening quote, 4 for the closing
  // quote and dots, 25 for the hint. That leaves 23. Eleven wide characters take 22, at three
  // bytes each, and a twelfth would not fit; two escapes of 8 columns take 16, and a third would
  // make 24.
  EXPECT_EQ(run.err, "game_weight: not a number: \"" + wide.substr(0, 11 * 3) + "\"..." + refusal_hint +
                         "\ngame_weight: not a number: \"\\u{202E}\\u{202E}\"..." + refusal_hint + "\n");
  EXPECT_EQ(run.exit_code, 0);
}

TEST(GameWeightScripted, RefusedTextIsEscapedAndShortened) {
  const ProgramRun run =
      game_weight("\x1b[31mred\x7f " + std::string(50, 'x') + "\n" + std::string(60, '9') + "nine\n150 3000 n\n");
  // The first entry ends at the blank, so the 50 x's are dropped with the rest of the line. Its
  // text takes 15 columns with both escapes, fits in the 23 available and gets no dots. The second
  // is cut to 23 nines.
  EXPECT_EQ(run.err, "game_weight: not a number: \"\\x1b[31mred\\x7f\"" + refusal_hint +
                         "\n"
                         // Cut so that the line takes 80 columns.
                         "game_weight: not a number: \"99999999999999999999999\"..." +
                         refusal_hint + "\n");
  EXPECT_EQ(run.exit_code, 0);
}

// An answer that is a control or format character is not echoed raw into
// the transcript: a bidirectional override or a byte-order mark would
// garble what comes after it, and a lone combining mark would land on the
// question; so for the format characters and fillers the Unicode data lists.
TEST(GameWeightScripted, AnswerThatDoesNotShowIsNotEchoed) {
  for (const std::string answer : {"\xe2\x80\xae", "\xef\xbb\xbf", "\x1b", "\x7f", "\xd8\x80", "\xf0\x9d\x85\xb3",
                                   "\xf3\xa0\x80\x81", "\xe3\x85\xa4", "\xcc\x81"}) {
    SCOPED_TRACE(testing::PrintToString(answer));
    const ProgramRun run = game_weight("150 3000\n" + answer + "\n");
    EXPECT_EQ(run.out, game_weight_introduction + pass_150_3000 + question + closing);
    expect_clean_end(run);
  }
}

TEST(GameWeightScripted, EndOfInputBeforeTheEntries) {
  struct Case {
    std::string input;
    std::string out;
  };
  for (const Case& c :
       {Case{"", game_weight_introduction + game_weight_explanation + weight_prompt + "\n"},
        Case{"150\n", game_weight_introduction + game_weight_explanation + weight_prompt + velocity_prompt + "\n"},
        Case{"150", game_weight_introduction + game_weight_explanation + weight_prompt + velocity_prompt + "\n"},
        Case{"150 3000 y\n", game_weight_introduction + pass_150_3000 + question + "y\n" + game_weight_explanation +
                                 weight_prompt + "\n"}}) {
    SCOPED_TRACE(testing::PrintToString(c.input));
    const ProgramRun run = game_weight(c.input);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, "game_weight: input ended before the entries were complete\n");
    EXPECT_EQ(run.exit_code, 1);
  }
}

TEST(GameWeightScripted, EndOfInputAtTheQuestionEndsTheRun) {
  // Here the end of input stands for an answer other than y: the closing is written and the status
  // is 0, unlike an end before the entries, which gives 1.
  const ProgramRun run = game_weight("150 3000");
  EXPECT_EQ(run.out, game_weight_introduction + pass_150_3000 + question + closing);
  expect_clean_end(run);
}

TEST(GameWeightScripted, OverflowIsTheFaultStop) {
  const std::string stop = test_support::fault_stop_message("Overflow");
  // The varment game weight overflows: the blank line is the last output.
  ProgramRun run = game_weight("100000000\n1000000000000\nn\n");
  EXPECT_EQ(run.out, game_weight_introduction + game_weight_explanation + weight_prompt + velocity_prompt + "\n");
  EXPECT_EQ(run.err, stop);
  EXPECT_EQ(run.exit_code, 3);
  // An entry beyond single precision overflows on its store.
  run = game_weight("1e39\n3000\nn\n");
  EXPECT_EQ(run.out, game_weight_introduction + game_weight_explanation + weight_prompt);
  EXPECT_EQ(run.err, stop);
  EXPECT_EQ(run.exit_code, 3);
}

TEST(GameWeightScripted, FailedWriteEndsWithStatusOne) {
  test_support::RunOptions full;
  // Linux's /dev/full refuses each write with ENOSPC, which is where the message's last words come
  // from.
  full.output_to_dev_full = true;
  const ProgramRun run = run_program(GAME_WEIGHT_PATH, "150\n3000\nn\n", full);
  EXPECT_EQ(run.err, "game_weight: cannot write standard output: No space left on device\n");
  EXPECT_EQ(run.exit_code, 1);
}

TEST(GameWeightScripted, LongLinesInBoundedMemory) {
  // An ordinary run gives the baseline, so that the comparison at the end measures what the long
  // line adds and not what the program needs anyway.
  const ProgramRun small = game_weight("150 3000\nn\n");
  // 50 MB of text that is not a number, then the real entries, written to a
  // file a megabyte at a time so that this process stays small.
  const test_support::TemporaryFolder folder{"long_line"};
  const std::string path = folder.file("input");
  {
    // The inner block closes the stream, which flushes it, before the program opens the file.
    std::ofstream file(path, std::ios::binary);
    const std::string megabyte(1'000'000, 'x');
    for (int i = 0; i < 50; ++i) file << megabyte;
    file << " 12\n150 3000\nn\n";
  }
  test_support::RunOptions from_file;
  from_file.input_file = path;
  const ProgramRun garbage = run_program(GAME_WEIGHT_PATH, "", from_file);
  // The refusal fills 80 columns: 30 up to the opening quote, 17 x's, 4 for the closing quote and
  // dots, 29 for the limit. The 12 after the x's goes with the rest of the line, and 150 and 3000
  // come from the next one.
  EXPECT_EQ(garbage.err,
            "game_weight: entry too long: \"" + std::string(17, 'x') + "\"... (at most 122,880 characters)\n");
  EXPECT_EQ(garbage.exit_code, 0);
  EXPECT_NE(garbage.out.find("303.75"), std::string::npos);
  // The allowance is 10 MiB for a line of 50 MB, so holding the line in memory would fail.
  EXPECT_LT(garbage.peak_memory_kib - small.peak_memory_kib, 10 * 1024);
}

TEST(GameWeightScripted, HundredThousandCharacterEntries) {
  const std::string zeros(99'990, '0');
  // 0.000…15 × 10^99993 is 150; the velocity has 100,000 digits before its point.
  const ProgramRun run = game_weight("0." + zeros + "15e99993\n" + zeros + "3000.000\nn\n");
  EXPECT_EQ(run.out, game_weight_introduction + pass_150_3000 + question + "n" + closing);
  expect_clean_end(run);
  // A value too small for single precision is no fault: the weight comes out as 0.00 and the
  // status stays 0, whereas the huge entry below ends in the overflow stop.
  const ProgramRun tiny = game_weight("0." + zeros + "1 3000\nn\n");
  EXPECT_NE(tiny.out.find("varment bullet is  0.00 pounds"), std::string::npos);
  EXPECT_EQ(tiny.exit_code, 0);
  const ProgramRun huge = game_weight("1" + zeros + " 3000\nn\n");
  EXPECT_EQ(huge.err, test_support::fault_stop_message("Overflow"));
  EXPECT_EQ(huge.exit_code, 3);
}

// The limit counts characters: 122,880 of three or four bytes each are an
// entry, read whole through the pipe (and no number); one more is too long.
TEST(GameWeightScripted, TheLimitCountsCharacters) {
  for (const std::string_view character : {"\xE8\xA1\xA8", "\xF0\x9D\x84\x9E"}) {  // 表, 𝄞
    std::string longest;
    // The entry is 368,640 or 491,520 bytes long. A limit counted in bytes would refuse it as too
    // long instead of as no number.
    for (std::size_t i = 0; i < 122'880; ++i) longest += character;
    const ProgramRun at_limit = game_weight(longest + "\n150 3000\nn\n");
    EXPECT_TRUE(at_limit.err.starts_with("game_weight: not a number: \"" + std::string(character)))
        << at_limit.err.substr(0, 80);
    EXPECT_NE(at_limit.out.find("303.75"), std::string::npos);
    const ProgramRun longer = game_weight(longest + std::string(character) + "\n150 3000\nn\n");
    EXPECT_TRUE(longer.err.starts_with("game_weight: entry too long: \"" + std::string(character)))
        << longer.err.substr(0, 80);
    EXPECT_TRUE(longer.err.ends_with("\"... (at most 122,880 characters)\n"));
    EXPECT_NE(longer.out.find("303.75"), std::string::npos);
  }
}

// An entry of 122,880 characters, the longest, is read whole, on a line of
// its own, beside another or at the end of the input; one character more is
// refused as too long, with the limit, and the next line answers the prompt.
TEST(GameWeightScripted, EntriesAtTheLengthLimit) {
  constexpr std::size_t longest = 122'880;
  // The point counts as a character: 4 for "150." plus 122,876 zeros, and 5 for "3000." plus
  // 122,875, make 122,880 each. The zeros leave the values unchanged, so the usual results are
  // expected.
  const std::string weight = "150." + std::string(longest - 4, '0');
  const std::string velocity = "3000." + std::string(longest - 5, '0');
  const std::string whole = game_weight_introduction + pass_150_3000 + question + "n" + closing;
  // The second input puts both entries and the answer on one line of 245,763 characters, which
  // shows that the limit holds for an entry and not for a line.
  for (const std::string& input : {weight + "\n" + velocity + "\nn\n", weight + " " + velocity + " n\n"}) {
    const ProgramRun run = game_weight(input);
    EXPECT_EQ(run.out, whole);
    expect_clean_end(run);
  }
  // The velocity has neither a line end nor an answer after it: the end of input completes the
  // entry and then answers the question, so no n is echoed.
  const ProgramRun at_end = game_weight("150\n" + velocity);
  EXPECT_EQ(at_end.out, game_weight_introduction + pass_150_3000 + question + closing);
  expect_clean_end(at_end);

  // The added zero does not change the value, so only the length can cause this refusal.
  const ProgramRun longer = game_weight(weight + "0\n150 3000\nn\n");
  EXPECT_EQ(longer.err,
            "game_weight: entry too long: \"150." + std::string(13, '0') + "\"... (at most 122,880 characters)\n");
  EXPECT_EQ(longer.out, game_weight_introduction + game_weight_explanation + weight_prompt + "\n" + weight_prompt +
                            velocity_prompt + game_weight_results("303.75", "911.25", "2999.13") + question + "n" +
                            closing);
  EXPECT_EQ(longer.exit_code, 0);
}

// powder_charge

const std::string powder_introduction =
    "\n\n"
    "         This program determimes the number of bullets you can\n"
    "             load and the cost per bullet from a specified\n"
    "                  amount of powder and charge weight.\n"
    "\n" +
    credit_block +
    "\n"
    "                   Please press any key to continue...\n";

// All three prompts stand on one row because piped entries are not echoed. The last line end
// closes that row, so the results begin directly with the rule.
const std::string powder_prompts =
    "\n\n"
    "        Enter the weight of the powder in pounds: "
    "                Enter the the cost of the powder: "
    "    Enter the the weight of the charge in grains: "
    "\n";

std::string powder_results(const std::string& count, const std::string& cost) {
  return rule + "         The number of bullets you can load is  " + count + ".\n" +
         "                 The powder cost per bullet is $ " + cost + ".\n" + rule;
}

ProgramRun powder_charge(const std::string& input) { return run_program(POWDER_CHARGE_PATH, input); }

TEST(PowderChargeScripted, OnePassAnsweredN) {
  for (const char* input : {"1\n25\n45\nn\n", "1 25 45\nn\n", "1 25 45 n\n"}) {
    SCOPED_TRACE(testing::PrintToString(input));
    // One entry a line, all on one line, or the answer beside them give the same bytes. A pound is
    // 7000 grains: 7000 / 45 = 155.56 bullets, and 25 / 155.56 = 0.161 each.
    const ProgramRun run = powder_charge(input);
    EXPECT_EQ(run.out,
              powder_introduction + powder_prompts + powder_results("155.56", "0.161") + question + "n" + closing);
    expect_clean_end(run);
  }
}

TEST(PowderChargeScripted, AnswerYStartsAFreshPass) {
  // The second pass gives 8 x 7000 / 42.5 = 1317.65 bullets, at 150 / 1317.65 = 0.114 each.
  const ProgramRun run = powder_charge("1\n25\n45\ny\n8 150 42.5\nn\n");
  EXPECT_EQ(run.out, powder_introduction + powder_prompts + powder_results("155.56", "0.161") + question + "y\n" +
                         powder_prompts + powder_results("1317.65", "0.114") + question + "n" + closing);
  expect_clean_end(run);
}

TEST(PowderChargeScripted, EveryFaultIsTheFaultStop) {
  struct Fault {
    std::string entries;
    std::string name;
  };
  // The count is worked out first, then the cost divided by it. A charge of 0 gives 7000 / 0, or 0
  // / 0 when the powder is 0 too. With a charge of 45, no powder makes the count 0, so the cost is
  // 25 / 0 or 0 / 0. 1e38 pounds overflows when turned into grains, and 1e30 divided by a count of
  // 7e-35 overflows in the cost.
  for (const Fault& fault :
       {Fault{"1 25 0", "Divide by 0"}, Fault{"0 25 0", "Domain"}, Fault{"0 25 45", "Divide by 0"},
        Fault{"0 0 45", "Domain"}, Fault{"1e38 25 1", "Overflow"}, Fault{"1e-38 1e30 1", "Overflow"}}) {
    SCOPED_TRACE(fault.entries);
    const ProgramRun run = powder_charge(fault.entries + "\nn\n");
    // No results are shown even where the count itself could be worked out, as with "0 25 45".
    EXPECT_EQ(run.out, powder_introduction + powder_prompts);
    EXPECT_EQ(run.err, test_support::fault_stop_message(fault.name));
    EXPECT_EQ(run.exit_code, 3);
  }
}

TEST(PowderChargeScripted, EndOfInputBeforeTheEntries) {
  const ProgramRun run = powder_charge("1 25\n");
  // The third prompt is already out when the input ends. The line end that closes its row is the
  // same as after a complete set of entries, so the constant fits here too.
  EXPECT_EQ(run.out, powder_introduction + powder_prompts);
  EXPECT_EQ(run.err, "powder_charge: input ended before the entries were complete\n");
  EXPECT_EQ(run.exit_code, 1);
}

// A refusal of an entry of up to 20 characters fits an 80-column screen,
// the longer program name and its prefix included.
TEST(PowderChargeScripted, RefusalOfTwentyCharactersFitsEightyColumns) {
  const ProgramRun run = powder_charge(std::string(20, 'x') + "\n1 25 45\nn\n");
  ASSERT_FALSE(run.err.empty());
  // The position of the first line end is the width of the line, as the text is plain ASCII.
  // Uncut, it takes 30 columns up to the opening quote, 20 x's, the closing quote and 25 for the
  // hint: 76. Without a line end, find returns npos and the check fails.
  EXPECT_LE(run.err.find('\n'), 80U) << run.err;
}

}  // namespace
