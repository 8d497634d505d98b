// The screen as an image: sent whole at first, then only the text rows that changed; a highlight bar
// move costs well under half of the whole image. Screens of text alone are no image.
#include <gtest/gtest.h>

#include <string>

#include "platform/screen.h"
#include "ui/terminal/image_painter.h"

namespace sj::term {
namespace {

// A menu-like screen: a frame, eight rows of text, the bar (a filled box x 60 to 560) on one row.
Screen menu_screen() {
  Screen s;
  s.set_screen_mode(2);
  s.draw_line(40, 60, 580, 60);
  s.draw_line(40, 160, 580, 160);
  s.draw_line(40, 60, 40, 160);
  s.draw_line(580, 60, 580, 160);
  for (int r = 11; r <= 18; ++r) {
    s.locate(r, 13);
    s.print_text("For a table of a specific month's training,   type `T'", PrintEnd::stay);
  }
  return s;
}

// The bar is XOR-ed on and off, as the menu does.
void bar(Screen& s, int row) {
  for (int y = 8 * (row - 1); y < 8 * row; ++y)
    for (int x = 60; x <= 560; ++x) s.set_pixel(x, y, !s.pixel(x, y));
}

// 110 x 33 cells of 6 x 13: scale 1, the image from terminal row 1, column 2.
ImageGeometry xterm_geometry() { return fit_image({110, 33, 6, 13, 0, 0, true}); }

TEST(ShowsGraphics, LinesAndBarsButNotTextAlone) {
  Screen s;
  s.set_screen_mode(2);
  s.locate(5, 5);
  s.print_text("ENTER THE LAST TWO DIGITS", PrintEnd::stay);
  EXPECT_FALSE(shows_graphics(s)) << "text alone on the graphics screen";
  bar(s, 11);
  EXPECT_TRUE(shows_graphics(s)) << "the bar's ends are no character";
  Screen text;
  EXPECT_FALSE(shows_graphics(text)) << "the text mode";
  EXPECT_TRUE(shows_graphics(menu_screen()));
}

TEST(ScreenPicture, TheCursorIsTheLowestRowOfItsCellInverted) {
  Screen s;
  s.set_screen_mode(2);
  s.locate(3, 10);
  s.show_cursor(true);
  auto bits = screen_picture(s);
  EXPECT_EQ(bits[static_cast<std::size_t>((2 * 8 + 7) * 80 + 9)], 0xff);
  EXPECT_EQ(bits[static_cast<std::size_t>((2 * 8 + 6) * 80 + 9)], 0x00);
  s.show_cursor(false);
  EXPECT_EQ(screen_picture(s), s.bitmap());
}

TEST(ImagePainterSixel, WholeImageFirstThenOnlyTheBarRows) {
  ImagePainter painter;
  painter.start(PixelMode::sixel, xterm_geometry());
  Screen s = menu_screen();
  bar(s, 11);
  const std::string whole = painter.frame(screen_picture(s));
  EXPECT_EQ(whole.rfind("\x1b[1;2H\x1bP", 0), 0u) << "from the image's corner cell";
  EXPECT_NE(whole.find("\"1;1;640;400#"), std::string::npos) << "one image of every row";
  EXPECT_EQ(painter.frame(screen_picture(s)), "") << "nothing changed";

  bar(s, 11);  // XOR: away
  bar(s, 12);
  const std::string move = painter.frame(screen_picture(s));
  // Text rows 11 and 12 are terminal pixel rows 160 to 191: from the top of terminal row 13 (pixel 156).
  EXPECT_EQ(move.rfind("\x1b[13;2H\x1bP", 0), 0u) << move.substr(0, 20);
  EXPECT_NE(move.find("\"1;1;640;36#"), std::string::npos) << "pixel rows 156 to 191";
  EXPECT_EQ(move.find("\x1bP", 8), std::string::npos) << "one image for the two neighbouring rows";
  EXPECT_LT(move.size() * 2, whole.size()) << "a bar move sends under half of the whole image";
}

TEST(ImagePainterSixel, RowsApartAreSentApart) {
  ImagePainter painter;
  painter.start(PixelMode::sixel, xterm_geometry());
  Screen s = menu_screen();
  painter.frame(screen_picture(s));
  s.set_pixel(0, 0, true);      // text row 1
  s.set_pixel(0, 199, true);    // text row 25
  const std::string out = painter.frame(screen_picture(s));
  EXPECT_EQ(out.rfind("\x1b[1;2H\x1bP", 0), 0u);
  // Row 25 is terminal pixels 384 to 399, from the top of terminal row 30 (pixel 377).
  EXPECT_NE(out.find("\x1b[30;2H\x1bP0;1;0q\"1;1;640;23#"), std::string::npos);
}

TEST(ImagePainterKitty, EachChangedRowIsItsOwnImagePlacedToThePixel) {
  ImagePainter painter;
  painter.start(PixelMode::kitty, fit_image({192, 54, 10, 20, 0, 0, false}));  // scale 2 from cell (7, 32)
  Screen s = menu_screen();
  bar(s, 11);
  const std::string whole = painter.frame(screen_picture(s));
  EXPECT_EQ(whole.rfind("\x1b[8;33H\x1b_Ga=T,f=100,q=2,C=1,i=1700,p=1,m=", 0), 0u);
  EXPECT_NE(whole.find("i=1724,"), std::string::npos) << "25 rows, 25 images";
  bar(s, 11);
  bar(s, 12);
  const std::string move = painter.frame(screen_picture(s));
  // Text row 11 is 32 terminal pixels high at scale 2: its top, pixel 320, is terminal row 7 + 16.
  EXPECT_EQ(move.rfind("\x1b[24;33H\x1b_Ga=T,f=100,q=2,C=1,i=1710,p=1,m=", 0), 0u);
  EXPECT_NE(move.find("\x1b[25;33H\x1b_Ga=T,f=100,q=2,C=1,i=1711,p=1,Y=12,m="), std::string::npos)
      << "row 12 starts 12 pixels into terminal row 25";
  EXPECT_EQ(move.find("i=1712"), std::string::npos);
  EXPECT_LT(move.size() * 2, whole.size());
  EXPECT_EQ(painter.leave(), "\x1b_Ga=d,d=A,q=2\x1b\\") << "the images deleted on the way back to cells";
  EXPECT_EQ(painter.leave(), "") << "once";
}

TEST(ImagePainter, NoImageWhereNoneFits) {
  ImagePainter painter;
  painter.start(PixelMode::sixel, fit_image({80, 25, 6, 13, 0, 0, true}));
  EXPECT_EQ(painter.frame(screen_picture(menu_screen())), "");
  EXPECT_FALSE(painter.showing());
}

}  // namespace
}  // namespace sj::term
