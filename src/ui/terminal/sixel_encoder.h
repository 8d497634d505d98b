// Sixel images of a one-bit picture: six pixel rows to a band, each band painted in the background
// colour and then in the foreground colour, runs of one sixel shortened to a repeat.
#pragma once
#include <string>

#include "ui/terminal/scaled_bitmap.h"

namespace sj::term {

// Pixel rows [top, bottom) of the scaled picture, full width, as one sixel image (DCS ... ST) drawn with
// its top-left corner at the cursor. Every pixel in the range is painted, black or white; pixels of the
// last band below `bottom` are left as the terminal shows them.
std::string sixel_image(const ScaledBitmap& picture, int top, int bottom);

}  // namespace sj::term
