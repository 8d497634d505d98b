// Year files as a user or an editor leaves them, seen through the reports: what loads, what ends the
// program with its error code, what a second load replaces, and long numbers written and read back.
#include <gtest/gtest.h>

#include <string>

#include "acceptance/program_run.h"

namespace sj {
namespace {

using test::run_script;
using test::steps;
using test::TempDir;

const std::string race_row = "10/ 4/88     3.1    18: 5     5:50";

TEST(YearFiles, FormsThatLoad) {
  const struct {
    const char* id;
    std::string bytes;
    int rows;  // race rows listed from row 4
  } cases[] = {
      {"plain", "R, 10  4 88 3.1  18  5 \r\n", 1},
      {"last-line-unended", "T, 5  12 88 6.2  45  30 \r\nR, 10  4 88 3.1  18  5", 1},
      {"end-mark-after-last", "R, 10  4 88 3.1  18  5 \r\n\x1a", 1},
      {"end-mark-hides-the-rest", "R, 10  4 88 3.1  18  5 \r\n\x1aR, 10  4 88 3.1  18  5 \r\n\r\n", 1},
      {"quoted-type-single-blanks", "\"R\",10 4 88 3.1 18 5\r\n", 1},
      {"commas-between-numbers", "R,10,4,88,3.1,18,5\r\nR , 10  4 88 3.1  18  5\r\n", 2},
      {"blanks-around-type", "  R  , 10  4 88 3.1  18  5 \r\n", 1},
      {"lower-case-r-is-no-race", "r, 10  4 88 3.1  18  5 \r\nR, 10  4 88 3.1  18  5 \r\n", 1},
  };
  for (const auto& c : cases) {
    TempDir dir;
    dir.write("88.DAT", c.bytes);
    const auto run = run_script(steps({"key x", "key r", "line 88"}), false);
    EXPECT_EQ(run.result.status, 0) << c.id << ": " << run.row(5);
    for (int r = 4; r < 4 + c.rows; ++r) EXPECT_EQ(run.row(r), race_row) << c.id << " row " << r;
    EXPECT_EQ(run.row(4 + c.rows), "") << c.id;
    EXPECT_EQ(run.row(22), "                           AVERAGE RACING RATE : 5:50") << c.id;
    EXPECT_EQ(dir.read("88.DAT"), c.bytes) << c.id << ": loading changes nothing";
  }
}

TEST(YearFiles, FormsThatEndTheProgram) {
  const struct {
    const char* id;
    std::string bytes;
    const char* row5;
  } cases[] = {
      {"ends-inside-a-record", "T, 5  12 88 6.2  45  30 \r\nT, 5  12", " 62            4230"},
      {"zero-miles-and-time", "T, 5  12 88 0  0  0 \r\n", " 6             4230"},
      {"negative-miles-fuses-with-the-year", "T, 5  12 88-3  45  30 \r\n", " 62            4230"},
      {"empty-line-after-the-last", "R, 10  4 88 3.1  18  5 \r\n\r\n", " 62            4230"},
  };
  for (const auto& c : cases) {
    for (const char* report : {"key t", "key g", "key m", "key r"}) {
      TempDir dir;
      dir.write("88.DAT", c.bytes);
      const auto shown = run_script(steps({"key x", report, "line 88"}), false);
      EXPECT_EQ(shown.row(5), c.row5) << c.id << ", " << report;
      EXPECT_EQ(shown.row(6), "ERROR IN OPERATION, READ MANUAL") << c.id << ", " << report;
      EXPECT_EQ(shown.result.status, 0) << c.id << ": still waiting for the key";
      const auto ended = run_script(steps({"key x", report, "line 88", "key x", "key e"}), false);
      EXPECT_EQ(ended.result.status, 1) << c.id << ", " << report;
      EXPECT_EQ(dir.read("88.DAT"), c.bytes) << c.id;
    }
  }
}

TEST(YearFiles, EmptyFileLoadsAndNoReportFindsData) {
  TempDir dir;
  dir.write("88.DAT", "");
  const auto menu = run_script(steps({"key x", "key y", "line 88"}), false);
  EXPECT_EQ(menu.text_at(8, 23, 36), "Ready to access data from 1988.DAT  ");
  const auto table = run_script(steps({"key x", "key t", "line 88", "line 5"}), false);
  EXPECT_EQ(table.row(4), "NO DATA FOR MONTH SELECTED");
  EXPECT_EQ(table.row(21), "                           MONTH'S TOTAL MILES :  0.0");
  const auto graph = run_script(steps({"key x", "key g", "line 88", "line 5"}), false);
  EXPECT_EQ(graph.row(8), "                            MONTH:  5     YEAR: 88.DAT");
  EXPECT_EQ(graph.row(9), "                        NO DATA FOR MONTH AND YEAR SELECTED");
  const auto races = run_script(steps({"key x", "key r", "line 88"}), false);
  EXPECT_EQ(races.row(3), "NO RACE DATA FOR YEAR SELECTED");
  EXPECT_EQ(races.row(4), "YEAR: 88.DAT");
  // The year graph: the bounds of a scan stopped at January, and no boxes.
  const auto year = run_script(steps({"key x", "key m", "line 88"}), false);
  EXPECT_EQ(year.text_at(1, 2, 3), " 1 ");
  EXPECT_EQ(year.text_at(22, 2, 5), " 299 ");
  EXPECT_EQ(year.text_at(1, 71, 4), " 20 ");
  EXPECT_EQ(year.text_at(22, 71, 5), " 280 ");
  EXPECT_EQ(year.row(23), "1988     JAN  FEB  MAR  APR  MAY  JUN  JUL  AUG  SEP  OCT  NOV  DEC");
  EXPECT_EQ(year.text_at(21, 10, 3), "   ") << "January has no box";
}

TEST(YearFiles, EmptyAnswerNamesTheFileDotDat) {
  TempDir dir;
  dir.write("89.DAT", "R, 6  1 89 3.1  18  5 \r\n");
  const auto missing = run_script(steps({"key x", "key y", "line"}), false);
  EXPECT_EQ(missing.row(1), "FILE FOR YEAR REQUESTED DOES NOT EXIST");
  EXPECT_EQ(missing.row(5), "89      .DAT");
  dir.write(".DAT", "R, 10  4 88 3.1  18  5 \r\n");
  const auto loaded = run_script(steps({"key x", "key y", "line"}), false);
  EXPECT_EQ(loaded.text_at(8, 23, 34), "Ready to access data from 19.DAT  ");
  const auto races = run_script(steps({"key x", "key r", "line"}), false);
  EXPECT_EQ(races.row(4), race_row);
}

TEST(YearFiles, ASecondLoadReplacesTheFirst) {
  TempDir dir;
  std::string may88, june89;
  for (int d = 1; d <= 5; ++d) may88 += "R, 5  " + std::to_string(d) + " 88 3.1  18  5 \r\n";
  june89 = "R, 6  1 89 3.1  18  5 \r\n";
  dir.write("88.DAT", may88);
  dir.write("89.DAT", june89);
  const auto run = run_script(steps({"key x", "key y", "line 88", "key y", "line 89", "key r"}), false);
  EXPECT_EQ(run.row(4), " 6/ 1/89     3.1    18: 5     5:50");
  EXPECT_EQ(run.row(5), "") << "nothing of the earlier year is left";
  const auto table = run_script(steps({"key x", "key y", "line 88", "key y", "line 89", "key t", "line 5"}), false);
  EXPECT_EQ(table.row(4), "NO DATA FOR MONTH SELECTED");
}

TEST(YearFiles, LongNumbersAreWrittenToSevenDigits) {
  TempDir dir;
  const auto add = run_script(steps({"key x", "key a", "line 88", "line r", "line 5", "line 12", "line 123456789",
                                     "line 45", "line 30", "key c", "key a", "line t", "line 5", "line 13",
                                     "line 123456", "line 1234567", "line 59.8", "key c", "key r"}),
                              false);
  EXPECT_EQ(add.result.status, 0);
  EXPECT_EQ(dir.read("88.DAT"), "R, 5  12 88 1.234568E+08  45  30 \r\nT, 5  13 88 123456  1234567  59.8 \r\n");
  const auto table = run_script(steps({"key x", "key t", "line 88", "line 5"}), false);
  // Too wide for their fields: marked with "%", the rest of the row shifted right.
  EXPECT_EQ(table.row(4), " 5/12/88    % 1.2E+08    45:30     0: 0");
  EXPECT_EQ(table.row(5), " 5/13/88    %123456.0   %1234567:60    10: 0");
}

}  // namespace
}  // namespace sj
