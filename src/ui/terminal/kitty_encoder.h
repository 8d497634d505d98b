// The kitty graphics protocol for a one-bit picture: a band of the picture as a PNG, sent base64 in
// chunks of at most 4096 bytes, and placed at a pixel offset inside the cell at the cursor.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "ui/terminal/scaled_bitmap.h"

namespace sj::term {

// Standard base64 with padding.
std::string base64(std::string_view bytes);

// Pixel rows [top, bottom) of the scaled picture as a one-bit grey PNG (white foreground). Empty when
// the range is empty or the PNG cannot be made.
std::string png_of_rows(const ScaledBitmap& picture, int top, int bottom);

// Transmits a PNG as image `id` and shows it at the cursor's cell, moved right and down by the given
// pixels (less than a cell), the cursor left where it is. The terminal answers nothing (q=2). An image
// sent again under the same id replaces the old one and its placement.
std::string kitty_show_png(std::uint32_t id, std::string_view png, int x_offset, int y_offset);

// Removes every image this program placed, and their data.
std::string kitty_delete_all();

}  // namespace sj::term
