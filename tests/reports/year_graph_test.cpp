// The year graph drawn from a log filled by hand: scale labels as text and box tops as pixels.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "platform/errors.h"
#include "platform/font.h"
#include "reports/reports.h"
#include "program/program.h"
#include "support/headless_run.h"
#include "support/test_host.h"

namespace sj {
namespace {

struct Run { float month, miles, pace; };

struct Rig {
  test::TestHost host;
  Machine machine{host, MachineOptions{}};
  Program p{machine};

  explicit Rig(std::initializer_list<Run> runs) {
    machine.screen.set_screen_mode(2);
    p.year_file_name = "88.DAT";
    int slot = 1;
    for (const Run& r : runs) {
      LogEntry& e = p.log[slot++];
      e.run_type = "T";
      e.month = r.month;
      e.miles = r.miles;
      e.pace = r.pace;
    }
    p.next_slot = static_cast<std::int16_t>(slot);
    host.type("x");  // for the closing wait
  }
  void run() {
    try {
      year_graph(p);
    } catch (const ProgramEnd&) {
    }
  }
  bool px(int x, int y) const { return machine.screen.pixel(x, y); }

  // The text of a cell run. The dashes and the baseline may cross a label's cell (y 42, 85, 128, 170),
  // so those pixel lines are left out of the glyph match; '?' where no printable character fits.
  std::string label(int row, int column, int length) const {
    std::string text;
    for (int c = column; c < column + length; ++c) {
      const auto bits = machine.screen.cell_bits(row, c);
      char found = '?';
      for (int code = 32; code <= 126 && found == '?'; ++code) {
        const Glyph& g = glyph(static_cast<std::uint8_t>(code));
        bool same = true;
        for (int line = 0; line < 8 && same; ++line) {
          const int y = 8 * (row - 1) + line;
          if (y == 42 || y == 85 || y == 128 || y == 170) continue;
          same = g[static_cast<std::size_t>(line)] == bits[static_cast<std::size_t>(line)];
        }
        if (same) found = static_cast<char>(code);
      }
      text += found;
    }
    return text;
  }
};

struct Label { int row, column; const char* text; };

void expect_labels(const Rig& rig, std::initializer_list<Label> labels) {
  for (const Label& l : labels) {
    const std::string want = l.text;
    EXPECT_EQ(rig.label(l.row, l.column, static_cast<int>(want.size())), want)
        << "row " << l.row << ", column " << l.column;
  }
}

// January 100 miles at 8.0, February 120 miles at an average of 7.5.
TEST(YearGraph, JanuaryFebruaryScalesAndLabels) {
  Rig rig{{1, 100, 8.0f}, {2, 60, 7.0f}, {2, 60, 8.0f}};
  rig.run();
  expect_labels(rig, {{1, 2, " 9 "}, {6, 2, " 8.5 "}, {11, 2, " 8 "}, {17, 2, " 7.5 "}, {22, 2, " 7 "},
                      {1, 71, " 140 "}, {6, 71, " 125 "}, {11, 71, " 110 "}, {17, 71, " 95 "},
                      {22, 71, " 80 "}, {13, 1, "MINUTES"}, {14, 1, "/MILE"}, {12, 75, "TOTAL"},
                      {13, 75, "MILES"}, {15, 74, "(EMPTY"}, {16, 75, "BOXES)"}, {23, 1, "1988"},
                      {23, 10, "JAN  FEB  MAR  APR  MAY  JUN  JUL  AUG  SEP  OCT  NOV  DEC"},
                      {25, 50, "TYPE ANY KEY TO CONTINUE"}});
}

TEST(YearGraph, JanuaryFebruaryBoxTops) {
  Rig rig{{1, 100, 8.0f}, {2, 60, 7.0f}, {2, 60, 8.0f}};
  rig.run();
  struct Case { const char* id; int x, y; bool on; };
  for (const Case& c : {
           Case{"jan pace top", 72, 85, true}, {"jan above pace top", 72, 84, false},
           {"jan pace filled", 75, 150, true}, {"jan pace left edge", 70, 120, true},
           {"jan miles top", 85, 113, true}, {"jan above miles top", 85, 112, false},
           {"jan miles box empty", 85, 140, false}, {"jan miles right edge", 90, 140, true},
           {"feb pace top (127.5 to even)", 112, 128, true}, {"feb above pace top", 112, 127, false},
           {"feb pace filled", 115, 160, true},
           {"feb miles top", 125, 57, true}, {"feb above miles top", 125, 56, false},
           {"feb miles box empty", 125, 100, false},
           {"no march box", 155, 169, false}, {"no march miles box", 170, 160, false},
           {"left axis", 50, 0, true}, {"baseline", 45, 170, true}, {"right axis", 550, 0, true},
           {"tick", 555, 160, true}, {"dash 42.5 to 42", 47, 42, true}, {"dash 127.5 to 128", 47, 128, true},
           {"gap between dashes", 52, 85, false}})
    EXPECT_EQ(rig.px(c.x, c.y), c.on) << c.id;
}

// A year without runs keeps the frame and the labels of the empty scan, and draws no box.
TEST(YearGraph, YearWithoutRunsKeepsTheEmptyScales) {
  Rig rig{};
  rig.run();
  expect_labels(rig, {{1, 2, " 1 "}, {6, 2, " 75.5 "}, {11, 2, " 150 "}, {17, 2, " 224.5 "},
                      {22, 2, " 299 "}, {1, 71, " 20 "}, {6, 71, " 85 "}, {11, 71, " 150 "},
                      {17, 71, " 215 "}, {22, 71, " 280 "}, {23, 1, "1988"}});
  for (int m = 1; m <= 12; ++m) EXPECT_FALSE(rig.px(35 + 40 * m, 169)) << "month " << m;
}

// A runner who starts in March: the months with runs make the scales (pace 7 to 10, miles 20 to 90),
// which hold their boxes the right way up.
TEST(YearGraph, YearBegunAfterJanuaryIsScaledByItsMonths) {
  Rig rig{{3, 40, 8.0f}, {4, 70, 9.0f}};
  rig.run();
  expect_labels(rig, {{1, 2, " 10 "}, {6, 2, " 9.25"}, {11, 2, " 8.5 "}, {17, 2, " 7.75"}, {22, 2, " 7 "},
                      {1, 71, " 90 "}, {6, 71, " 72.5 "}, {11, 71, " 55 "}, {17, 71, " 37.5 "},
                      {22, 71, " 20 "}});
  struct Case { const char* id; int x, y; bool on; };
  for (const Case& c : {
           // March: pace (8 - 7) / 3 * 170 = 56.7 high, miles (40 - 20) / 70 * 170 = 48.6 high.
           Case{"mar pace top", 152, 113, true}, {"mar above pace top", 152, 112, false},
           {"mar pace filled", 155, 160, true},
           {"mar miles top", 165, 121, true}, {"mar above miles top", 165, 120, false},
           {"mar miles box empty", 165, 150, false},
           // April: pace 113.3 high, miles 121.4 high.
           {"apr pace top", 192, 57, true}, {"apr above pace top", 192, 56, false},
           {"apr miles top", 205, 49, true}, {"apr above miles top", 205, 48, false},
           {"no january box", 75, 169, false}})
    EXPECT_EQ(rig.px(c.x, c.y), c.on) << c.id;
}

// No March runs: April still shapes the scales (miles 80 to 220), so its boxes stay on the graph.
// Months outside 1 to 12 count nowhere (2.5 would otherwise widen February's miles).
TEST(YearGraph, MonthOffIsPassedOverByTheScale) {
  Rig rig{{1, 100, 8.0f}, {2, 60, 7.0f}, {2, 60, 8.0f}, {4, 200, 7.5f}, {13, 500, 1.0f}, {2.5f, 500, 1.0f}};
  rig.run();
  expect_labels(rig, {{1, 2, " 9 "}, {11, 2, " 8 "}, {22, 2, " 7 "}, {1, 71, " 220 "}, {6, 71, " 185 "},
                      {11, 71, " 150 "}, {17, 71, " 115 "}, {22, 71, " 80 "}});
  struct Case { const char* id; int x, y; bool on; };
  for (const Case& c : {Case{"jan miles top", 85, 146, true}, {"jan above miles top", 85, 145, false},
                        {"feb miles top", 125, 121, true}, {"feb above miles top", 125, 120, false},
                        {"no march box", 155, 169, false},
                        {"apr pace top (127.5 to even)", 192, 128, true}, {"apr above pace top", 192, 127, false},
                        {"apr pace filled", 195, 160, true},
                        {"apr miles top", 205, 24, true}, {"apr above miles top", 205, 23, false},
                        {"apr miles box empty", 205, 60, false}})
    EXPECT_EQ(rig.px(c.x, c.y), c.on) << c.id;
}

// A pace box whose top lies on the baseline leaves its fill point in the open graph area: February's
// 5.0 against a scale of 4 to 20001 is 0.0085 pixels high. The fill stops at January's full-height box.
TEST(YearGraph, PaceBoxOnTheBaselineFillsTheOpenArea) {
  Rig rig{{1, 100, 20000.0f}, {2, 100, 5.0f}};
  rig.run();
  EXPECT_TRUE(rig.px(300, 50)) << "open graph area filled";
  EXPECT_TRUE(rig.px(125, 140)) << "february's miles box, drawn over the fill";
  EXPECT_FALSE(rig.px(85, 140)) << "january's closed miles box stays empty";
  EXPECT_FALSE(rig.px(60, 140)) << "left of january's box";
  EXPECT_FALSE(rig.px(300, 190)) << "below the baseline";
}

// A pace too large for the 16-bit scale is the program's overflow, not a graph drawn from an infinity.
TEST(YearGraph, BoxHeightBeyondTheSingleRangeIsAnOverflow) {
  Rig rig{{1, 8, 8.0f}, {3, 1e-30f, 3e38f}};
  try {
    year_graph(rig.p);
    ADD_FAILURE() << "the graph was drawn";
  } catch (const ProgramError& e) {
    EXPECT_EQ(e.code(), err::overflow);
  } catch (const ProgramEnd&) {
    ADD_FAILURE() << "the graph was drawn";
  }
}

// The whole program: M on the menu loads the year, then draws it.
TEST(YearGraph, FromTheMenuWithAYearFile) {
  test::TempDir dir;
  dir.write("88.DAT", "T, 1  3 88 10  80  0 \r\nR, 2  14 88 10  75  0 \r\n");
  const test::Run run = test::run_script("key x\nkey M\nline 88\n");
  ASSERT_EQ(run.result.status, 0) << run.result.last_words;
  EXPECT_EQ(run.row(1).substr(0, 4), "  9 ");
  EXPECT_EQ(run.row(23), "1988     JAN  FEB  MAR  APR  MAY  JUN  JUL  AUG  SEP  OCT  NOV  DEC");
  EXPECT_EQ(run.row(25), std::string(49, ' ') + "TYPE ANY KEY TO CONTINUE");
}

}  // namespace
}  // namespace sj
