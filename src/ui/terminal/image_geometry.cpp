#include "ui/terminal/image_geometry.h"

#include <algorithm>

#include "platform/screen.h"

namespace sj::term {

namespace {
// 7680 x 4800 pixels, more than the largest screens have: a cell size that claims more is no real one,
// and an image beyond it would take the program a long time to send.
constexpr int largest_scale = 12;
int floor_div(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
}  // namespace

int ImageGeometry::width() const { return Screen::width * scale; }
int ImageGeometry::height() const { return 2 * Screen::height * scale; }

void ImageGeometry::screen_point(int px, int py, int* x, int* y) const {
  if (!fits()) {
    *x = *y = 0;
    return;
  }
  *x = std::clamp(floor_div(px - first_column * cell_width, scale), 0, Screen::width - 1);
  *y = std::clamp(floor_div(py - first_row * cell_height, 2 * scale), 0, Screen::height - 1);
}

ImageGeometry fit_image(const FitLimits& limits) {
  ImageGeometry g;
  if (limits.cell_width <= 0 || limits.cell_height <= 0 || limits.columns <= 0 || limits.rows <= 0) return g;
  const int usable_rows = limits.rows - (limits.keep_last_row ? 1 : 0);
  int scale = std::min(limits.columns * limits.cell_width / Screen::width,
                       usable_rows * limits.cell_height / (2 * Screen::height));
  if (limits.max_width > 0 && limits.max_height > 0)
    scale = std::min({scale, limits.max_width / Screen::width, limits.max_height / (2 * Screen::height)});
  scale = std::min(scale, largest_scale);
  if (scale <= 0) return g;
  g.scale = scale;
  g.cell_width = limits.cell_width;
  g.cell_height = limits.cell_height;
  const int columns_used = (g.width() + g.cell_width - 1) / g.cell_width;
  g.rows = (g.height() + g.cell_height - 1) / g.cell_height;
  g.first_column = (limits.columns - columns_used) / 2;
  g.first_row = (usable_rows - g.rows) / 2;
  return g;
}

}  // namespace sj::term
