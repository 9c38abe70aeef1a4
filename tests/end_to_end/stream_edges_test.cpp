// SPDX-License-Identifier: MIT
// The standard streams at their edges: a batch ended by a signal, a file
// size limit and a full disk leave whole rows, and at a terminal each row
// shows once it is whole; pipes left non-blocking are waited on; an input
// that cannot be read, --help and --version that cannot be written and a
// usage error with standard error closed end with their statuses; comments
// and blank lines of any length are skipped in a batch.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <string>
#include <vector>

#include "support/exec_command.hpp"
#include "support/run_program.hpp"
#include "support/temporary_folder.hpp"
#include "support/terminal_session.hpp"

namespace {

using test_support::ProgramRun;
using test_support::run_program;
using test_support::RunOptions;

const std::string game_weight = GAME_WEIGHT_PATH;
const std::string powder_charge = POWDER_CHARGE_PATH;

std::string repeated(const std::string& line, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += line;
  return text;
}

// A batch's header (empty but for csv) and the row of the load "150 3000",
// as the program itself writes them.
struct RowShape {
  std::string header;
  std::string row;
};

RowShape row_shape(const std::string& format) {
  const std::string command = game_weight + " --batch --format=" + format;
  const std::string one = run_program(command, "150 3000\n").out;
  const std::string two = run_program(command, "150 3000\n150 3000\n").out;
  const std::string row = two.substr(one.size());
  return {one.substr(0, one.size() - row.size()), row};
}

// How many rows `text` is: the header and that many whole rows, or -1.
long whole_rows(const std::string& text, const RowShape& shape) {
  if (!text.starts_with(shape.header)) return -1;
  const std::size_t rows_size = text.size() - shape.header.size();
  if (rows_size % shape.row.size() != 0) return -1;
  const long rows = static_cast<long>(rows_size / shape.row.size());
  return text == shape.header + repeated(shape.row, static_cast<int>(rows)) ? rows : -1;
}

// A batch whose standard input is a pipe kept open after `input`, so that
// the run waits for more, with its standard output in `output`; ended by
// `signal_number` once the output holds something. The status of waitpid().
int batch_ended_by(int signal_number, const std::string& format, const std::string& input, const std::string& output) {
  int in[2];
  if (::pipe(in) != 0) return -1;
  const pid_t child = ::fork();
  if (child < 0) {  // no child: nothing to signal, and kill(-1) would signal every process
    ::close(in[0]);
    ::close(in[1]);
    return -1;
  }
  if (child == 0) {
    ::dup2(in[0], STDIN_FILENO);
    ::close(in[0]);
    ::close(in[1]);
    ::dup2(::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDOUT_FILENO);
    ::signal(signal_number, SIG_DFL);
    test_support::exec_command(game_weight + " --batch --format=" + format);
  }
  ::close(in[0]);
  // The input is smaller than a pipe holds.
  const bool written = ::write(in[1], input.data(), input.size()) == static_cast<ssize_t>(input.size());
  struct stat status {};
  for (int waited = 0; written && waited < 10'000 && (::stat(output.c_str(), &status) != 0 || status.st_size == 0);
       ++waited) {
    ::poll(nullptr, 0, 1);
  }
  ::kill(child, signal_number);
  int wait_status = 0;
  ::waitpid(child, &wait_status, 0);
  ::close(in[1]);
  return wait_status;
}

TEST(WholeRows, ABatchEndedByASignalLeavesWholeRows) {
  for (const std::string format : {"csv", "json", "text"}) {
    const RowShape shape = row_shape(format);
    // More than one block of output, less input than a pipe holds.
    const std::string input = repeated("150 3000\n", 7000);
    for (const int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
      SCOPED_TRACE(format + ", signal " + std::to_string(signal_number));
      const test_support::TemporaryFolder folder{"rows_at_signal"};
      const int status = batch_ended_by(signal_number, format, input, folder.file("rows"));
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number) << status;
      const std::string text = folder.read("rows");
      EXPECT_GT(whole_rows(text, shape), 0) << text.size() << " bytes, ending " << text.substr(text.size() - 80);
    }
  }
}

// What came through standard output, a pipe, and the status of waitpid().
struct PipedBatch {
  bool started = false;  // the pipe could be made small
  std::string out;
  int status = -1;
};

// A batch of the loads in `input_path` started with its standard output
// on a pipe of at most `pipe_size` bytes, whose reading end is kept here.
// No core file is left by SIGQUIT.
struct StartedBatch {
  pid_t child = -1;
  int out = -1;  // the pipe's reading end
};

StartedBatch batch_into_a_small_pipe(int signal_number, const std::string& format, const std::string& input_path,
                                     int pipe_size) {
  int out[2];
  if (::pipe(out) != 0) return {};
  bool small = false;
#ifdef F_SETPIPE_SZ
  small = ::fcntl(out[0], F_SETPIPE_SZ, pipe_size) > 0 && ::fcntl(out[0], F_GETPIPE_SZ) <= pipe_size;
#endif
  const pid_t child = small ? ::fork() : -1;
  if (child == 0) {
    ::dup2(::open(input_path.c_str(), O_RDONLY), STDIN_FILENO);
    ::dup2(out[1], STDOUT_FILENO);
    ::close(out[0]);
    ::close(out[1]);
    const rlimit no_core{0, 0};
    ::setrlimit(RLIMIT_CORE, &no_core);
    ::signal(signal_number, SIG_DFL);
    test_support::exec_command(game_weight + " --batch --format=" + format);
  }
  ::close(out[1]);
  if (child < 0) {
    ::close(out[0]);
    return {};
  }
  return {child, out[0]};
}

// The pipe read to its end.
std::string read_to_the_end(int fd) {
  std::string text;
  char piece[4096];
  for (;;) {
    const ssize_t got = ::read(fd, piece, sizeof piece);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return text;
    text.append(piece, static_cast<std::size_t>(got));
  }
}

// What came through standard output, a pipe of two pages, read here: once
// `before_signal` bytes came through, the program is in the middle of
// writing its first block, which is larger, and `signal_number` is sent;
// the pipe is then read to its end.
PipedBatch batch_signalled_in_a_write(int signal_number, const std::string& format, const std::string& input_path,
                                      std::size_t before_signal) {
  PipedBatch batch;
  const StartedBatch started = batch_into_a_small_pipe(signal_number, format, input_path, 8192);
  if (started.child < 0) return batch;
  batch.started = true;
  char piece[4096];
  bool signalled = false;
  for (;;) {
    if (!signalled && batch.out.size() >= before_signal) {
      ::kill(started.child, signal_number);
      signalled = true;
    }
    const ssize_t got = ::read(started.out, piece, sizeof piece);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    batch.out.append(piece, static_cast<std::size_t>(got));
  }
  if (!signalled) ::kill(started.child, signal_number);
  ::waitpid(started.child, &batch.status, 0);
  ::close(started.out);
  return batch;
}

// The same through a pipe of one page that nobody reads: once its first
// bytes are in it, the program waits in a write, the rest of its first
// block still to go, and `signal_number` is sent. The status of waitpid()
// where the run ended within a few seconds; else -1, the run then killed.
// The pipe is read to its end once the run is over.
PipedBatch batch_signalled_while_nobody_reads(int signal_number, const std::string& format,
                                              const std::string& input_path) {
  PipedBatch batch;
  const StartedBatch started = batch_into_a_small_pipe(signal_number, format, input_path, 4096);
  if (started.child < 0) return batch;
  batch.started = true;
  pollfd first_bytes{started.out, POLLIN, 0};
  ::poll(&first_bytes, 1, 10'000);
  ::kill(started.child, signal_number);
  for (int waited = 0; waited < 5'000; waited += 10) {
    if (::waitpid(started.child, &batch.status, WNOHANG) == started.child) {
      batch.out = read_to_the_end(started.out);
      ::close(started.out);
      return batch;
    }
    ::poll(nullptr, 0, 10);
  }
  ::kill(started.child, SIGKILL);
  ::waitpid(started.child, nullptr, 0);
  ::close(started.out);
  batch.status = -1;
  return batch;
}

// The signals that end a run wait while a block is written: a run ended in
// the middle of a write, through a pipe its reader empties slowly, still
// leaves whole rows, SIGQUIT (which dumps core) as the others.
TEST(WholeRows, ASignalInTheMiddleOfAWriteWaitsForItsWholeRows) {
  // Rows enough for several blocks of output.
  const test_support::TemporaryFolder folder{"rows_in_a_write"};
  const std::string input = folder.write("batch", repeated("150 3000\n", 20000));
  for (const std::string format : {"csv", "json", "text"}) {
    const RowShape shape = row_shape(format);
    for (const int signal_number : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
      SCOPED_TRACE(format + ", signal " + std::to_string(signal_number));
      const PipedBatch batch = batch_signalled_in_a_write(signal_number, format, input, 10000);
      if (!batch.started) GTEST_SKIP() << "the pipe's size cannot be set here";
      EXPECT_TRUE(WIFSIGNALED(batch.status) && WTERMSIG(batch.status) == signal_number) << batch.status;
      EXPECT_GT(whole_rows(batch.out, shape), 0)
          << batch.out.size() << " bytes, ending "
          << batch.out.substr(batch.out.size() - std::min<std::size_t>(80, batch.out.size()));
    }
  }
}

// A write to a pipe its reader has stopped reading does not hold the
// signals that end a run: the run ends by the signal sent, with whole rows
// in the pipe.
TEST(WholeRows, ASignalEndsARunWhoseReaderStoppedReading) {
  const test_support::TemporaryFolder folder{"rows_nobody_reads"};
  const std::string input = folder.write("batch", repeated("150 3000\n", 20000));
  for (const std::string format : {"csv", "json", "text"}) {
    const RowShape shape = row_shape(format);
    for (const int signal_number : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
      SCOPED_TRACE(format + ", signal " + std::to_string(signal_number));
      const PipedBatch batch = batch_signalled_while_nobody_reads(signal_number, format, input);
      if (!batch.started) GTEST_SKIP() << "the pipe's size cannot be set here";
      ASSERT_NE(batch.status, -1) << "the run went on after the signal";
      EXPECT_TRUE(WIFSIGNALED(batch.status) && WTERMSIG(batch.status) == signal_number) << batch.status;
      EXPECT_GT(whole_rows(batch.out, shape), 0)
          << batch.out.size() << " bytes, ending "
          << batch.out.substr(batch.out.size() - std::min<std::size_t>(80, batch.out.size()));
    }
  }
}

TEST(WholeRows, AFileSizeLimitIsAFailedWriteAfterWholeRows) {
  const RowShape shape = row_shape("csv");
  const test_support::TemporaryFolder folder{"rows_at_size_limit"};
  RunOptions options;
  options.output_file = folder.file("rows");
  options.file_size_limit_bytes = 100'000;
  const ProgramRun run = run_program(game_weight + " --batch --format=csv", repeated("150 3000\n", 10'000), options);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.signal_number, 0);
  const long rows = whole_rows(folder.read("rows"), shape);
  EXPECT_GT(rows, 0);
  EXPECT_EQ(run.err, "game_weight: cannot write standard output: File too large; " + std::to_string(rows) +
                         " rows were written whole\n");
  // The conversation too: a failed write, not a kill.
  const ProgramRun conversation = run_program(game_weight, repeated("150 3000\ny\n", 1000) + "n\n", options);
  EXPECT_EQ(conversation.err, "game_weight: cannot write standard output: File too large\n");
  EXPECT_EQ(conversation.exit_code, 1);
  EXPECT_EQ(conversation.signal_number, 0);
}

// A row longer than the output's block (a kept cell of 70 KB) goes out in
// pieces: a limit before it, inside it or after it leaves the file at the
// end of the last whole row, and the message counts them.
// At a terminal each row goes out once it is whole: it shows before the
// next line is typed (the header with the first, which the first line makes
// known), and the batch ends at the end of input.
TEST(WholeRows, AtATerminalEachRowShowsBeforeTheNextLineIsTyped) {
  const RowShape shape = row_shape("csv");
  const std::string row = shape.row.substr(0, shape.row.size() - 1);
  test_support::TerminalSession session = test_support::start_on_terminal(game_weight + " --batch --format=csv");
  for (int line = 0; line < 3; ++line) {
    SCOPED_TRACE(line);
    test_support::type_keys(session, "150 3000\n");
    ASSERT_TRUE(test_support::read_until(session, row).has_value()) << session.screen_bytes;
  }
  test_support::type_keys(session, "\x04");
  const int status = test_support::wait_for_exit(session);
  const std::string shown = session.screen_bytes;
  test_support::close_session(session);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_NE(shown.find(shape.header.substr(0, shape.header.size() - 1)), std::string::npos) << shown;
}

TEST(WholeRows, ARowLongerThanTheBlockIsWholeOrGone) {
  std::string batch = "name,weight,velocity\n";
  for (int i = 0; i < 40; ++i) batch += "short,150,3000\n";
  batch += std::string(70'000, 'x') + ",150,3000\n";
  for (int i = 0; i < 40; ++i) batch += "short,150,3000\n";
  for (const long limit : {1'000L, 40'000L, 70'000L, 72'500L}) {
    SCOPED_TRACE(limit);
    const test_support::TemporaryFolder folder{"long_row_at_size_limit"};
    RunOptions options;
    options.output_file = folder.file("rows");
    options.file_size_limit_bytes = limit;
    const ProgramRun run = run_program(game_weight + " --batch --format=csv", batch, options);
    EXPECT_EQ(run.exit_code, 1);
    const std::string text = folder.read("rows");
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    const auto rows = std::count(text.begin(), text.end(), '\n') - 1;  // the header is no row
    EXPECT_EQ(run.err, "game_weight: cannot write standard output: File too large; " + std::to_string(rows) +
                           " rows were written whole\n");
    // Each line the file holds is a whole row of the batch's.
    for (std::size_t at = text.find('\n') + 1; at < text.size(); at = text.find('\n', at) + 1) {
      const std::string line = text.substr(at, text.find('\n', at) - at);
      EXPECT_TRUE(line.starts_with("short,150,3000,") || line.starts_with(std::string(70'000, 'x') + ",150,3000,"))
          << line.substr(0, 40) << " (" << line.size() << " bytes)";
    }
  }
}

TEST(WholeRows, AFullDiskSaysNoRowWasWritten) {
  RunOptions options;
  options.output_to_dev_full = true;
  const ProgramRun run = run_program(powder_charge + " --batch --format=json", repeated("1 25 45\n", 5000), options);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.err,
            "powder_charge: cannot write standard output: No space left on device; 0 rows were written whole\n");
}

// A disk of 64 KiB in a temporary folder, where the test may mount one
// (as root on Linux); unmounted however the test ends.
class TinyDisk {
 public:
  TinyDisk() : mounted(::mount("tmpfs", folder.path().c_str(), "tmpfs", 0, "size=64k") == 0) {}
  ~TinyDisk() {
    if (mounted) ::umount2(folder.path().c_str(), MNT_DETACH);
  }
  TinyDisk(const TinyDisk&) = delete;
  TinyDisk& operator=(const TinyDisk&) = delete;
  const test_support::TemporaryFolder folder{"tiny_disk"};
  const bool mounted;
};

// A disk that fills part-way through a block: the message says so and
// counts the rows the file holds whole.
TEST(WholeRows, ADiskFullPartWaySaysSoAndCountsTheWholeRows) {
  const TinyDisk disk;
  if (!disk.mounted) GTEST_SKIP() << "no small disk can be mounted here";
  RunOptions options;
  options.output_file = disk.folder.file("rows");
  const ProgramRun run = run_program(game_weight + " --batch --format=csv", repeated("150 3000\n", 5000), options);
  const std::string text = disk.folder.read("rows");
  ::unlink(options.output_file.c_str());
  const auto rows = std::count(text.begin(), text.end(), '\n') - 1;  // the header is no row
  EXPECT_GT(rows, 0);
  EXPECT_EQ(run.err, "game_weight: cannot write standard output: No space left on device; " + std::to_string(rows) +
                         " rows were written whole\n");
  EXPECT_EQ(run.exit_code, 1);
}

TEST(NonBlockingStreams, AreWaitedOnNotFailed) {
  RunOptions options;
  options.non_blocking = true;
  const RowShape shape = row_shape("json");
  // Far more than the pipes hold, both ways.
  const ProgramRun batch =
      run_program(game_weight + " --batch --format=json", repeated("150 3000\n", 200'000), options);
  EXPECT_EQ(batch.err, "");
  EXPECT_EQ(batch.exit_code, 0);
  EXPECT_EQ(whole_rows(batch.out, shape), 200'000);
  const ProgramRun conversation = run_program(game_weight, repeated("150 3000\ny\n", 2000) + "150 3000\nn\n", options);
  EXPECT_EQ(conversation.err, "");
  EXPECT_EQ(conversation.exit_code, 0);
}

TEST(UnreadableInput, ABatchFromAFolderIsStatusOne) {
  RunOptions options;
  options.input_file = "/";
  const ProgramRun run = run_program(game_weight + " --batch --format=csv", "", options);
  EXPECT_EQ(run.err, "game_weight: cannot read standard input: Is a directory\n");
  EXPECT_EQ(run.exit_code, 1);
}

TEST(AnswersNotWritten, HelpAndVersionSayWhyWithStatusOne) {
  struct Case {
    std::string arguments;
    bool dev_full;
    std::string reason;
  };
  for (const Case& c :
       {Case{" --help", true, "No space left on device"}, Case{" --version", true, "No space left on device"},
        Case{" --help", false, "Bad file descriptor"}, Case{" -V", false, "Bad file descriptor"}}) {
    SCOPED_TRACE(c.arguments + (c.dev_full ? " > /dev/full" : " >&-"));
    RunOptions options;
    options.output_to_dev_full = c.dev_full;
    options.output_closed = !c.dev_full;
    const ProgramRun run = run_program(powder_charge + c.arguments, "", options);
    EXPECT_EQ(run.err, "powder_charge: cannot write standard output: " + c.reason + "\n");
    EXPECT_EQ(run.exit_code, 1);
  }
}

TEST(AnswersNotWritten, AUsageErrorWithStandardErrorClosedIsStillStatusTwo) {
  RunOptions options;
  options.errors_closed = true;
  for (const std::string arguments : {" --bogus", " 150", " --format=xml 150 3000"}) {
    SCOPED_TRACE(arguments);
    EXPECT_EQ(run_program(game_weight + arguments, "", options).exit_code, 2);
  }
}

// A Ctrl-Z byte (0x1A), which the C runtime of Windows takes for the end of
// a text-mode input, is a byte like any other: the lines after it count.
// (Named for the tests that also run against the Windows programs.)
TEST(ScriptedBytes, AControlZIsAByteNotTheEndOfInput) {
  const RowShape shape = row_shape("csv");
  const ProgramRun batch = run_program(game_weight + " --batch --format=csv", "150 3000\n\x1a\n150 3000\n");
  EXPECT_EQ(whole_rows(batch.out, shape), 2) << batch.out;
  EXPECT_EQ(batch.err, "game_weight: line 2: not a number for the weight: \"\\x1a\"\n");
  EXPECT_EQ(batch.exit_code, 1);
  const ProgramRun conversation = run_program(powder_charge, "\x1a\n1 25 45\nn\n");
  EXPECT_EQ(conversation.err, "powder_charge: not a number: \"\\x1a\" (type digits, like 42.5)\n");
  EXPECT_NE(conversation.out.find("The powder cost per bullet is $ 0.161."), std::string::npos) << conversation.out;
  EXPECT_EQ(conversation.exit_code, 0);
}

// A batch's lines at their edges: what it writes and says.
struct BatchCase {
  std::string name;
  std::string input;
  long rows;        // rows of the load "150 3000"
  std::string err;  // on standard error
  int exit_code;
};

void PrintTo(const BatchCase& c, std::ostream* out) { *out << c.name; }

class BatchLines : public testing::TestWithParam<BatchCase> {};

TEST_P(BatchLines, AreSkippedOrRefusedAsTheySay) {
  const RowShape shape = row_shape("csv");
  const test_support::TemporaryFolder folder{"batch_lines"};
  RunOptions options;
  options.input_file = folder.write("batch", GetParam().input);
  const ProgramRun run = run_program(game_weight + " --batch --format=csv", "", options);
  EXPECT_EQ(whole_rows(run.out, shape), GetParam().rows) << run.out;
  EXPECT_EQ(run.err, GetParam().err);
  EXPECT_EQ(run.exit_code, GetParam().exit_code);
}

const std::string longer_than_an_entry(200'000, '7');
const std::string blanks(200'000, ' ');

INSTANTIATE_TEST_SUITE_P(
    Lengths, BatchLines,
    testing::Values(
        BatchCase{"LongComment", "150 3000\n#" + longer_than_an_entry + "\n150 3000\n", 2, "", 0},
        BatchCase{"LongCommentAfterBlanks", blanks + "\t#" + longer_than_an_entry + "\n150 3000\n", 1, "", 0},
        BatchCase{"LongBlankLine", "150 3000\n" + blanks + "\n150 3000\n", 2, "", 0},
        BatchCase{"LongBlankLineAtTheEnd", "150 3000\n" + blanks, 1, "", 0},
        // Blanks, then entries: the limit is a field's, and blanks are none.
        BatchCase{"LongLineAfterBlanks", blanks + "150 3000\n150 3000\n", 2, "", 0},
        // A header after a long comment is still the first line.
        BatchCase{"HeaderAfterALongComment", "#" + longer_than_an_entry + "\nweight,velocity\n150 3000\n", 1, "", 0},
        // After a line that was refused, a line of letters is no header.
        BatchCase{"NoHeaderAfterATooLongLine", longer_than_an_entry + "\nweight,velocity\n150 3000\n", 1,
                  "game_weight: line 1: too long: \"" + std::string(40, '7') +
                      "\"... (at most 122,880 characters)\n"
                      "game_weight: line 2: not a number for the weight: \"weight\"\n",
                  1}),
    [](const testing::TestParamInfo<BatchCase>& param) { return param.param.name; });

}  // namespace
