// SPDX-License-Identifier: MIT
// A file's kept cells as each format writes them: in text and the aligned
// table escaped, so that no cell can clear the screen, write the terminal's
// clipboard, reorder the line or break it, and aligned by display columns;
// json always UTF-8, each key once; csv the bytes as read. A cell that is
// not UTF-8 read as Windows-1252 with one note, or refused with
// --encoding=utf-8; a file's name quoted in a message where it would not
// show as it is; a saved load's name kept in front of its row.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/run_program.hpp"

namespace {

using test_support::ProgramRun;
using test_support::run_program;
using test_support::RunOptions;

const std::string game_weight = GAME_WEIGHT_PATH;

// The results of 150 gr at 2800 fps, in csv and in the aligned table.
const std::string results_csv = "150,2800,246.96,740.88,2612.58\n";
const std::string results_table = "       150          2800          246.96             740.88       2612.58\n";
const std::string results_header = " weight_gr  velocity_fps  ogw_varment_lb  ogw_large_game_lb  energy_ftlbf\n";

class ShownCells : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = testing::TempDir() + "shown_cells_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  void write(const std::string& name, const std::string& bytes) {
    std::ofstream(folder / name, std::ios::binary) << bytes;
  }

  ProgramRun in_folder(const std::vector<std::string>& arguments) {
    RunOptions options;
    options.arguments = arguments;
    options.working_directory = folder.string();
    return run_program(game_weight, "", options);
  }

  std::filesystem::path folder;
};

struct CellCase {
  std::string name;
  std::string cell;  // the note's bytes in the file, between quotes
  std::string text;  // as text and the table show it
  std::string json;  // as a json string's inside
};

TEST_F(ShownCells, EachFormatWritesACellSafely) {
  const std::vector<CellCase> cases = {
      {"a plain note", "308 Win", "308 Win", "308 Win"},
      {"clearing the screen", "a\x1b[2J", "a\\x1b[2J", "a\\u001b[2J"},
      {"writing the clipboard (OSC 52)", "\x1b]52;c;aGk=\x07", "\\x1b]52;c;aGk=\\x07", "\\u001b]52;c;aGk=\\u0007"},
      {"the one-byte CSI",
       "\xc2\x9b"
       "2J",
       "\\u{9B}2J",
       "\xc2\x9b"
       "2J"},
      {"a line break", "two\nlines", "two\\nlines", "two\\u000alines"},
      {"a tab", "a\tb", "a\\tb", "a\\u0009b"},
      {"a right-to-left override",
       "\xe2\x80\xae"
       "niW",
       "\\u{202E}niW",
       "\xe2\x80\xae"
       "niW"},
      {"a backslash and a quote", "C:\\x \"y\"", "C:\\\\x \"y\"", "C:\\\\x \\\"y\\\""},
  };
  for (const CellCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string quoted = c.cell;
    for (std::size_t at = 0; (at = quoted.find('"', at)) != std::string::npos; at += 2) quoted.insert(at, "\"");
    write("notes.csv", "note,weight,velocity\n\"" + quoted + "\",150,2800\n");
    const ProgramRun text = in_folder({"--batch", "notes.csv"});
    EXPECT_TRUE(text.out.starts_with("note: " + c.text + "\n=====")) << text.out;
    const ProgramRun table = in_folder({"--batch", "--format=table", "notes.csv"});
    const std::string note_cell = c.text + std::string(c.text.size() < 10 ? 12 - c.text.size() : 2, ' ');
    EXPECT_EQ(table.out, "note        " + results_header + note_cell + results_table);
    const ProgramRun json = in_folder({"--batch", "--format=json", "notes.csv"});
    EXPECT_TRUE(json.out.starts_with("{\"note\":\"" + c.json + "\",\"weight_gr\":150,")) << json.out;
    // csv writes back the bytes it read.
    const ProgramRun csv = in_folder({"--batch", "--format=csv", "notes.csv"});
    const bool plain = c.cell.find_first_of(",\";\t\r\n") == std::string::npos;
    EXPECT_EQ(csv.out.substr(csv.out.find('\n') + 1), (plain ? c.cell : "\"" + quoted + "\"") + "," + results_csv);
    EXPECT_EQ(text.err + table.err + json.err + csv.err, "");
  }
}

// "Müller Ö" takes 8 columns in 10 bytes: its row stays under its header.
TEST_F(ShownCells, TheTableAlignsByDisplayColumns) {
  write("names.csv",
        "name,weight,velocity\n"
        "M\xc3\xbcller \xc3\x96,150,2800\n"
        "Mueller O,150,2800\n"
        "\xe6\xbc\xa2\xe5\xad\x97,150,2800\n");  // two wide characters
  const ProgramRun table = in_folder({"--batch", "--format=table", "names.csv"});
  EXPECT_EQ(table.out, "name        " + results_header + "M\xc3\xbcller \xc3\x96    " + results_table + "Mueller O   " +
                           results_table + "\xe6\xbc\xa2\xe5\xad\x97        " + results_table);
}

// A cell that is not UTF-8 is most likely Windows-1252: read so, with one
// note naming its line; json stays UTF-8, csv keeps the bytes.
TEST_F(ShownCells, ACellNotUtf8IsReadAsWindows1252) {
  write("excel.csv",
        "name,weight,velocity\n"
        "caf\xe9,150,2800\n"
        "\x80 5 \x93quoted\x94,150,2800\n"
        "plain,150,2800\n");
  const ProgramRun json = in_folder({"--batch", "--format=json", "excel.csv"});
  EXPECT_EQ(json.err, "game_weight: excel.csv:2: not UTF-8; read as Windows-1252\n");
  EXPECT_EQ(json.exit_code, 0);
  EXPECT_TRUE(json.out.starts_with("{\"name\":\"caf\xc3\xa9\",")) << json.out;
  EXPECT_NE(json.out.find("\n{\"name\":\"\xe2\x82\xac 5 \xe2\x80\x9cquoted\xe2\x80\x9d\","), std::string::npos)
      << json.out;
  const ProgramRun table = in_folder({"--batch", "--format=table", "excel.csv"});
  EXPECT_TRUE(table.out.find("\ncaf\xc3\xa9        ") != std::string::npos) << table.out;
  const ProgramRun csv = in_folder({"--batch", "--format=csv", "excel.csv"});
  EXPECT_NE(csv.out.find("\ncaf\xe9," + results_csv + "\x80 5 \x93quoted\x94,"), std::string::npos) << csv.out;
  // Where the user knows better.
  const ProgramRun strict = in_folder({"--batch", "--format=csv", "--encoding=utf-8", "excel.csv"});
  EXPECT_EQ(strict.err,
            "game_weight: excel.csv:2: not UTF-8: \"caf\\xe9\"\n"
            "game_weight: excel.csv:3: not UTF-8: \"\\x80 5 \\x93quoted\\x94\"\n");
  EXPECT_EQ(strict.exit_code, 1);
  EXPECT_EQ(strict.out,
            "name,weight_gr,velocity_fps,ogw_varment_lb,ogw_large_game_lb,energy_ftlbf\nplain," + results_csv);
  // A file said to be Windows-1252 is read so throughout, with no note: UTF-8's é is two characters there.
  write("cp1252.csv", "name,weight,velocity\n\xc3\xa9,150,2800\n");
  const ProgramRun told = in_folder({"--batch", "--format=json", "--encoding=windows-1252", "cp1252.csv"});
  EXPECT_EQ(told.err, "");
  EXPECT_TRUE(told.out.starts_with("{\"name\":\"\xc3\x83\xc2\xa9\",")) << told.out;
  const ProgramRun bad = in_folder({"--batch", "--encoding=latin-1", "cp1252.csv"});
  EXPECT_EQ(bad.exit_code, 2);
  EXPECT_NE(bad.err.find("--encoding is utf-8 or windows-1252"), std::string::npos) << bad.err;
}

TEST_F(ShownCells, JsonKeysAreEachOnce) {
  write("twice.csv", "name,name,name_2,weight,velocity\na,b,c,150,2800\n");
  const ProgramRun json = in_folder({"--batch", "--format=json", "twice.csv"});
  EXPECT_TRUE(json.out.starts_with("{\"name\":\"a\",\"name_3\":\"b\",\"name_2\":\"c\",\"weight_gr\":150,")) << json.out;
}

struct NameCase {
  std::string file;
  std::string shown;
};

// A file's name in a message shows as it is where it can, else quoted.
TEST_F(ShownCells, AFilesNameInAMessage) {
  const std::vector<NameCase> cases = {
      {"log.csv", "log.csv"},
      {"my log.csv", "\"my log.csv\""},
      {"\x1b[2Jlog.csv", "\"\\x1b[2Jlog.csv\""},
      {"two\nlines.csv", "\"two\\nlines.csv\""},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.shown);
    write(c.file, "weight,velocity\n150,x\n");
    const ProgramRun refused = in_folder({"--batch", c.file});
    EXPECT_EQ(refused.err, "game_weight: " + c.shown + ":2: not a number for the velocity: \"x\"\n");
    const ProgramRun missing = in_folder({"--batch", c.file + ".none"});
    EXPECT_TRUE(missing.err.starts_with("game_weight: cannot open " + c.shown.substr(0, c.shown.size() - 1)))
        << missing.err;
  }
}

// A saved load's name is kept in front of its row, as a batch keeps a column.
TEST_F(ShownCells, ASavedLoadKeepsItsName) {
  write("loads.csv", "Name,weight_gr,velocity_fps\n308 Win,150,2800\n");
  const ProgramRun csv = in_folder({"--loads-file=loads.csv", "--load=308 win", "--format=csv"});
  EXPECT_EQ(csv.out,
            "Name,weight_gr,velocity_fps,ogw_varment_lb,ogw_large_game_lb,energy_ftlbf\n308 Win," + results_csv);
  const ProgramRun json = in_folder({"--loads-file=loads.csv", "--load=308 win", "--format=json"});
  EXPECT_TRUE(json.out.starts_with("{\"Name\":\"308 Win\",\"weight_gr\":150,")) << json.out;
  const ProgramRun table = in_folder({"--loads-file=loads.csv", "--load=308 win", "--format=table"});
  EXPECT_EQ(table.out, "Name        " + results_header + "308 Win     " + results_table);
}

}  // namespace
