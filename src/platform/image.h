// The screen as a 640 x 200 one-bit image (white on black); mode 0 cells drawn with the same font.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/screen.h"

namespace sj {

// 200 rows of 80 bytes, leftmost pixel in the highest bit, 1 = foreground.
std::vector<std::uint8_t> screen_bits(const Screen& screen);

// Whether a file name ends in .png or .pbm, in either case: the names write_screen_image takes.
bool is_image_name(std::string_view path);

// Writes PNG or binary PBM (P4) by the name's ending (.png / .pbm). Returns false with a message on failure.
bool write_screen_image(const Screen& screen, const std::string& path, std::string* error = nullptr);

}  // namespace sj
