// The screen's picture at the size it is shown: the 640 x 200 bits scaled to any width and height in
// grey, for the window, the F12 pictures and images asked for at a scale.
#pragma once
#include <cstdint>
#include <vector>

namespace sj {

// 0 black to 255 white, row by row.
struct GreyImage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;
  std::uint8_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// Bits as screen_bits gives them (200 rows of 80 bytes) scaled to width x height. Each output pixel
// takes the share of the screen pixels it covers: a whole-number scale of an axis copies its pixels
// exactly, and any other scale keeps strokes of even width, greying only their edges.
GreyImage scale_bits(const std::vector<std::uint8_t>& bits, int width, int height);

// The size of the old monitor's 4:3 picture at a scale: 640 x 480 times `scale`.
inline int picture_width(int scale) { return 640 * scale; }
inline int picture_height(int scale) { return 480 * scale; }

}  // namespace sj
