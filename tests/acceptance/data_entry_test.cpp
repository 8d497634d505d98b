// Data entry seen from outside: the year texts that name a file, and how a session of adding runs
// leaves the loaded year behind it.
#include <gtest/gtest.h>

#include <string>

#include "acceptance/program_run.h"

namespace sj {
namespace {

using test::run_script;
using test::steps;
using test::TempDir;

// Each test plays a script through the whole program in a temporary directory, then compares
// screen rows and the year file left there with exact texts. one_run answers the prompts after the
// year, from run type to seconds, and stops at the confirmation screen. The key sent next decides
// the entry: c writes it, i asks for it again, r drops it.
const std::string one_run = steps({"line t", "line 5", "line 12", "line 6.2", "line 45", "line 30"});

TEST(AddingRuns, YearTextsNameTheFileAndStandInTheRecord) {
  const struct {
    const char* typed;
    const char* file;
    const char* record;
    // 45:30 over 6.2 miles is 2730 / 6.2 = 440.3 seconds, shown as 7:20. The year column shows a
    // rounded number (1.5 becomes 2, 88X becomes 88), while the record keeps the text as typed.
    const char* table_row;  // the run in the month table of May, loaded by the same text
  } cases[] = {
      {"1", "1.DAT", "T, 5  12 1 6.2  45  30 \r\n", " 5/12/ 1     6.2    45:30     7:20"},
      {"5", "5.DAT", "T, 5  12 5 6.2  45  30 \r\n", " 5/12/ 5     6.2    45:30     7:20"},
      {"1.5", "1.5.DAT", "T, 5  12 1.5 6.2  45  30 \r\n", " 5/12/ 2     6.2    45:30     7:20"},
      {"88X", "88X.DAT", "T, 5  12 88X 6.2  45  30 \r\n", " 5/12/88     6.2    45:30     7:20"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    const auto add = run_script(steps({"key x", "key a", std::string("line ") + c.typed}) + one_run +
                                    steps({"key c", "key r"}),
                                false);
    EXPECT_EQ(add.result.status, 0) << c.typed;
    EXPECT_EQ(dir.read(c.file), c.record) << c.typed;
    // A second run of the program in the same directory, so this row can only come from the file.
    const auto table = run_script(steps({"key x", "key t", std::string("line ") + c.typed, "line 5"}), false);
    EXPECT_EQ(table.row(4), c.table_row) << c.typed;
  }
}

TEST(AddingRuns, TheNextReportLoadsTheYearAgainAndSeesTheNewRun) {
  TempDir dir;
  dir.write("88.DAT", "R, 5  1 88 3.1  18  5 \r\n");
  const auto run = run_script(steps({"key x", "key y", "line 88", "snap loaded.txt", "key a", "line 88"}) + one_run +
                                  steps({"key c", "key r", "snap back.txt", "key t", "line 88", "line 5"}),
                              false);
  EXPECT_EQ(run.result.status, 0);
  EXPECT_EQ(test::text_at(test::rows_of(dir.read("loaded.txt")), 8, 23, 36), "Ready to access data from 1988.DAT  ");
  EXPECT_EQ(test::text_at(test::rows_of(dir.read("back.txt")), 8, 23, 36), "STRIDEJOURNAL Version 3.3           ")
      << "back from data entry no year counts as loaded";
  EXPECT_EQ(run.row(4), " 5/ 1/88     3.1    18: 5     5:50");
  EXPECT_EQ(run.row(5), " 5/12/88     6.2    45:30     7:20") << "the run just added";
  EXPECT_EQ(run.row(21), "                           MONTH'S TOTAL MILES :  9.3");
  // The mean of the two paces, (350 + 440.3) / 2 = 395.2 seconds; total time over total miles
  // would give 6:50.
  EXPECT_EQ(run.row(22), "                           MONTH'S AVERAGE RATE: 6:35");
}

TEST(AddingRuns, CancelledAndRedoneEntriesLeaveEarlierRecords) {
  TempDir dir;
  dir.write("88.DAT", "R, 5  1 88 3.1  18  5 \r\n");
  // Three entries: c writes the first, i discards the second, r leaves the third unwritten. After
  // key a the year is not asked again.
  const auto run = run_script(steps({"key x", "key a", "line 88"}) + one_run + steps({"key c", "key a"}) + one_run +
                                  steps({"key i"}) + one_run + steps({"key r"}),
                              false);
  EXPECT_EQ(run.result.status, 0);
  EXPECT_EQ(dir.read("88.DAT"), "R, 5  1 88 3.1  18  5 \r\nT, 5  12 88 6.2  45  30 \r\n")
      << "appended behind the old record; the redone and the cancelled entries write nothing";
}

}  // namespace
}  // namespace sj
