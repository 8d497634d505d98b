// Where the 640 x 200 picture sits in the window: whole-pixel blocks at the old monitor's proportions,
// centred with black bars, and the mapping between output pixels and screen pixels.
#pragma once

namespace sj::window {

// A screen pixel on the old 4:3 monitor is 2.4 times as tall as it is wide (4/640 wide, 3/200 tall).
inline constexpr double pixel_aspect = 2.4;

struct Layout {
  int block_w = 1;  // output pixels per screen pixel, across
  int block_h = 2;  // and down
  int x = 0, y = 0;  // top left of the picture in output pixels
  int w = 640, h = 400;
};

// The block height that goes with a block width: the whole number nearest 2.4 times it
// (1 x 2, 2 x 5, 3 x 7, 4 x 10, 5 x 12, ...).
int block_height_for(int block_w);

// The largest block width whose picture fits the output; the picture centred. An output too small
// even for 1 x 2 blocks gets the largest whole blocks that fit (down to 1 x 1, then cropped), so
// pixels stay crisp at every size.
Layout fit_picture(int output_w, int output_h);

// The screen pixel under an output pixel, clamped to 0..639 and 0..199.
void output_to_screen(const Layout& layout, int out_x, int out_y, int* screen_x, int* screen_y);
// The output pixel at the centre of a screen pixel's block.
void screen_to_output(const Layout& layout, int screen_x, int screen_y, int* out_x, int* out_y);

// The size of the first window, in window units, for a usable desktop area: the largest blocks that
// leave room for the window's frame, never below 1 x 2.
void first_window_size(int usable_w, int usable_h, int* w, int* h);

}  // namespace sj::window
