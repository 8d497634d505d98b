// Where the 640 x 200 picture sits in the window: at the old monitor's 4:3 shape, as large as the
// window allows (or in whole-number scales of each axis), centred with black bars; and the mapping
// between output pixels and screen pixels.
#pragma once

namespace sj::window {

enum class ScaleMode {
  fit,      // the largest 4:3 picture the window holds
  integer,  // whole-number scales of each axis: sharp pixels, a smaller picture
};

struct Layout {
  int x = 0, y = 0;  // top left of the picture in output pixels
  int w = 640, h = 480;
};

// The block height that goes with a block width under `integer`: the whole number nearest 2.4 times it
// (1 x 2, 2 x 5, 3 x 7, 4 x 10, 5 x 12, ...), 2.4 being the height of a screen pixel on the old
// monitor against its width.
int block_height_for(int block_w);

// `fit`: the largest 4:3 picture within the output. `integer`: the largest block width whose picture
// fits the output; an output too small even for 1 x 2 blocks gets the largest whole blocks that fit
// (down to 1 x 1, then cropped). Both centred.
Layout fit_picture(int output_w, int output_h, ScaleMode mode);

// The screen pixel under an output pixel, clamped to 0..639 and 0..199.
void output_to_screen(const Layout& layout, int out_x, int out_y, int* screen_x, int* screen_y);
// The output pixel at the centre of a screen pixel.
void screen_to_output(const Layout& layout, int screen_x, int screen_y, int* out_x, int* out_y);

// The size of the first window, in window units: the picture as large as about 80 % of the display
// allows (and never more than the usable area less the window's frame), at least 640 x 480 (`fit`) or
// 1 x 2 blocks (`integer`).
void first_window_size(int display_w, int display_h, int usable_w, int usable_h, ScaleMode mode, int* w, int* h);

// The least size the window may be made.
void least_window_size(ScaleMode mode, int* w, int* h);

}  // namespace sj::window
