// A one-bit picture seen scaled by whole numbers: the image the terminal shows for the screen, each
// screen pixel a block of scale_x by scale_y terminal pixels. The image encoders read it.
#pragma once
#include <cstdint>
#include <span>

namespace sj::term {

struct ScaledBitmap {
  std::span<const std::uint8_t> bits;  // rows of row_bytes bytes, leftmost pixel in the highest bit
  int width = 0, height = 0, row_bytes = 0;
  int scale_x = 1, scale_y = 1;

  int out_width() const { return width * scale_x; }
  int out_height() const { return height * scale_y; }
  // A pixel of the scaled picture (1: foreground).
  bool at(int x, int y) const {
    int sx = x / scale_x, sy = y / scale_y;
    return (bits[static_cast<std::size_t>(sy * row_bytes + sx / 8)] >> (7 - sx % 8)) & 1;
  }
};

}  // namespace sj::term
