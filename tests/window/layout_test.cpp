// Where the picture sits in the window and how pointer positions map onto the 640 x 200 grid.
#ifdef SJ_HAVE_WINDOW
#include "ui/window/layout.h"

#include <gtest/gtest.h>

namespace sj::window {
namespace {

// Checks the geometry between the window's output pixels and the 640 x 200 screen. fit_picture
// gives the picture's size and corner for a window and scale mode, and output_to_screen and
// screen_to_output convert positions through that layout in either direction. first_window_size
// picks the size the window opens with. Expected values are worked out by hand, save in the
// mapping test, which checks the defining inequalities for each output pixel of the picture.
struct FitCase {
  const char* id;
  int out_w, out_h;
  int w, h, x, y;
};

// The checks are EXPECT, so one wrong value does not hide the others of its row or the rows after
// it.
void expect_fits(ScaleMode mode, std::initializer_list<FitCase> cases) {
  for (const FitCase& c : cases) {
    const Layout l = fit_picture(c.out_w, c.out_h, mode);
    EXPECT_EQ(l.w, c.w) << c.id;
    EXPECT_EQ(l.h, c.h) << c.id;
    EXPECT_EQ(l.x, c.x) << c.id;
    EXPECT_EQ(l.y, c.y) << c.id;
  }
}

TEST(WindowLayout, FitFillsTheWindowAtFourByThreeBetweenBars) {
  // In the wide case the height is the limit: 1080 * 4 / 3 = 1440, and half of the 480 columns
  // left over gives x = 240. For 1001 x 751 the width is the limit, and 750.75 rows become 750.
  expect_fits(ScaleMode::fit, {
      {"exact 4:3", 1024, 768, 1024, 768, 0, 0},
      {"wide: bars at the sides", 1920, 1080, 1440, 1080, 240, 0},
      {"tall: bars top and bottom", 1000, 1000, 1000, 750, 0, 125},
      {"odd size rounds down", 1001, 751, 1001, 750, 0, 0},
      {"small window", 400, 300, 400, 300, 0, 0},
  });
}

TEST(WindowLayout, IntegerKeepsWholeBlocksAtTheMonitorsProportions) {
  // Pixel blocks aim at 2.4 times as high as wide, rounded to whole pixels: 1x2, 2x5, 3x7, 5x12.
  // At 1280 x 999 the 2x5 blocks lack one row, so 1x2 is taken, with y = 599 / 2 = 299. The narrow
  // window gives a negative x: (600 - 640) / 2 = -20, so code using a layout must accept a corner
  // outside the window.
  expect_fits(ScaleMode::integer, {
      {"exact 1x2", 640, 400, 640, 400, 0, 0},
      {"exact 2x5", 1280, 1000, 1280, 1000, 0, 0},
      {"wide 1x2 with side bars", 1000, 400, 640, 400, 180, 0},
      {"2x5 needs 1000 rows", 1280, 999, 640, 400, 320, 299},
      {"full hd", 1920, 1080, 1280, 1000, 320, 40},
      {"3x7", 1920, 1400, 1920, 1400, 0, 0},
      {"5x12 is exact 2.4", 3200, 2400, 3200, 2400, 0, 0},
      {"low window: flatter whole blocks", 800, 300, 640, 200, 80, 50},
      {"narrow window: cropped evenly", 600, 400, 640, 400, -20, 0},
  });
}

// Every output pixel maps to the screen pixel whose share of the picture it lies in, and the centre of
// a screen pixel maps back to it, at a whole-number scale and at a fractional one.
TEST(WindowLayout, OutputPixelsMapToTheScreenPixelUnderThem) {
  for (const Layout& l : {fit_picture(1920, 1080, ScaleMode::integer), fit_picture(1152, 864, ScaleMode::fit)}) {
    for (int oy = l.y; oy < l.y + l.h; ++oy) {
      for (int ox = l.x; ox < l.x + l.w; ++ox) {
        int x = -1, y = -1;
        output_to_screen(l, ox, oy, &x, &y);
        // Multiplying out avoids any rounding in the test itself. At width 1152, output column 10
        // of the picture must give x = 5, since 5 * 1152 = 5760 <= 6400 < 6912.
        ASSERT_LE(x * l.w, (ox - l.x) * 640) << ox << "," << oy << " in " << l.w;
        ASSERT_GT((x + 1) * l.w, (ox - l.x) * 640) << ox << "," << oy << " in " << l.w;
        ASSERT_LE(y * l.h, (oy - l.y) * 200) << ox << "," << oy << " in " << l.h;
        ASSERT_GT((y + 1) * l.h, (oy - l.y) * 200) << ox << "," << oy << " in " << l.h;
      }
    }
    for (int sy = 0; sy < 200; ++sy) {
      for (int sx = 0; sx < 640; ++sx) {
        int ox = 0, oy = 0, back_x = -1, back_y = -1;
        screen_to_output(l, sx, sy, &ox, &oy);
        output_to_screen(l, ox, oy, &back_x, &back_y);
        ASSERT_EQ(back_x, sx) << "centre of " << sx << "," << sy << " in " << l.w;
        ASSERT_EQ(back_y, sy) << "centre of " << sx << "," << sy << " in " << l.h;
      }
    }
  }
}

TEST(WindowLayout, PositionsInTheBarsAndOutsideClampToTheEdges) {
  const Layout l = fit_picture(1920, 1080, ScaleMode::fit);  // 1440 x 1080 at (240, 0)
  // The offset is taken off before scaling: (960 - 240) * 640 / 1440 = 320. In the right bar 1919
  // - 240 = 1679 lies past the picture's 1440 columns, so x stops at 639.
  struct { const char* id; int ox, oy, x, y; } cases[] = {
      {"left bar", 0, 540, 0, 100},
      {"right bar", 1919, 540, 639, 100},
      {"middle", 960, 540, 320, 100},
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

TEST(WindowLayout, FirstWindowIsTheLargestPictureInFourFifthsOfTheDisplay) {
  // The four fifths are of the whole display, not the usable area: on full hd 1080 * 4 / 5 = 864,
  // although only 1040 rows are usable. The usable area is a further cap, as the panel case shows.
  // On 1600 x 1200 the integer mode has 960 rows, too few for the 1000 of 2x5.
  struct { const char* id; ScaleMode mode; int display_w, display_h, usable_w, usable_h, w, h; } cases[] = {
      {"1280 x 1024", ScaleMode::fit, 1280, 1024, 1280, 1024, 1024, 768},
      {"full hd", ScaleMode::fit, 1920, 1080, 1920, 1040, 1152, 864},
      {"4k", ScaleMode::fit, 3840, 2160, 3840, 2120, 2304, 1728},
      {"a panel takes more than a fifth", ScaleMode::fit, 1600, 1200, 1600, 700, 880, 660},
      {"tiny display: at least 640 x 480", ScaleMode::fit, 800, 600, 800, 560, 640, 480},
      {"integer on 1280 x 1024: 1 x 2", ScaleMode::integer, 1280, 1024, 1280, 1024, 640, 400},
      {"integer on 1600 x 1200: 2 x 5 is too tall", ScaleMode::integer, 1600, 1200, 1600, 1200, 640, 400},
      {"integer on 4k: 3 x 7", ScaleMode::integer, 3840, 2160, 3840, 2120, 1920, 1400},
  };
  for (const auto& c : cases) {
    int w = 0, h = 0;
    first_window_size(c.display_w, c.display_h, c.usable_w, c.usable_h, c.mode, &w, &h);
    EXPECT_EQ(w, c.w) << c.id;
    EXPECT_EQ(h, c.h) << c.id;
  }
}

}  // namespace
}  // namespace sj::window
#endif
