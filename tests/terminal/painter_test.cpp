// The cell painter: only the cells that differ are sent, with short cursor moves; a bar move costs a
// few hundred bytes, not a screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/screen.h"
#include "ui/terminal/painter.h"

namespace sj::term {
namespace {

constexpr int rows = 25, cols = 80;

// A menu-like screen: text on rows 11 to 18 from column 13, the bar (reverse video) on one row
// from column 8 to 71.
struct Picture {
  TermCell cells[rows][cols];
  void text(int row, int column, const std::string& s) {
    for (std::size_t i = 0; i < s.size(); ++i) cells[row - 1][column - 1 + i].text = std::string(1, s[i]);
  }
  void bar(int row, bool on) {
    for (int c = 8; c <= 71; ++c) cells[row - 1][c - 1].reverse = on;
  }
};

Picture menu() {
  Picture p;
  for (int r = 11; r <= 18; ++r) p.text(r, 13, "For a table of a specific month's training,   type `T'");
  p.text(8, 23, "STRIDEJOURNAL Version 3.3");
  return p;
}

std::string frame(Painter& painter, const Picture& p, bool cursor = false, int cr = 1, int cc = 1) {
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= cols; ++c) painter.put(r, c, p.cells[r - 1][c - 1]);
  painter.cursor(cursor, cr, cc);
  return painter.take();
}

TEST(Painter, FirstFrameSendsEveryCellAtTheOrigin) {
  Painter painter;
  painter.set_origin(2, 10);
  Picture p = menu();
  std::string out = frame(painter, p);
  EXPECT_EQ(out.rfind("\x1b[3;11H", 0), 0u) << "starts at the screen's top left cell";
  EXPECT_NE(out.find("STRIDEJOURNAL Version 3.3"), std::string::npos);
  EXPECT_NE(out.find("\x1b[?25l"), std::string::npos) << "the cursor is hidden";
  EXPECT_GE(out.size(), static_cast<std::size_t>(rows * cols));
}

TEST(Painter, UnchangedFrameSendsNothing) {
  Painter painter;
  Picture p = menu();
  frame(painter, p);
  EXPECT_EQ(frame(painter, p), "");
}

TEST(Painter, BarMoveSendsTwoRowsOnly) {
  Painter painter;
  Picture p = menu();
  p.bar(11, true);
  frame(painter, p);
  p.bar(11, false);
  p.bar(12, true);
  std::string out = frame(painter, p);
  EXPECT_GT(out.size(), 2u * 64u) << "both rows' 64 cells are sent";
  EXPECT_LT(out.size(), 300u) << "a bar move costs a few hundred bytes";
  EXPECT_NE(out.find("\x1b[11;8H"), std::string::npos) << "starts at the old bar's first cell";
  EXPECT_NE(out.find("\x1b[7m"), std::string::npos) << "the new bar in reverse video";
  EXPECT_EQ(out.find("STRIDEJOURNAL"), std::string::npos) << "nothing else is redrawn";
}

TEST(Painter, ShortGapsAreRewrittenLongOnesJumped) {
  Painter painter;
  Picture p;
  frame(painter, p);
  p.text(5, 1, "a");
  p.text(5, 3, "b");   // one unchanged blank between: cheaper to write it again
  p.text(5, 20, "c");  // far: a forward move
  p.text(7, 1, "d");   // another row: an absolute move
  EXPECT_EQ(frame(painter, p), "\x1b[5Ha b\x1b[16Cc\x1b[7Hd");
}

TEST(Painter, NextRowStartIsCarriageReturnLineFeed) {
  Painter painter;
  Picture p;
  frame(painter, p);
  for (int c = 1; c <= 79; ++c) p.cells[4][c - 1].text = "x";
  p.cells[5][0].text = "y";
  std::string out = frame(painter, p);
  EXPECT_EQ(out, "\x1b[5H" + std::string(79, 'x') + "\r\ny");
  // After the last column the terminal's cursor waits to wrap: the next move is absolute.
  for (int c = 1; c <= 80; ++c) p.cells[9][c - 1].text = "z";
  p.cells[10][0].text = "w";
  EXPECT_EQ(frame(painter, p), "\x1b[10H" + std::string(80, 'z') + "\x1b[11Hw");
}

TEST(Painter, CursorShownAtTheInputPositionWhileALineIsTyped) {
  Painter painter;
  painter.set_origin(0, 0);
  Picture p;
  frame(painter, p);
  std::string shown = frame(painter, p, true, 8, 36);
  EXPECT_EQ(shown, "\x1b[8;36H\x1b[?25h");
  p.text(8, 36, "1");
  std::string typed = frame(painter, p, true, 8, 37);
  EXPECT_EQ(typed, "\x1b[?25l1\x1b[?25h") << "hidden while the cell is drawn, then already in place";
  EXPECT_EQ(frame(painter, p, false), "\x1b[?25l");
}

TEST(Painter, ForgetRedrawsEverything) {
  Painter painter;
  Picture p = menu();
  frame(painter, p);
  painter.forget();
  EXPECT_GE(frame(painter, p).size(), static_cast<std::size_t>(rows * cols));
}

TEST(Painter, EraseBlanksEveryCellInOneStep) {
  Painter painter;
  painter.set_origin(0, 0);
  frame(painter, menu());
  Picture next;
  next.text(1, 1, "Hi");
  painter.erase();
  const std::string out = frame(painter, next);
  EXPECT_EQ(out.find("\x1b[2J"), out.find("\x1b[0m") + 4) << out;  // the erase, in the normal colours
  EXPECT_NE(out.find("Hi"), std::string::npos);
  // The blanked cells cost nothing: the erase, a move home and the two letters.
  EXPECT_LE(out.size(), 20u) << out;
  ASSERT_NE(painter.shows(11, 13), nullptr);
  EXPECT_EQ(*painter.shows(11, 13), TermCell{});
}

// A cleared screen: one erase when the new picture blanks what the terminal shows, none when it does not.
TEST(Painter, ClearedScreenErasesOnlyWhenItBlanksACell) {
  Screen screen;
  Painter painter;
  auto send = [&](const std::vector<TermCell>& looks) {
    for (int r = 1; r <= rows; ++r)
      for (int c = 1; c <= cols; ++c) painter.put(r, c, looks[static_cast<std::size_t>((r - 1) * cols + c - 1)]);
    painter.cursor(false, 1, 1);
    return painter.take();
  };
  screen.locate(3, 1);
  screen.print_text("A LONG LINE OF TEXT", PrintEnd::stay);
  send(painter.erase_for_cleared(screen));
  screen.clear_screen();
  screen.locate(3, 1);
  screen.print_text("A LONG LINE OF TEXT", PrintEnd::stay);
  EXPECT_EQ(send(painter.erase_for_cleared(screen)), "") << "the same picture again costs nothing";
  screen.clear_screen();
  screen.locate(3, 1);
  screen.print_text("A", PrintEnd::stay);
  const std::string out = send(painter.erase_for_cleared(screen));
  EXPECT_NE(out.find("\x1b[2J"), std::string::npos) << out;
  EXPECT_LE(out.size(), 20u) << out;
}

TEST(Painter, ReverseVideoSwitchedOnlyAtChanges) {
  Painter painter;
  Picture p;
  frame(painter, p);
  p.text(3, 1, "ab");
  p.cells[2][0].reverse = p.cells[2][1].reverse = true;
  p.text(3, 3, "c");
  EXPECT_EQ(frame(painter, p), "\x1b[3H\x1b[7mab\x1b[27mc");
}

}  // namespace
}  // namespace sj::term

namespace sj::term {
namespace {

// The whole way from the screen's pixels: the menu's XOR bar moved one row down.
TEST(Painter, BarMoveOnTheScreenCostsAFewHundredBytes) {
  Screen screen;
  screen.set_screen_mode(2);
  for (int row = 11; row <= 18; ++row) {
    screen.locate(row, 13);
    screen.print_text("For a table of a specific month's training,   type `T'", PrintEnd::newline);
  }
  std::vector<std::int16_t> bar(275);
  screen.fill_box(60, 71, 560, 78);
  screen.get_image(60, 71, 560, 78, bar);
  screen.put_image(60, 71, bar);
  screen.put_image(60, 80, bar);

  Painter painter;
  auto frame = [&] {
    for (int r = 1; r <= Screen::text_rows; ++r)
      for (int c = 1; c <= Screen::text_cols; ++c)
        if (screen.cell_changed(r, c)) painter.put(r, c, Painter::look_of(screen, r, c));
    painter.cursor(false, 1, 1);
    screen.clear_changes();
    return painter.take();
  };
  screen.mark_all_changed();
  frame();
  screen.put_image(60, 80, bar);
  screen.put_image(60, 88, bar);
  std::string out = frame();
  EXPECT_GT(out.size(), 100u);
  EXPECT_LT(out.size(), 400u) << "a bar move costs a few hundred bytes, not a screen";
  EXPECT_NE(out.find("\x1b[7mFor"), std::string::npos) << "text under the bar in reverse video";
  EXPECT_NE(out.find("\x1b[11;"), std::string::npos) << "row 11 redrawn";
  EXPECT_NE(out.find("\x1b[12;"), std::string::npos) << "row 12 redrawn";
  EXPECT_EQ(out.find("\x1b[13;"), std::string::npos) << "row 13 untouched";
}

}  // namespace
}  // namespace sj::term
