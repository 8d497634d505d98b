// The month graph, read back as pixels and text: axes, bar outlines and tops, filled versus hatched
// bars, the average line and its label, quarter dashes, scale texts, the 31-bar limit, the no-runs screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/machine.h"
#include "platform/text_view.h"
#include "reports/reports.h"
#include "program/program.h"
#include "support/headless_run.h"
#include "support/test_host.h"

namespace sj {
namespace {

struct BarRun {
  float pace, miles, day;
};

// A loaded year of one month held in the log by hand; the month is typed and the run ends in the wait.
struct GraphRig {
  test::TestHost host;
  Machine machine{host, MachineOptions{}};
  Program p{machine};
  const Screen& screen = machine.screen;
  std::vector<std::string> rows;

  explicit GraphRig(const std::vector<BarRun>& runs, int month = 3) {
    machine.screen.set_screen_mode(2);
    p.year_file_name = "88.DAT";
    p.next_slot = 1;
    p.log[p.next_slot++].month = 12;  // another month first: bars follow the month's runs only
    for (const BarRun& r : runs) {
      LogEntry& e = p.log[p.next_slot++];
      e.run_type = "T";
      e.month = static_cast<float>(month);
      e.day = r.day;
      e.year = 88;
      e.miles = r.miles;
      e.pace = r.pace;
    }
    host.line(std::to_string(month));
    try {
      month_graph(p);
      ADD_FAILURE() << "the graph did not wait for a key";
    } catch (const ProgramEnd&) {
    }
    rows = test::rows_of(screen_text(screen));
  }

  // `n` cells from `column` of `row`, counting UTF-8 characters, blanks past the end of the row.
  std::string cells(int row, int column, int n) const { return test::text_at(rows, row, column, n); }
  int lit_in_column(int x, int y1, int y2) const {
    int n = 0;
    for (int y = y1; y <= y2; ++y) n += screen.pixel(x, y);
    return n;
  }
  int lit_in_row(int y, int x1, int x2) const {
    int n = 0;
    for (int x = x1; x <= x2; ++x) n += screen.pixel(x, y);
    return n;
  }
};

// Paces 7.25, 8.5 and 7.75: scale 6 to 9, bar tops 99, 28 and 71, average line at 66.
TEST(MonthGraph, WorkedExample) {
  GraphRig g({{7.25f, 6, 4}, {8.5f, 12, 9}, {7.75f, 3, 11}});
  const Screen& s = g.screen;

  // Axes (the vertical one is overwritten where scale texts stand in its cells, rows 6 and below).
  EXPECT_EQ(g.lit_in_column(50, 0, 39), 40) << "vertical axis";
  EXPECT_EQ(g.lit_in_column(50, 144, 170), 27) << "vertical axis";
  EXPECT_EQ(g.lit_in_row(170, 45, 620), 576) << "horizontal axis";
  EXPECT_FALSE(s.pixel(44, 170));
  EXPECT_FALSE(s.pixel(621, 170));

  struct Bar { const char* id; int x, top, lit_inside; };
  // Inside column x + 1, between the top and the axis: hatching crosses it once a stroke.
  for (const Bar& b : {Bar{"hatched", 64, 99, 17}, Bar{"filled", 82, 28, 141}, Bar{"outline", 100, 71, 0}}) {
    SCOPED_TRACE(b.id);
    EXPECT_EQ(g.lit_in_column(b.x, b.top, 170), 171 - b.top) << "left edge";
    EXPECT_EQ(g.lit_in_column(b.x + 5, b.top, 170), 171 - b.top) << "right edge";
    EXPECT_EQ(g.lit_in_row(b.top, b.x, b.x + 5), 6) << "top";
    EXPECT_FALSE(s.pixel(b.x + 2, b.top - 1)) << "above the top";
    EXPECT_FALSE(s.pixel(b.x - 1, 120));
    EXPECT_FALSE(s.pixel(b.x + 6, 120));
    EXPECT_EQ(g.lit_in_column(b.x + 1, b.top + 1, 169), b.lit_inside) << "shading";
  }
  EXPECT_EQ(g.lit_in_column(84, 29, 169), 141) << "filled all across";
  EXPECT_EQ(g.lit_in_column(102, 72, 169), 0);

  EXPECT_EQ(g.lit_in_row(66, 50, 610), 561) << "average line";
  EXPECT_FALSE(s.pixel(611, 66));
  EXPECT_FALSE(s.pixel(290, 65));
  EXPECT_FALSE(s.pixel(290, 67));

  // Quarter dashes at rows 42, 85 and 128, 11 pixels long every 21: checked right of the texts and bars.
  for (int y : {42, 85, 128}) {
    SCOPED_TRACE(y);
    EXPECT_EQ(g.lit_in_row(y, 591, 601), 11);
    EXPECT_EQ(g.lit_in_row(y, 602, 611), 0);
    EXPECT_EQ(g.lit_in_row(y, 612, 622), 11);
    EXPECT_EQ(g.lit_in_row(y, 623, 639), 0);
  }

  struct Text { int row, column; std::string text; };
  for (const Text& t : {Text{1, 3, " 9 "}, Text{1, 35, "CROSS-HATCHED >5 MI; FILLED-IN BOXES >10 MI."},
                        Text{6, 3, " 8.25 "}, Text{9, 78, "AVE"}, Text{11, 3, " 7.5 "}, Text{13, 1, "MINUTES"},
                        Text{14, 1, "/MILE"}, Text{17, 3, " 6.75 "}, Text{22, 3, " 6 "}, Text{23, 1, " 3/88"},
                        Text{23, 10, " 9 "}, Text{25, 50, "TYPE ANY KEY TO CONTINUE"}})
    EXPECT_EQ(g.cells(t.row, t.column, static_cast<int>(t.text.size())), t.text) << "row " << t.row;
  EXPECT_EQ(g.cells(23, 6, 4), "    ") << "bar 1 carries no day";
  EXPECT_EQ(g.cells(23, 13, 10), std::string(10, ' ')) << "bar 3 carries no day";
}

TEST(MonthGraph, ShadingByDistance) {
  // Pace 7.8 on the scale 7 to 9: every top at 102; inside rows 103 to 169 are 67 pixels.
  GraphRig g({{7.8f, 4.99f, 1}, {7.8f, 5.0f, 2}, {7.8f, 9.99f, 3}, {7.8f, 10.0f, 4}});
  struct Case { const char* id; int x, lit; };
  for (const Case& c : {Case{"4.99_outline", 64, 0}, Case{"5.0_hatched", 82, 17}, Case{"9.99_hatched", 100, 17},
                        Case{"10.0_filled", 118, 67}})
    EXPECT_EQ(g.lit_in_column(c.x + 1, 103, 169), c.lit) << c.id;
}

TEST(MonthGraph, HatchedBarNearTheAxisGetsOneStroke) {
  // Paces 30 and 0 on the scale -1 to 31: the second bar's top is at 164.69, drawn at 165.
  GraphRig g({{30.0f, 3, 1}, {0.0f, 5, 2}});
  EXPECT_EQ(g.lit_in_row(165, 82, 87), 6) << "top";
  EXPECT_EQ(g.lit_in_column(83, 166, 169), 1) << "one stroke";
  EXPECT_EQ(g.lit_in_column(84, 166, 169), 1) << "one stroke";
  EXPECT_EQ(g.lit_in_row(172, 82, 87), 0) << "a second stroke below the axis";
}

TEST(MonthGraph, ScaleAndAverage) {
  struct Case {
    const char* id;
    std::vector<float> paces;
    const char *high, *low;
    int average_y, ave_row;
  };
  const Case cases[] = {
      {"one_run", {8.2f}, " 9", " 7", 68, 9},
      {"halves_round_even", {7.5f, 8.5f, 7.5f}, " 9", " 7", 99, 14},
      {"zero_pace_counts", {0.0f, 6.0f, 6.0f}, " 7", "-1", 64, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    std::vector<BarRun> runs;
    for (float pace : c.paces) runs.push_back({pace, 3, 1});
    GraphRig g(runs);
    EXPECT_EQ(g.cells(1, 3, 2), c.high);
    EXPECT_EQ(g.cells(22, 3, 2), c.low);
    EXPECT_TRUE(g.screen.pixel(290, c.average_y));
    EXPECT_FALSE(g.screen.pixel(290, c.average_y - 1));
    EXPECT_FALSE(g.screen.pixel(290, c.average_y + 1));
    EXPECT_EQ(g.cells(c.ave_row, 78, 3), "AVE");
  }
}

TEST(MonthGraph, AverageNearTheTopIsLabelledBelowTheLegend) {
  // Scale -1 to 61: paces 0 and thirty times 60.49 put the average line at y 6.75 (floor(y / 7) is 0),
  // thirty times 59.5 at y 9.4 (row 1). The legend fills row 1 up to column 78, so the label goes on row 2.
  const struct {
    const char* id;
    float pace;
    int average_y;
  } cases[] = {{"row-0", 60.49f, 7}, {"row-1", 59.5f, 9}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    std::vector<BarRun> runs(30, BarRun{c.pace, 3, 1});
    runs.push_back({0.0f, 3, 2});
    GraphRig g(runs);
    EXPECT_EQ(g.cells(2, 78, 3), "AVE");
    EXPECT_EQ(g.cells(1, 35, 44), "CROSS-HATCHED >5 MI; FILLED-IN BOXES >10 MI.") << "the legend whole";
    EXPECT_TRUE(g.screen.pixel(100, c.average_y)) << "the average line, left of the legend";
  }
}

TEST(MonthGraph, AtMost31Bars) {
  struct Case { const char* id; int runs; bool note; };
  for (const Case& c : {Case{"31", 31, false}, Case{"33", 33, true}}) {
    SCOPED_TRACE(c.id);
    std::vector<BarRun> runs;
    for (int n = 1; n <= c.runs; ++n) runs.push_back({8.2f, 3, static_cast<float>(n)});
    GraphRig g(runs);
    EXPECT_EQ(g.lit_in_column(604, 68, 170), 103) << "bar 31 left edge";
    EXPECT_EQ(g.lit_in_column(609, 68, 170), 103) << "bar 31 right edge";
    EXPECT_EQ(g.lit_in_column(625, 72, 169), 0) << "no bar 32";
    EXPECT_EQ(g.cells(23, 73, 4), " 30 ");
    const std::string note = "ONLY THE FIRST 31 RUNS OF THE MONTH ARE SHOWN";
    EXPECT_EQ(g.cells(24, 1, static_cast<int>(note.size())), c.note ? note : std::string(note.size(), ' '));
  }
}

TEST(MonthGraph, NoRunsScreen) {
  GraphRig g({}, 5);
  EXPECT_EQ(g.rows[8], std::string(28, ' ') + "MONTH:  5" + std::string(5, ' ') + "YEAR: 88.DAT");
  EXPECT_EQ(g.rows[9], std::string(24, ' ') + "NO DATA FOR MONTH AND YEAR SELECTED");
  EXPECT_EQ(g.cells(25, 50, 24), "TYPE ANY KEY TO CONTINUE");
  EXPECT_EQ(g.lit_in_row(170, 0, 639), 0) << "no horizontal axis";
  EXPECT_EQ(g.lit_in_column(50, 0, 55), 0) << "no vertical axis";
}

TEST(MonthGraph, PaceBeyondTheIntegerRangeIsAnOverflow) {
  test::TestHost host;
  Machine machine(host, MachineOptions{});
  machine.screen.set_screen_mode(2);
  Program p(machine);
  p.next_slot = 2;
  p.log[1].month = 4;
  p.log[1].pace = 40000.0f;  // 0.01 mile in 400 minutes
  host.line("4");
  try {
    month_graph(p);
    ADD_FAILURE() << "no error";
  } catch (const ProgramError& e) {
    EXPECT_EQ(e.code(), err::overflow);
    EXPECT_EQ(p.location_code, Location::month_graph_scan);
  }
}

// The whole program with a mouse: a click on the printed number 10 lies in month 11's pointer range.
TEST(MonthGraph, PickedWithTheMouseOnAYearFile) {
  test::TempDir dir;
  dir.write("88.DAT",
            "T, 10  2 88 4  30  0 \r\n"
            "T, 11  5 88 6  45  0 \r\n"
            "T, 11  7 88 10  80  0 \r\n");
  const test::Run graph = test::run_script("key x\nkey G\nline 88\nmouse 300 150\nclick 390 150\n");
  EXPECT_EQ(graph.result.status, 0);
  EXPECT_EQ(graph.row(23).substr(0, 5), "11/88");
  EXPECT_EQ(graph.row(23).substr(9, 2), " 7");
  EXPECT_EQ(graph.row(1).substr(0, 4), "   9");
  EXPECT_EQ(graph.row(22).substr(0, 4), "   7");  // paces 7.5 and 8 both round to 8
  EXPECT_EQ(graph.row(25).substr(49), "TYPE ANY KEY TO CONTINUE");
}

}  // namespace
}  // namespace sj
