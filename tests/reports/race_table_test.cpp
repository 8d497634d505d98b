// The race table over logs filled by hand: column and page placement, the average, the no-data message.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/text_view.h"
#include "reports/reports.h"
#include "program/program.h"
#include "support/headless_run.h"
#include "support/test_host.h"

namespace sj {
namespace {

// Remembers the screen at every key poll, so the page shown during the page-break wait can be read.
class SnapshotHost : public test::TestHost {
public:
  // The snapshot is taken before the base class handles the poll, so the waiting page is stored
  // even if that call ends the run by an exception.
  void poll(Machine& m, PollKind kind) override {
    if (kind == PollKind::key) snapshots.push_back(text_of(m.screen));
    TestHost::poll(m, kind);
  }
  static std::vector<std::string> text_of(const Screen& s) {
    // Row 0 stays empty so that screen rows 1 to 25 index the vector directly. Each of those rows
    // gets exactly 80 characters, blanks included, which lets tests cut out columns without
    // checking lengths.
    std::vector<std::string> rows(26);
    for (int r = 1; r <= 25; ++r)
      for (int c = 1; c <= 80; ++c) {
        const CellLook look = classify_cell(s, r, c);
        // A braille cell has no single-byte code to store here, so it becomes '?'. Other cells
        // keep their raw character code, not UTF-8.
        rows[static_cast<std::size_t>(r)] += look.kind == CellLook::braille ? '?' : static_cast<char>(look.code);
      }
    return rows;
  }
  // One full screen per key poll, oldest first. Tests use the size as the number of waits and the
  // last entry as the page at the closing wait.
  std::vector<std::vector<std::string>> snapshots;
};

// The members are built in declaration order and the later ones are constructed from the earlier,
// so host, machine and p must stay in this order.
struct Rig {
  SnapshotHost host;
  Machine machine{host, MachineOptions{}};
  Program p{machine};
  int slot = 1;

  Rig() {
    machine.screen.set_screen_mode(2);
    p.year_file_name = "88.DAT";
  }
  // Race n (from 1) runs on a day of its own: month 1 + (n - 1) / 28, day 1 + (n - 1) % 28.
  void add(const std::string& type, int n, float pace = 5.8333f) {
    LogEntry& e = p.log[slot++];
    e.run_type = type;
    // Months of 28 days keep every date valid: race 28 falls on 1/28, race 29 on 2/1 and race 69
    // on 3/13. date_of repeats this arithmetic and must change with it.
    e.month = static_cast<float>(1 + (n - 1) / 28);
    e.day = static_cast<float>(1 + (n - 1) % 28);
    e.year = 88;
    e.miles = 3.1f;
    e.minutes = 18;
    e.seconds = 5;
    e.pace = pace;
    // The split pace stays 5:50 whatever pace is passed. Tests that pass another pace therefore
    // check the average or the message, not the pace printed in a row.
    e.pace_minutes = 5;
    e.pace_seconds = 50;
    p.next_slot = static_cast<std::int16_t>(slot);
  }
  void races(int count) {
    // Race n lands in slot 2n - 1 and a training run of the same date in slot 2n, so a listed
    // training run would show as a repeated date and push later races down.
    for (int n = 1; n <= count; ++n) {
      add("R", n);
      add("T", n);  // training runs in between are not listed
    }
  }
  std::vector<std::string> run() {
    // The longest case here waits twice, so one key is left over.
    for (int i = 0; i < 3; ++i) host.type("x");  // page-break waits and the closing wait
    try {
      race_table(p);
    } catch (const ProgramEnd&) {
    }
    // Only the last page is still on the screen at this point; an earlier one has to be read from
    // host.snapshots.
    return SnapshotHost::text_of(machine.screen);
  }
};

// Row and column count from 1, as on the screen. The column may be at most 81, since substr throws
// beyond the end of the 80-character row.
std::string at(const std::vector<std::string>& rows, int row, int column, std::size_t length) {
  return rows[static_cast<std::size_t>(row)].substr(static_cast<std::size_t>(column - 1),
                                                    length);
}

// The date part of race n's row.
std::string date_of(int n) {
  // Pads to two characters, so the date is eight wide for any month and day below 100: race 1
  // gives " 1/ 1/88".
  auto two = [](int v) { return (v < 10 ? " " : "") + std::to_string(v); };
  return two(1 + (n - 1) / 28) + "/" + two(1 + (n - 1) % 28) + "/88";
}

const std::string heading = " DATE       MILES    E.T.   MIN/MILE ";
const std::string bar(1, static_cast<char>(179));

TEST(RaceTable, RowLayoutUnderTheHeading) {
  Rig rig;
  rig.races(1);
  const auto rows = rig.run();
  EXPECT_EQ(at(rows, 2, 1, heading.size()), heading);
  EXPECT_EQ(at(rows, 4, 1, 34), " 1/ 1/88     3.1    18: 5     5:50");
  EXPECT_EQ(at(rows, 22, 27, 22), " AVERAGE RACING RATE :");
  EXPECT_EQ(at(rows, 22, 49, 5), " 5:50");
  EXPECT_EQ(at(rows, 25, 50, 24), "TYPE ANY KEY TO CONTINUE");
}

TEST(RaceTable, SeventeenRacesFillTheLeftColumnOnly) {
  Rig rig;
  rig.races(17);
  const auto rows = rig.run();
  // Rows 4 to 20 hold 17 races, so race 17 takes the last row of the column.
  EXPECT_EQ(at(rows, 20, 1, 8), date_of(17));
  EXPECT_EQ(at(rows, 3, 40, 1), " ") << "no separator";
  EXPECT_EQ(at(rows, 2, 43, heading.size()), std::string(heading.size(), ' ')) << "no right heading";
  EXPECT_EQ(rig.host.snapshots.size(), 1u) << "only the closing wait";
}

TEST(RaceTable, EighteenthRaceOpensTheRightColumn) {
  Rig rig;
  rig.races(18);
  const auto rows = rig.run();
  for (int row = 3; row <= 20; ++row) EXPECT_EQ(at(rows, row, 40, 1), bar) << "separator row " << row;
  EXPECT_EQ(at(rows, 2, 43, heading.size()), heading);
  EXPECT_EQ(at(rows, 4, 43, 8), date_of(18));
  EXPECT_EQ(at(rows, 20, 1, 8), date_of(17));
}

TEST(RaceTable, ThirtyFifthRaceStartsTheSecondPage) {
  Rig rig;
  rig.races(35);
  const auto rows = rig.run();
  ASSERT_EQ(rig.host.snapshots.size(), 2u) << "the page-break wait and the closing wait";
  // Two columns of 17 make 34 races a page, so race 34 closes page one at row 20 on the right. The
  // blank row 5 checked below shows that the old page was wiped.
  const auto& page1 = rig.host.snapshots[0];
  EXPECT_EQ(at(page1, 25, 50, 24), "TYPE ANY KEY TO CONTINUE");
  EXPECT_EQ(at(page1, 20, 43, 8), date_of(34));
  EXPECT_EQ(at(rows, 2, 1, heading.size()), heading);
  EXPECT_EQ(at(rows, 4, 1, 8), date_of(35));
  EXPECT_EQ(at(rows, 5, 1, 8), "        ");
  EXPECT_EQ(at(rows, 3, 40, 1), " ") << "the second page has no separator yet";
}

TEST(RaceTable, NoFurtherPageAfterTheSecond) {
  Rig rig;
  rig.races(69);
  rig.run();
  EXPECT_EQ(rig.host.snapshots.size(), 2u) << "one page break only";
  const auto& page2 = rig.host.snapshots.back();
  // Page two starts with race 35, and its left column takes 17, so the right one opens with race
  // 35 + 17 = 52.
  EXPECT_EQ(at(page2, 4, 43, 8), date_of(52));
  // Race 69 goes on in the right column below row 20 (row 21).
  EXPECT_EQ(at(page2, 21, 43, 8), date_of(69));
}

TEST(RaceTable, OnlyUpperCaseRIsARace) {
  Rig rig;
  rig.add("T", 1);
  rig.add("r", 2);
  rig.add("", 3);
  // The trailing blank shows that the whole type is compared, not just its first letter.
  rig.add("R ", 4);
  const auto rows = rig.run();
  EXPECT_EQ(at(rows, 3, 1, 30), "NO RACE DATA FOR YEAR SELECTED");
  EXPECT_EQ(at(rows, 4, 1, 12), "YEAR: 88.DAT");
  EXPECT_EQ(at(rows, 22, 27, 22), std::string(22, ' ')) << "no average";
}

// The message rests on the pace sum: races with a pace of 0 are listed, then written over.
TEST(RaceTable, ZeroPaceSumGivesTheMessageOverTheRows) {
  Rig rig;
  rig.add("R", 1, 0.0f);
  rig.add("R", 2, 0.0f);
  const auto rows = rig.run();
  EXPECT_EQ(at(rows, 3, 1, 30), "NO RACE DATA FOR YEAR SELECTED");
  EXPECT_EQ(at(rows, 4, 1, 12), "YEAR: 88.DAT");
  // The two message lines take rows 3 and 4, covering the first race; the second, on row 5, is
  // untouched.
  EXPECT_EQ(at(rows, 5, 1, 8), date_of(2)) << "the second row is still listed";
}

TEST(RaceTable, AverageCarriesSixtySeconds) {
  Rig rig;
  rig.add("R", 1, 6.99f);
  rig.add("R", 2, 7.0f);  // mean 6.995: 59.7 seconds round to 60
  const auto rows = rig.run();
  // Without the carry this would read 6:60. The stored split paces are both 5:50, so the result
  // must come from the pace values.
  EXPECT_EQ(at(rows, 22, 49, 5), " 7: 0");
}

TEST(RaceTable, ScanStopsAtNextSlot) {
  Rig rig;
  rig.add("R", 1);
  rig.add("R", 2);
  // This has to follow the add calls, which set next_slot to 3. The copy placed in slot 3 would
  // appear on row 6 if the scan went too far.
  rig.p.next_slot = 2;  // the slot equal to next_slot is still looked at, none after it
  rig.p.log[3] = rig.p.log[1];
  const auto rows = rig.run();
  EXPECT_EQ(at(rows, 5, 1, 8), date_of(2));
  EXPECT_EQ(at(rows, 6, 1, 8), "        ");
}

// The whole program: R on the menu loads the year first, then lists its races.
TEST(RaceTable, FromTheMenuWithAYearFile) {
  test::TempDir dir;
  dir.write("88.DAT", "T, 1  3 88 5  40  0 \r\nR, 2  14 88 3.1  20  5 \r\nr, 3  1 88 3.1  19  0 \r\n"
                      "R, 10  4 88 3.1  18  5 \r\n");
  const test::Run run = test::run_script("key x\nkey R\nline 88\n");
  ASSERT_EQ(run.result.status, 0) << run.result.last_words;
  EXPECT_EQ(run.row(2), " DATE       MILES    E.T.   MIN/MILE");
  EXPECT_EQ(run.row(4), " 2/14/88     3.1    20: 5     6:29");
  EXPECT_EQ(run.row(5), "10/ 4/88     3.1    18: 5     5:50");
  EXPECT_EQ(run.row(6), "");
  // The paces are 20:05 / 3.1 = 6.478 and 18:05 / 3.1 = 5.833; their mean, 6.156, is 6 minutes 9.4
  // seconds. The lower-case r run is left out.
  EXPECT_EQ(run.row(22), std::string(26, ' ') + " AVERAGE RACING RATE : 6: 9");
  EXPECT_EQ(run.row(25), std::string(49, ' ') + "TYPE ANY KEY TO CONTINUE");
}

TEST(RaceTable, TheExampleYearLoadsAndListsItsRaces) {
  test::TempDir dir;
  std::ifstream in(std::string(SJ_SOURCE_DIR) + "/examples/88.DAT", std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  // Stops here if the example could not be read, since a failed open leaves the buffer empty.
  ASSERT_FALSE(bytes.str().empty());
  dir.write("88.DAT", bytes.str());
  const test::Run run = test::run_script("key x\nkey R\nline 88\n");
  ASSERT_EQ(run.result.status, 0) << run.result.last_words;
  EXPECT_EQ(run.row(4).substr(0, 8), " 2/14/88");
  // Race 20 is 20 - 17 = 3rd on the right, hence row 6. The row is searched rather than cut by
  // column because the separator takes three bytes in UTF-8, which shifts the byte offsets after
  // it.
  EXPECT_NE(run.row(6).find("\u2502  12/18/88"), std::string::npos) << "the 20th race, third in the right column";
  EXPECT_EQ(run.row(22).substr(26, 22), " AVERAGE RACING RATE :");
}

}  // namespace
}  // namespace sj
