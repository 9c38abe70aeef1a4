// SPDX-License-Identifier: MIT
// The benchmark: scripted passes through pipes, as another program would
// drive the calculators, beside `cat` moving exactly the same bytes through
// the same pipes; as many loads as a batch (--batch, in text and csv) the
// same way, beside the passes; a ladder of a million rows in csv, beside
// the batch per row; a line of 50 MB of garbage the same way; a single run
// beside a plain C program; a spreadsheet's csv (a name column beside the
// entries, a million rows) beside a plain C program (spreadsheet_baseline.c)
// and mawk; and, where valgrind is installed, the instructions of a pass and
// of a csv row with a name column. The loads are random, seeded, with 0 to 3
// decimals, as people type them. Not a test: it prints figures and asserts
// nothing; its last lines are the summary table docs/performance.md shows
// (tools/write_performance_doc.py).
//
//   pipe_benchmark [passes, default 100000] [rounds, default 21] [spreadsheet rows, default 1000000]
//
// Each program runs with standard input and output on pipes to this
// process, which writes the answers a block at a time as it goes and reads
// and discards the output. Peak memory is taken by a small launcher
// (peak_memory.c), since a child of this large process would count it too.
// The rounds are interleaved (each program, then cat, then the next round),
// so that a change in the machine's load falls on all of them alike.

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Figures {
  double seconds = 0;
  long long output_bytes = 0;
  int status = 0;
};

// Runs `argv` with `input` written to its standard input and its standard
// output read (and kept in `kept` where asked), both through pipes, and its
// standard error on /dev/null.
Figures run(const std::vector<std::string>& arguments, const std::string& input, std::string* kept = nullptr) {
  std::array<int, 2> to_child{}, from_child{};
  if (::pipe(to_child.data()) != 0 || ::pipe(from_child.data()) != 0) std::exit(2);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, to_child[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, from_child[1], STDOUT_FILENO);
  // A refusal on standard error is expected (the garbage line); the exit status is printed.
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  for (const int fd : {to_child[0], to_child[1], from_child[0], from_child[1]}) {
    posix_spawn_file_actions_addclose(&actions, fd);
  }
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  const auto start = std::chrono::steady_clock::now();
  pid_t child = 0;
  if (posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0) std::exit(2);
  posix_spawn_file_actions_destroy(&actions);
  ::close(to_child[0]);
  ::close(from_child[1]);
  // A blocking write of a whole block would wait for the child, which may
  // itself wait for its output to be read.
  ::fcntl(to_child[1], F_SETFL, O_NONBLOCK);

  Figures figures;
  std::size_t sent_bytes = 0;
  int to = to_child[1];
  const int from = from_child[0];
  if (input.empty()) {
    ::close(to);
    to = -1;
  }
  std::array<char, 1 << 16> chunk{};
  for (;;) {
    std::array<pollfd, 2> watched{{{from, POLLIN, 0}, {to, POLLOUT, 0}}};
    ::poll(watched.data(), to >= 0 ? 2 : 1, -1);
    if (to >= 0 && watched[1].revents != 0) {
      const std::size_t block = std::min<std::size_t>(input.size() - sent_bytes, 1 << 16);
      const ssize_t sent = ::write(to, input.data() + sent_bytes, block);
      if (sent > 0) sent_bytes += static_cast<std::size_t>(sent);
      if ((sent < 0 && errno != EAGAIN) || sent_bytes == input.size()) {
        ::close(to);
        to = -1;
      }
    }
    if (watched[0].revents != 0) {
      const ssize_t got = ::read(from, chunk.data(), chunk.size());
      if (got <= 0) break;
      figures.output_bytes += got;
      if (kept != nullptr) kept->append(chunk.data(), static_cast<std::size_t>(got));
    }
  }
  ::close(from);
  if (to >= 0) ::close(to);
  ::waitpid(child, &figures.status, 0);
  figures.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return figures;
}

// The peak memory of `command` on `input`, in KiB.
long peak_memory(const std::vector<std::string>& command, const std::string& input) {
  const std::string figure = "/tmp/pipe_benchmark_" + std::to_string(::getpid()) + "_peak";
  std::vector<std::string> launched{PEAK_MEMORY_PATH, figure};
  launched.insert(launched.end(), command.begin(), command.end());
  run(launched, input);
  std::ifstream text(figure);
  long kib = 0;
  text >> kib;
  std::remove(figure.c_str());
  return kib;
}

struct Spread {
  double min;
  double median;
};

Spread spread_of(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return {values.front(), values[values.size() / 2]};
}

std::string temporary_file(const std::string& name, const std::string& contents) {
  const std::string path = "/tmp/pipe_benchmark_" + std::to_string(::getpid()) + "_" + name;
  std::ofstream(path, std::ios::binary) << contents;
  return path;
}

// The instructions valgrind counts for one run of `program` on `input`;
// -1 where valgrind is not installed.
long long instructions(const std::string& program, const std::string& input_path) {
  const std::string log = "/tmp/pipe_benchmark_" + std::to_string(::getpid()) + "_callgrind";
  const std::string command = "valgrind --tool=callgrind --callgrind-out-file=/dev/null " + program + " < " +
                              input_path + " > /dev/null 2> " + log;
  if (std::system(command.c_str()) != 0) return -1;
  std::ifstream text(log);
  long long count = -1;
  for (std::string line; std::getline(text, line);) {
    const std::size_t at = line.find("Collected : ");
    if (at != std::string::npos) count = std::atoll(line.c_str() + at + 12);
  }
  std::remove(log.c_str());
  return count;
}

// `program` on `script` beside cat moving the same bytes, in interleaved
// rounds: the program's times, cat's, and their ratios, round by round.
struct BesideCat {
  Spread mine, theirs, ratio;
  Figures first;  // the first run's output size and status
};

BesideCat beside_cat(const std::vector<std::string>& command, const std::string& script, int rounds) {
  std::string expected_output;
  BesideCat result{};
  result.first = run(command, script, &expected_output);
  const std::string output_path = temporary_file("output", expected_output);
  expected_output.clear();
  expected_output.shrink_to_fit();
  // cat takes the same input bytes from the same pipe, then writes the
  // same output bytes to the other.
  const std::vector<std::string> cat{"sh", "-c", "cat > /dev/null && exec cat " + output_path};
  std::vector<double> program_seconds, cat_seconds, ratios;
  for (int round = 0; round < rounds; ++round) {
    const Figures mine = run(command, script);
    const Figures theirs = run(cat, script);
    program_seconds.push_back(mine.seconds);
    cat_seconds.push_back(theirs.seconds);
    ratios.push_back(mine.seconds / theirs.seconds);
  }
  std::remove(output_path.c_str());
  result.mine = spread_of(program_seconds);
  result.theirs = spread_of(cat_seconds);
  result.ratio = spread_of(ratios);
  return result;
}

int exit_status(const Figures& figures) { return WIFEXITED(figures.status) ? WEXITSTATUS(figures.status) : -1; }

struct EntryRange {
  double low, high;
};

struct Program {
  const char* name;
  const char* path;
  std::string pass;                           // the entries of one pass, for the single run
  std::array<std::string, 3> ladder_entries;  // ladders of a million rows in all; the last empty for two entries
  std::vector<std::string> one_row_ladder;    // the same with one row
  std::vector<EntryRange> ranges;             // of each entry, in the prompts' order
  std::string csv_header;                     // a name column, then the entries'
};

// `count` random loads, each a line of entries with 0 to 3 decimals, the
// same for a seed.
std::vector<std::vector<std::string>> random_loads(const Program& program, long count, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<std::vector<std::string>> loads;
  for (long i = 0; i < count; ++i) {
    std::vector<std::string> load;
    for (const EntryRange& range : program.ranges) {
      const double value = std::uniform_real_distribution<double>(range.low, range.high)(random);
      const int decimals = std::uniform_int_distribution<int>(0, 3)(random);
      char text[32];
      std::snprintf(text, sizeof text, "%.*f", decimals, value);
      load.emplace_back(text);
    }
    loads.push_back(std::move(load));
  }
  return loads;
}

// The script of scripted passes of `loads`: the entries of each, y after each but the last, then n.
std::string script_of(const std::vector<std::vector<std::string>>& loads) {
  std::string script;
  for (std::size_t i = 0; i < loads.size(); ++i) {
    for (const std::string& entry : loads[i]) script += entry + "\n";
    script += i + 1 == loads.size() ? "n\n" : "y\n";
  }
  return script;
}

// The same loads as a batch: blanks between the entries, or a csv with a
// name column before them.
std::string batch_of(const std::vector<std::vector<std::string>>& loads) {
  std::string batch;
  for (const std::vector<std::string>& load : loads) {
    for (std::size_t i = 0; i < load.size(); ++i) batch += (i == 0 ? "" : " ") + load[i];
    batch += "\n";
  }
  return batch;
}

std::string named_csv_of(const Program& program, const std::vector<std::vector<std::string>>& loads) {
  std::string csv = program.csv_header + "\n";
  for (std::size_t row = 0; row < loads.size(); ++row) {
    csv += "Load " + std::to_string(row % 1000) + " of the bench";
    for (const std::string& entry : loads[row]) csv += "," + entry;
    csv += "\n";
  }
  return csv;
}

// The instructions a further unit costs: of `program` on the input of 1001
// units less that of 1, over 1000.
long long instructions_each(const std::string& program, const std::string& one, const std::string& many) {
  const std::string one_path = temporary_file("one", one);
  const std::string many_path = temporary_file("many", many);
  const long long first = instructions(program, one_path);
  const long long more = instructions(program, many_path);
  std::remove(one_path.c_str());
  std::remove(many_path.c_str());
  return first < 0 || more < 0 ? -1 : (more - first) / 1000;
}

}  // namespace

int main(int argc, char** argv) {
  const long passes = argc > 1 ? std::atol(argv[1]) : 100'000;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 21;
  const long spreadsheet_rows = argc > 3 ? std::atol(argv[3]) : 1'000'000;
  std::signal(SIGPIPE, SIG_IGN);
  const std::vector<Program> programs{{"game_weight",
                                       GAME_WEIGHT_PATH,
                                       "150\n3000\n",
                                       {"100:199.9:0.1", "2000:3998:2", ""},
                                       {GAME_WEIGHT_PATH, "--format=csv", "150", "2000:2000:1"},
                                       {{40, 300}, {1000, 4000}},
                                       "name,weight,velocity"},
                                      {"powder_charge",
                                       POWDER_CHARGE_PATH,
                                       "1\n25\n45\n",
                                       {"0.5:50:0.5", "20:29.9:0.1", "40:49.9:0.1"},
                                       {POWDER_CHARGE_PATH, "--format=csv", "1", "25", "40:40:1"},
                                       {{1, 16}, {10, 80}, {5, 90}},
                                       "name,powder,price,charge"}};
  constexpr unsigned seed = 2024;
  struct Summary {
    double pass_ratio = 0, baseline_over_ours = 0, mawk_over_ours = 0;
    long long pass_instructions = -1, row_instructions = -1;
  };
  std::vector<Summary> summary(programs.size());

  std::printf("%ld passes of random loads through pipes, %d interleaved rounds (min / median):\n", passes, rounds);
  for (std::size_t p = 0; p < programs.size(); ++p) {
    const Program& program = programs[p];
    const auto loads = random_loads(program, passes, seed);
    const std::string script = script_of(loads);
    const BesideCat figures = beside_cat({program.path}, script, rounds);
    summary[p].pass_ratio = figures.ratio.median;
    const long peak_one = peak_memory({program.path}, script_of(random_loads(program, 1, seed)));
    const long peak_all = peak_memory({program.path}, script);
    std::printf(
        "  %-14s %.3f / %.3f s, cat %.3f / %.3f s: %.2f / %.2f times cat; %.1f MB out, exit %d; "
        "peak %ld KiB (1 pass: %ld KiB)\n",
        program.name, figures.mine.min, figures.mine.median, figures.theirs.min, figures.theirs.median,
        figures.ratio.min, figures.ratio.median, static_cast<double>(figures.first.output_bytes) / 1e6,
        exit_status(figures.first), peak_all, peak_one);
  }

  // The same loads as a batch, in text and in csv, beside the passes above.
  std::printf("%ld loads as a batch through pipes (min / median):\n", passes);
  for (const Program& program : programs) {
    const auto loads = random_loads(program, passes, seed);
    const std::string batch = batch_of(loads);
    const std::string one_load = batch_of(random_loads(program, 1, seed));
    for (const char* format : {"--format=text", "--format=csv"}) {
      const std::vector<std::string> command{program.path, "--batch", format};
      const BesideCat figures = beside_cat(command, batch, rounds);
      std::printf(
          "  %-14s %-13s %.3f / %.3f s, cat %.3f / %.3f s: %.2f / %.2f times cat; %.1f MB out, exit %d; "
          "peak %ld KiB (1 load: %ld KiB)\n",
          program.name, format, figures.mine.min, figures.mine.median, figures.theirs.min, figures.theirs.median,
          figures.ratio.min, figures.ratio.median, static_cast<double>(figures.first.output_bytes) / 1e6,
          exit_status(figures.first), peak_memory(command, batch), peak_memory(command, one_load));
    }
  }

  // A ladder of a million rows in csv: no input at all, every row computed
  // and written; its time a row beside the batch's a load in csv.
  constexpr long ladder_rows = 1'000'000;
  std::printf("A ladder of %ld rows in csv through a pipe (min / median), a row beside a csv batch's load:\n",
              ladder_rows);
  for (const Program& program : programs) {
    const std::vector<std::string> ladder{program.path, "--format=csv", program.ladder_entries[0],
                                          program.ladder_entries[1], program.ladder_entries[2]};
    const std::vector<std::string> command(ladder.begin(), ladder.end() - (program.ladder_entries[2].empty() ? 1 : 0));
    const BesideCat figures = beside_cat(command, "", rounds);
    const std::vector<std::string> batch_command{program.path, "--batch", "--format=csv"};
    const BesideCat batch = beside_cat(batch_command, batch_of(random_loads(program, passes, seed)), rounds);
    const double ladder_row = figures.mine.median / static_cast<double>(ladder_rows) * 1e9;
    const double batch_load = batch.mine.median / static_cast<double>(passes) * 1e9;
    std::printf(
        "  %-14s %.3f / %.3f s, cat %.3f / %.3f s: %.2f / %.2f times cat; %.1f MB out, exit %d; "
        "%.0f ns a row (csv batch %.0f ns a load); peak %ld KiB (1 row: %ld KiB)\n",
        program.name, figures.mine.min, figures.mine.median, figures.theirs.min, figures.theirs.median,
        figures.ratio.min, figures.ratio.median, static_cast<double>(figures.first.output_bytes) / 1e6,
        exit_status(figures.first), ladder_row, batch_load, peak_memory(command, ""),
        peak_memory(program.one_row_ladder, ""));
  }

  // A spreadsheet's csv, a name column beside the entries, beside the plain
  // C program a user could write and mawk, interleaved; fewer rounds, as
  // each moves tens of megabytes.
  const int spreadsheet_rounds = rounds < 7 ? rounds : 7;
  const bool have_mawk = std::system("mawk -W version > /dev/null 2>&1") == 0;
  std::printf(
      "A spreadsheet's csv of %ld rows with a name column through pipes, %d interleaved rounds (min / median):\n",
      spreadsheet_rows, spreadsheet_rounds);
  for (std::size_t p = 0; p < programs.size(); ++p) {
    const Program& program = programs[p];
    const std::string csv = named_csv_of(program, random_loads(program, spreadsheet_rows, seed));
    const bool game = p == 0;
    const std::string awk_program =
        game ? "NR == 1 { print \"name,weight_gr,velocity_fps,ogw_varment_lb,ogw_large_game_lb,energy_ftlbf\"; next }"
               " { w = $2; v = $3; g = v * v * v * w * w;"
               " printf \"%s,%s,%s,%.2f,%.2f,%.2f\\n\", $1, $2, $3, g * 5e-13, g * 1.5e-12, v * v * w / 450130.33 }"
             : "NR == 1 { print \"name,powder_lb,price,charge_gr,bullets,cost_per_bullet\"; next }"
               " { n = $2 * 7000 / $4; printf \"%s,%s,%s,%s,%.2f,%.3f\\n\", $1, $2, $3, $4, n, $3 / n }";
    const std::vector<std::vector<std::string>> commands{{program.path, "--batch", "--format=csv"},
                                                         {SPREADSHEET_BASELINE_PATH, program.name},
                                                         {"mawk", "-F,", awk_program}};
    const std::size_t compared = have_mawk ? 3 : 2;
    std::vector<std::vector<double>> seconds(compared);
    for (int round = 0; round < spreadsheet_rounds; ++round) {
      for (std::size_t c = 0; c < compared; ++c) seconds[c].push_back(run(commands[c], csv).seconds);
    }
    const Spread ours = spread_of(seconds[0]);
    const Spread baseline = spread_of(seconds[1]);
    summary[p].baseline_over_ours = baseline.median / ours.median;
    std::printf("  %-14s %.3f / %.3f s; C program %.3f / %.3f s (its time over ours %.2f)", program.name, ours.min,
                ours.median, baseline.min, baseline.median, summary[p].baseline_over_ours);
    if (have_mawk) {
      const Spread awk = spread_of(seconds[2]);
      summary[p].mawk_over_ours = awk.median / ours.median;
      std::printf("; mawk %.3f / %.3f s (its time over ours %.2f)", awk.min, awk.median, summary[p].mawk_over_ours);
    }
    std::printf("\n");
  }

  // A line of 50 MB that is not a number, refused, then one pass: the
  // refused run is skipped at the speed of the pipe or not.
  {
    const std::string script = std::string(50'000'000, 'x') + "\n" + programs[0].pass + "n\n";
    const BesideCat figures = beside_cat({programs[0].path}, script, rounds);
    std::printf("A 50 MB line of garbage, then a pass (min / median):\n");
    std::printf("  %-14s %.3f / %.3f s, cat %.3f / %.3f s: %.2f / %.2f times cat; exit %d; peak %ld KiB\n",
                programs[0].name, figures.mine.min, figures.mine.median, figures.theirs.min, figures.theirs.median,
                figures.ratio.min, figures.ratio.median, exit_status(figures.first),
                peak_memory({programs[0].path}, script));
  }

  // A single run, as `printf '150 3000\nn\n' | game_weight` makes it.
  constexpr int single_runs = 201;
  std::printf("A single run, %d times (min / median), beside a plain C program:\n", single_runs);
  std::vector<const Program*> single{&programs[0], &programs[1]};
  const Program baseline{"stdio baseline", STDIO_BASELINE_PATH, "150\n3000\n", {}, {}, {}, {}};
  single.insert(single.begin(), &baseline);
  std::vector<std::vector<double>> seconds(single.size());
  std::vector<long> peaks(single.size(), 0);
  for (int i = 0; i < single_runs; ++i) {
    for (std::size_t p = 0; p < single.size(); ++p) {
      seconds[p].push_back(run({single[p]->path}, single[p]->pass + "n\n").seconds * 1e3);
    }
  }
  for (std::size_t p = 0; p < single.size(); ++p) peaks[p] = peak_memory({single[p]->path}, single[p]->pass + "n\n");
  const Spread base = spread_of(seconds[0]);
  for (std::size_t p = 0; p < single.size(); ++p) {
    const Spread time = spread_of(seconds[p]);
    std::printf("  %-14s %.3f / %.3f ms (%.2f times the C program's median), peak %ld KiB (%.2f times)\n",
                single[p]->name, time.min, time.median, time.median / base.median, peaks[p],
                static_cast<double>(peaks[p]) / static_cast<double>(peaks[0]));
  }

  // Instructions, which the machine's load does not change: a single run,
  // and each further pass and csv row of random loads (1001 less 1, over 1000).
  if (std::system("valgrind --version > /dev/null 2>&1") == 0) {
    std::printf("Instructions (valgrind's callgrind), random loads:\n");
    for (std::size_t p = 0; p < programs.size(); ++p) {
      const Program& program = programs[p];
      const auto loads = random_loads(program, 1001, seed);
      const std::vector<std::vector<std::string>> first_load(loads.begin(), loads.begin() + 1);
      const std::string path = program.path;
      const std::string single_path = temporary_file("single", script_of(first_load));
      const long long single_run = instructions(path, single_path);
      std::remove(single_path.c_str());
      summary[p].pass_instructions = instructions_each(path, script_of(first_load), script_of(loads));
      summary[p].row_instructions = instructions_each(path + " --batch --format=csv", named_csv_of(program, first_load),
                                                      named_csv_of(program, loads));
      std::printf("  %-14s a single run %lld, each further pass %lld, each csv row with a name column %lld\n",
                  program.name, single_run, summary[p].pass_instructions, summary[p].row_instructions);
    }
  }

  std::printf("Summary:\n");
  std::printf("| | %s | %s | goal |\n|---|---|---|---|\n", programs[0].name, programs[1].name);
  std::printf("| a csv row with a name column, instructions | %lld | %lld | no more than a pass |\n",
              summary[0].row_instructions, summary[1].row_instructions);
  std::printf("| a scripted pass, instructions | %lld | %lld | |\n", summary[0].pass_instructions,
              summary[1].pass_instructions);
  std::printf("| a pass through pipes against `cat`, median | %.2f times | %.2f times | at most 1.5 |\n",
              summary[0].pass_ratio, summary[1].pass_ratio);
  std::printf("| a spreadsheet csv: the C program's time over ours | %.2f | %.2f | above 1 |\n",
              summary[0].baseline_over_ours, summary[1].baseline_over_ours);
  if (have_mawk) {
    std::printf("| the same with mawk | %.2f | %.2f | above 1 |\n", summary[0].mawk_over_ours,
                summary[1].mawk_over_ours);
  }
  return 0;
}
