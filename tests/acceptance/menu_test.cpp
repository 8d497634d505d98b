// The menu and the screens it hands the pointer to: the title line with a long year name, and a pointer
// position set by the program, which holds until the user moves the mouse again.
#include <gtest/gtest.h>

#include <string>

#include "acceptance/program_run.h"

namespace sj {
namespace {

using test::run_script;
using test::steps;
using test::TempDir;

TEST(MenuScreens, LongYearNameIsWrittenFromTheNextRow) {
  const struct {
    const char* name;
    int row;
    int column;
  } cases[] = {
      {"abcdefghijklmnopqrstuvwxyz", 8, 51},  // 30 characters with ".DAT": ends in column 80
      {"abcdefghijklmnopqrstuvwxyz1", 9, 1},  // 31: does not fit behind the title text
  };
  for (const auto& c : cases) {
    TempDir dir;
    const std::string file = std::string(c.name) + ".DAT";
    dir.write(file, "R, 10  4 88 3.1  18  5 \r\n");
    const auto run = run_script(steps({"key x", "key y", std::string("line ") + c.name}), false);
    EXPECT_EQ(run.text_at(8, 23, 28), "Ready to access data from 19") << c.name;
    // The frame is drawn afterwards: its right side (x 580, column 73) crosses the name on row 8; on
    // row 9 its left side (column 6) and the divider (y 70) cross all but the first five characters.
    const std::string shown = run.text_at(c.row, c.column, 5);
    EXPECT_EQ(shown, file.substr(0, 5)) << c.name << ": " << run.row(c.row);
    if (c.row == 8) {
      EXPECT_EQ(run.text_at(8, 78, 3), "DAT") << run.row(8);
    } else {
      EXPECT_EQ(run.text_at(8, 51, 30), std::string(22, ' ') + "\u28B8" + std::string(7, ' ')) << run.row(8);
    }
  }
}

// A two-digit year 00 to 68 is of this century on the menu's title line and the year graph's label;
// every other name keeps "19" before it. The file keeps its name.
TEST(MenuScreens, CenturyOfTheYearShown) {
  const struct {
    const char* typed;
    const char* title;  // the title line from column 23
    const char* label;  // the year graph's row 23, columns 1 to 4
  } cases[] = {
      {"26", "Ready to access data from 2026.DAT", "2026"},
      {"00", "Ready to access data from 2000.DAT", "2000"},
      {"68", "Ready to access data from 2068.DAT", "2068"},
      {"69", "Ready to access data from 1969.DAT", "1969"},
      {"99", "Ready to access data from 1999.DAT", "1999"},
      {"1919", "Ready to access data from 191919.DAT", "1919"},
      {"8", "Ready to access data from 198.DAT", "198."},
      {"2a", "Ready to access data from 192a.DAT", "192a"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    const std::string file = std::string(c.typed) + ".DAT";
    dir.write(file, "R, 10  4 88 3.1  18  5 \r\n");
    const auto menu = run_script(steps({"key x", "key y", std::string("line ") + c.typed}));
    EXPECT_EQ(menu.text_at(8, 23, static_cast<int>(std::string(c.title).size())), c.title) << c.typed;
    const auto graph = run_script(steps({"key x", "key m", std::string("line ") + c.typed}));
    EXPECT_EQ(graph.text_at(23, 1, 4), c.label) << c.typed << ": " << graph.row(23);
    EXPECT_EQ(dir.read(file), "R, 10  4 88 3.1  18  5 \r\n") << c.typed;
  }
}

TEST(MenuScreens, PointerPlacedByTheProgramStaysUntilTheMouseMoves) {
  TempDir dir;
  // Row 15 is the 5 km line, row 16 the 10 km line; a lit blank of column 13 shows the bar.
  const auto bar_row = [](const test::Run& run) {
    return run.text_at(15, 13, 1) == "\u2588" ? 15 : run.text_at(16, 13, 1) == "\u2588" ? 16 : 0;
  };
  // The pointer moved to y 130 (row 17 of the menu): the choice screen's bar goes to the 10 km line.
  const auto moved = run_script(steps({"key x", "mouse 300 130", "wait", "key c", "wait", "line 40", "wait", "wait"}));
  EXPECT_EQ(bar_row(moved), 16);
  // Back in the menu, which puts the pointer on its first item (y 80): with no mouse step since, the
  // next choice screen finds it there, on the 5 km half.
  const auto placed = run_script(steps({"key x", "mouse 300 130", "wait", "key c", "wait", "line 40", "key b",
                                        "key x", "wait", "key c", "wait", "line 40", "wait", "wait"}));
  EXPECT_EQ(bar_row(placed), 15);
}

}  // namespace
}  // namespace sj
