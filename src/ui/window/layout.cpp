#include "ui/window/layout.h"

#include <algorithm>
#include <cmath>

#include "platform/screen.h"

namespace sj::window {

namespace {
constexpr int sw = Screen::width;
constexpr int sh = Screen::height;

int floor_div(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
}  // namespace

int block_height_for(int block_w) {
  return static_cast<int>(std::lround(pixel_aspect * block_w));
}

Layout fit_picture(int output_w, int output_h) {
  Layout l;
  int bw = std::max(1, output_w / sw);
  while (bw > 1 && block_height_for(bw) * sh > output_h) --bw;
  int bh = block_height_for(bw);
  if (bh * sh > output_h) bh = std::max(1, output_h / sh);  // a very low window: flatter, still whole
  l.block_w = bw;
  l.block_h = bh;
  l.w = bw * sw;
  l.h = bh * sh;
  // Centred; a picture larger than the output is cropped evenly (x or y negative).
  l.x = floor_div(output_w - l.w, 2);
  l.y = floor_div(output_h - l.h, 2);
  return l;
}

void output_to_screen(const Layout& l, int out_x, int out_y, int* screen_x, int* screen_y) {
  *screen_x = std::clamp(floor_div(out_x - l.x, l.block_w), 0, sw - 1);
  *screen_y = std::clamp(floor_div(out_y - l.y, l.block_h), 0, sh - 1);
}

void screen_to_output(const Layout& l, int screen_x, int screen_y, int* out_x, int* out_y) {
  *out_x = l.x + screen_x * l.block_w + l.block_w / 2;
  *out_y = l.y + screen_y * l.block_h + l.block_h / 2;
}

void first_window_size(int usable_w, int usable_h, int* w, int* h) {
  // Room for a title bar and borders, which the usable area does not subtract; 2 x 5 blocks still fit
  // a full-HD desktop with a panel.
  const int room_w = usable_w - 16, room_h = usable_h - 40;
  int bw = 1;
  while (sw * (bw + 1) <= room_w && sh * block_height_for(bw + 1) <= room_h) ++bw;
  *w = sw * bw;
  *h = sh * block_height_for(bw);
}

}  // namespace sj::window
