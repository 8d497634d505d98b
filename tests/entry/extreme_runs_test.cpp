// Runs at the edges of a single (tiny and huge distances, minutes and seconds, negative times, exponent
// forms): data entry takes exactly those that a load can read back and derive a pace of. Every run it
// takes loads and shows its pace in the month table; every run it refuses, written by hand, would have
// made the year fail to load.
#include <gtest/gtest.h>

#include <string>

#include "log/year_record.h"
#include "platform/line_input.h"
#include "support/headless_run.h"

namespace sj {
namespace {

using test::run_script;
using test::TempDir;

const std::string to_year_88 = "key x\nkey a\nline 88\nline t\nline 5\nline 12\n";
const std::string may_table = "key x\nkey t\nline 88\nline 5\n";

std::string time_keys(const char* miles, const char* minutes, const char* seconds) {
  return std::string("line ") + miles + "\nline " + minutes + "\nline " + seconds + "\n";
}

// The record the answers make, as data entry writes it.
std::string record_of(const char* miles, const char* minutes, const char* seconds) {
  auto single = [](const char* text) { return static_cast<float>(text_to_number(text)); };
  return format_record("T", 5, 12, "88", single(miles), single(minutes), single(seconds));
}

TEST(ExtremeRuns, EntryTakesExactlyTheRunsThatLoad) {
  const char* const miles[] = {"1E-38", "1.4E-45", "1e-30", ".000001", "0.5", "6.2", "1D30", "3.4E38"};
  const char* const minutes[] = {"-3.4E38", "-45", "0", "45.5", "1E30", "3E38"};
  const char* const seconds[] = {"-1E38", "0", "30", "59.99", "3.4E38"};
  int taken = 0, refused = 0;
  for (const char* m : miles) {
    for (const char* min : minutes) {
      for (const char* s : seconds) {
        const std::string id = std::string(m) + " miles in " + min + ":" + s;
        const std::string record = record_of(m, min, s);
        // What a load makes of the record, written by hand.
        bool loads = false;
        {
          TempDir dir;
          dir.write("88.DAT", record);
          const auto table = run_script(may_table, false);
          loads = table.result.status == 0;
          if (loads) {
            EXPECT_EQ(table.row(4).substr(0, 8), " 5/12/88") << id << ": the run's row with its pace";
            EXPECT_NE(table.row(4).find(':', 20), std::string::npos) << id << ": " << table.row(4);
          } else {
            EXPECT_EQ(table.row(5).substr(table.row(5).size() - 4), "4230") << id << ": the loader's own error";
          }
        }
        // What data entry does with the same answers.
        TempDir dir;
        const auto entry = run_script(to_year_88 + time_keys(m, min, s) + "key c\nkey r\n", false);
        if (dir.read("88.DAT").empty()) {
          ++refused;
          EXPECT_FALSE(loads) << id << ": refused, though it loads";
          EXPECT_EQ(entry.row(15), "Redo from start") << id;
          EXPECT_EQ(entry.row(16).substr(0, 11), "MILES RUN ?") << id << ": asked again from the distance";
        } else {
          ++taken;
          EXPECT_TRUE(loads) << id << ": taken, though the year would no longer load";
          EXPECT_EQ(dir.read("88.DAT"), record) << id;
        }
      }
    }
  }
  EXPECT_GT(taken, 100);
  EXPECT_GT(refused, 10);
}

TEST(ExtremeRuns, ARefusedTimeIsAskedForAgainWithTheDistance) {
  const struct {
    const char* id;
    const char* miles;
    const char* minutes;
    const char* seconds;
  } cases[] = {
      {"tiny-distance", "1E-38", "45", "30"},
      {"huge-time", "0.5", "3E38", "0"},
      {"huge-seconds", "0.001", "0", "3.4E38"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    const auto run = run_script(to_year_88 + time_keys(c.miles, c.minutes, c.seconds) +
                                    time_keys("6.2", "45", "30") + "key c\nkey r\n",
                                false);
    EXPECT_EQ(run.result.status, 0) << c.id;
    EXPECT_EQ(dir.read("88.DAT"), "T, 5  12 88 6.2  45  30 \r\n") << c.id << ": the good answers are written";
  }
}

}  // namespace
}  // namespace sj
