// SPDX-License-Identifier: MIT
// Line ends as bytes come in, for both byte queues that cut them: the lines
// a script's input gives, and the keys the same bytes make when typed. Each
// case's bytes may come in pieces, split anywhere (a script) or between any
// two keystrokes (typed, each piece soon after the one before): the lines
// and keys are the same however they are split.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace test_support {

struct LineEndCase {
  const char* what;
  std::string bytes;
  std::vector<std::string> lines;  // take_line's lines, at the end of a script
  std::vector<std::string> keys;   // each keystroke's character, <enter>, <paste>, </paste> or <other "...">
};

inline std::vector<LineEndCase> line_end_cases() {
  using namespace std::string_literals;
  const std::string esc = "\x1b";
  // clang-format off
  return {
      {"cr_lf",           "1\r\n2\r\n",           {"1", "2"},        {"1", "<enter>", "2", "<enter>"}},
      {"cr_nul",          "1\r\0"s "2\r\0"s,      {"1", "2"},        {"1", "<enter>", "2", "<enter>"}},
      {"lone_cr",         "1\r2\r",               {"1", "2"},        {"1", "<enter>", "2", "<enter>"}},
      {"lf",              "1\n2\n",               {"1", "2"},        {"1", "<enter>", "2", "<enter>"}},
      {"lf_cr_are_two",   "\n\r",                 {"", ""},          {"<enter>", "<enter>"}},
      {"cr_cr_are_two",   "\r\r",                 {"", ""},          {"<enter>", "<enter>"}},
      {"cr_lf_lf",        "\r\n\n",               {"", ""},          {"<enter>", "<enter>"}},
      {"cr_lf_cr",        "\r\n\r",               {"", ""},          {"<enter>", "<enter>"}},
      {"cr_nul_lf",       "\r\0\n"s,              {"", ""},          {"<enter>", "<enter>"}},
      {"cr_nul_nul",      "1\r\0\0"s,             {"1", "\0"s},      {"1", "<enter>", "<other \"\\0\">"}},
      {"cr_lf_nul",       "\r\n\0"s "2\n",        {"", "\0"s "2"},   {"<enter>", "<other \"\\0\">", "2", "<enter>"}},
      {"cr_in_a_line",    "12\r34",               {"12", "34"},      {"1", "2", "<enter>", "3", "4"}},
      // CR CR is two line ends in a paste too, as in a script: a pasted
      // empty line.
      {"cr_cr_in_a_paste", esc + "[200~1\r\r2" + esc + "[201~\r\r",
       {esc + "[200~1", "", "2" + esc + "[201~", ""},
       {"<paste>", "1(pasted)", "<enter>", "<enter>", "2(pasted)", "</paste>", "<enter>", "<enter>"}},
  };
  // clang-format on
}

inline void PrintTo(const LineEndCase& tested, std::ostream* out) { *out << tested.what; }

// A case's name in the test's name.
inline std::string line_end_case_name(const testing::TestParamInfo<LineEndCase>& tested) { return tested.param.what; }

}  // namespace test_support
