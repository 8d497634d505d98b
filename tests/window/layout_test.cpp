// Where the picture sits in the window and how pointer positions map onto the 640 x 200 grid.
#ifdef SJ_HAVE_WINDOW
#include "ui/window/layout.h"

#include <gtest/gtest.h>

namespace sj::window {
namespace {

struct FitCase {
  const char* id;
  int out_w, out_h;
  int block_w, block_h, x, y;
};

TEST(WindowLayout, WholeBlocksAtTheMonitorsProportionsCentred) {
  const FitCase cases[] = {
      {"exact 1x2", 640, 400, 1, 2, 0, 0},
      {"exact 2x5", 1280, 1000, 2, 5, 0, 0},
      {"wide 1x2 with side bars", 1000, 400, 1, 2, 180, 0},
      {"tall 1x2 with top bars", 640, 900, 1, 2, 0, 250},
      {"2x5 needs 1000 rows", 1280, 999, 1, 2, 320, 299},
      {"full hd", 1920, 1080, 2, 5, 320, 40},
      {"3x7", 1920, 1400, 3, 7, 0, 0},
      {"hidpi 4x10", 2560, 2000, 4, 10, 0, 0},
      {"5x12 is exact 2.4", 3200, 2400, 5, 12, 0, 0},
      {"odd margin rounds down", 641, 401, 1, 2, 0, 0},
      {"low window: flatter whole blocks", 800, 300, 1, 1, 80, 50},
      {"narrow window: cropped evenly", 600, 400, 1, 2, -20, 0},
  };
  for (const FitCase& c : cases) {
    Layout l = fit_picture(c.out_w, c.out_h);
    EXPECT_EQ(l.block_w, c.block_w) << c.id;
    EXPECT_EQ(l.block_h, c.block_h) << c.id;
    EXPECT_EQ(l.x, c.x) << c.id;
    EXPECT_EQ(l.y, c.y) << c.id;
    EXPECT_EQ(l.w, 640 * c.block_w) << c.id;
    EXPECT_EQ(l.h, 200 * c.block_h) << c.id;
  }
}

TEST(WindowLayout, EveryOutputPixelOfABlockMapsToItsScreenPixel) {
  const Layout l = fit_picture(1920, 1080);  // 2 x 5 blocks at (320, 40)
  for (int sy = 0; sy < 200; ++sy) {
    for (int sx = 0; sx < 640; ++sx) {
      for (int dy = 0; dy < l.block_h; ++dy) {
        for (int dx = 0; dx < l.block_w; ++dx) {
          int x = -1, y = -1;
          output_to_screen(l, l.x + sx * l.block_w + dx, l.y + sy * l.block_h + dy, &x, &y);
          ASSERT_EQ(x, sx) << "output pixel " << dx << "," << dy << " of block " << sx << "," << sy;
          ASSERT_EQ(y, sy) << "output pixel " << dx << "," << dy << " of block " << sx << "," << sy;
        }
      }
      int ox = 0, oy = 0, back_x = -1, back_y = -1;
      screen_to_output(l, sx, sy, &ox, &oy);
      output_to_screen(l, ox, oy, &back_x, &back_y);
      ASSERT_EQ(back_x, sx) << "centre of block " << sx << "," << sy;
      ASSERT_EQ(back_y, sy) << "centre of block " << sx << "," << sy;
    }
  }
}

TEST(WindowLayout, PositionsInTheBarsAndOutsideClampToTheEdges) {
  const Layout l = fit_picture(1920, 1080);
  struct { const char* id; int ox, oy, x, y; } cases[] = {
      {"left bar", 0, 500, 0, 92},
      {"right bar", 1919, 500, 639, 92},
      {"top bar", 700, 0, 190, 0},
      {"bottom bar", 700, 1079, 190, 199},
      {"outside above left", -50, -50, 0, 0},
      {"outside below right", 5000, 5000, 639, 199},
  };
  for (const auto& c : cases) {
    int x = -1, y = -1;
    output_to_screen(l, c.ox, c.oy, &x, &y);
    EXPECT_EQ(x, c.x) << c.id;
    EXPECT_EQ(y, c.y) << c.id;
  }
}

TEST(WindowLayout, FirstWindowTakesTheLargestBlocksThatLeaveRoomForTheFrame) {
  struct { const char* id; int usable_w, usable_h, w, h; } cases[] = {
      {"small desktop gets 1x2", 1024, 768, 640, 400},
      {"tiny desktop still 1x2", 800, 400, 640, 400},
      {"1600x1200 gets 2x5", 1600, 1200, 1280, 1000},
      {"full hd minus a panel gets 2x5", 1920, 1040, 1280, 1000},
      {"full hd minus a tall panel: 2x5 too tall", 1920, 1030, 640, 400},
      {"4k gets 4x10", 3840, 2160, 2560, 2000},
  };
  for (const auto& c : cases) {
    int w = 0, h = 0;
    first_window_size(c.usable_w, c.usable_h, &w, &h);
    EXPECT_EQ(w, c.w) << c.id;
    EXPECT_EQ(h, c.h) << c.id;
  }
}

}  // namespace
}  // namespace sj::window
#endif
