// The 8 x 8 character set of the screen, code page 437 layout, drawn by this project (font_data.cpp).
#pragma once
#include <array>
#include <cstdint>

namespace sj {

using Glyph = std::array<std::uint8_t, 8>;  // top row first, leftmost pixel in the highest bit

// The glyph of a character code.
const Glyph& glyph(std::uint8_t code);

}  // namespace sj
