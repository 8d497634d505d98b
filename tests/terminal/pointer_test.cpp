// Mouse reports turned into the pointer position on the 640 x 200 screen and the button bits.
#include <gtest/gtest.h>

#include "ui/terminal/pointer.h"

namespace sj::term {
namespace {

// Builds the event directly, without the input parser. x is the column and y the row, both counted
// from 1.
InputEvent report(int code, int x, int y, bool release = false) {
  InputEvent e;
  e.kind = InputEvent::mouse;
  e.code = code;
  e.x = x;
  e.y = y;
  e.release = release;
  return e;
}

// A cell is 8 x 8 screen pixels, and its centre is 4 in from its corner: column 80 gives 79 * 8 +
// 4 = 636 and row 25 gives 24 * 8 + 4 = 196. Code 35 is motion (32) with no button (3).
TEST(Pointer, CellReportIsTheCellCentre) {
  PointerTracker t;
  EXPECT_EQ(t.apply(report(35, 1, 1)), (PointerState{4, 4, 0}));
  EXPECT_EQ(t.apply(report(35, 80, 25)), (PointerState{636, 196, 0}));
  EXPECT_EQ(t.apply(report(35, 8, 12)), (PointerState{60, 92, 0}));
}

// The origin is given as row, then column, while reports carry the column first: with (2, 10) the
// report (11, 3) is the screen's first cell.
TEST(Pointer, ReportsCountFromWhereTheScreenIsShown) {
  PointerTracker t;
  t.set_origin(2, 10);  // the screen centred in a 100 x 30 terminal
  EXPECT_EQ(t.apply(report(35, 11, 3)), (PointerState{4, 4, 0}));
  EXPECT_EQ(t.apply(report(35, 3, 1)), (PointerState{4, 4, 0})) << "outside: the nearest cell";
  EXPECT_EQ(t.apply(report(35, 100, 30)), (PointerState{636, 196, 0}));
}

// One tracker runs through all the steps, so their order matters: each expected value builds on
// the buttons left by the step before. Left is bit 1 and right is bit 2.
TEST(Pointer, ButtonBitsFromPressAndRelease) {
  PointerTracker t;
  EXPECT_EQ(t.apply(report(0, 5, 5)).buttons, 1) << "left down";
  EXPECT_EQ(t.apply(report(2, 5, 5)).buttons, 3) << "right down too";
  EXPECT_EQ(t.apply(report(0, 5, 5, true)).buttons, 2) << "left up";
  EXPECT_EQ(t.apply(report(1, 5, 5)).buttons, 2) << "the middle button has no bit";
  EXPECT_EQ(t.apply(report(64, 5, 5)).buttons, 2) << "the wheel changes no button";
  EXPECT_EQ(t.apply(report(34, 6, 5)).buttons, 2) << "motion with the right held";
  EXPECT_EQ(t.apply(report(35, 7, 5)).buttons, 0) << "motion with none held: a lost release made up";
  EXPECT_EQ(t.apply(report(0, 5, 5)).buttons, 1);
  EXPECT_EQ(t.apply(report(3, 5, 5, true)).buttons, 0) << "legacy release: all up";
}

TEST(Pointer, PixelReportsScaleToTheScreensPixels) {
  PointerTracker t;
  t.set_origin(2, 10);
  t.set_pixel_reports(true, 10, 20);  // terminal cells of 10 x 20 pixels
  // Pixel 1 of the terminal's cell (11, 3) is the screen's pixel (0, 0).
  EXPECT_EQ(t.apply(report(35, 101, 41)), (PointerState{0, 0, 0}));
  // Offsets from the screen's corner shrink from a 10 x 20 cell to an 8 x 8 one: 15 * 8 / 10 = 12
  // across and 30 * 8 / 20 = 12 down.
  EXPECT_EQ(t.apply(report(35, 101 + 15, 41 + 30)), (PointerState{12, 12, 0}));
  EXPECT_EQ(t.apply(report(35, 1, 1)), (PointerState{0, 0, 0}));
  // Held to the last pixel, not to a cell's centre as in the cell reports.
  EXPECT_EQ(t.apply(report(35, 2000, 2000)), (PointerState{639, 199, 0}));
}

}  // namespace
}  // namespace sj::term
