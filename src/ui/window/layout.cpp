/*
 * Works out the picture's size and place for a window, and maps points between the two. Both scale
 * modes yield a Layout in output pixels, which the two mapping functions then take; the window
 * size functions use the same shape rules, so a new window suits its mode.
 */
#include "ui/window/layout.h"

#include <algorithm>
#include <cmath>

#include "platform/screen.h"

namespace sj::window {

namespace {
constexpr int sw = Screen::width;
constexpr int sh = Screen::height;

// Rounds down for negative a too, where plain division would round towards zero: -5 over 2 gives
// -3, not -2. b must be positive.
int floor_div(long a, long b) { return static_cast<int>(a >= 0 ? a / b : -((-a + b - 1) / b)); }

// The largest 4:3 rectangle within w x h.
void four_by_three(int w, int h, int* out_w, int* out_h) {
  // Compares the shapes by cross-multiplying, without fractions: 1000 x 600 gives 3000 against
  // 2400, so the height limits and the result is 800 x 600.
  if (static_cast<long>(w) * 3 <= static_cast<long>(h) * 4) {
    *out_w = w;
    *out_h = w * 3 / 4;
  } else {
    *out_w = h * 4 / 3;
    *out_h = h;
  }
  *out_w = std::max(1, *out_w);
  *out_h = std::max(1, *out_h);
}

// Starts from the width and narrows until the height fits: 1920 x 1080 allows width 3, but 7 x 200
// is too high, so the blocks become 2 x 5.
void whole_blocks(int w, int h, int* block_w, int* block_h) {
  int bw = std::max(1, w / sw);
  while (bw > 1 && block_height_for(bw) * sh > h) --bw;
  int bh = block_height_for(bw);
  if (bh * sh > h) bh = std::max(1, h / sh);  // a very low window: flatter, still whole
  *block_w = bw;
  *block_h = bh;
}
}  // namespace

int block_height_for(int block_w) { return static_cast<int>(std::lround(2.4 * block_w)); }

Layout fit_picture(int output_w, int output_h, ScaleMode mode) {
  Layout l;
  if (mode == ScaleMode::fit) {
    four_by_three(output_w, output_h, &l.w, &l.h);
  } else {
    int bw = 1, bh = 2;
    whole_blocks(output_w, output_h, &bw, &bh);
    l.w = bw * sw;
    l.h = bh * sh;
  }
  // Centred; a picture larger than the output is cropped evenly (x or y negative).
  l.x = floor_div(output_w - l.w, 2);
  l.y = floor_div(output_h - l.h, 2);
  return l;
}

void output_to_screen(const Layout& l, int out_x, int out_y, int* screen_x, int* screen_y) {
  *screen_x = std::clamp(floor_div(static_cast<long>(out_x - l.x) * sw, l.w), 0, sw - 1);
  *screen_y = std::clamp(floor_div(static_cast<long>(out_y - l.y) * sh, l.h), 0, sh - 1);
}

void screen_to_output(const Layout& l, int screen_x, int screen_y, int* out_x, int* out_y) {
  *out_x = l.x + static_cast<int>((2L * screen_x + 1) * l.w / (2L * sw));
  *out_y = l.y + static_cast<int>((2L * screen_y + 1) * l.h / (2L * sh));
}

void first_window_size(int display_w, int display_h, int usable_w, int usable_h, ScaleMode mode, int* w, int* h) {
  // Room for a title bar and borders, which the usable area does not subtract.
  const int room_w = std::min(display_w * 4 / 5, usable_w - 16);
  const int room_h = std::min(display_h * 4 / 5, usable_h - 40);
  if (mode == ScaleMode::fit) {
    four_by_three(std::max(room_w, sw), std::max(room_h, 480), w, h);
    return;
  }
  int bw = 1;
  while (sw * (bw + 1) <= room_w && sh * block_height_for(bw + 1) <= room_h) ++bw;
  *w = sw * bw;
  *h = sh * block_height_for(bw);
}

void least_window_size(ScaleMode mode, int* w, int* h) {
  *w = sw;
  *h = mode == ScaleMode::fit ? 480 : sh * block_height_for(1);
}

}  // namespace sj::window
