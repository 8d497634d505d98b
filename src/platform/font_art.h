// The screen font as drawn art: each glyph is 8 rows of 8 characters, '#' for a foreground pixel and
// '.' for background, turned into bytes at compile time. The art lives in font_glyphs_NNN.cpp.
#pragma once
#include <array>
#include <string_view>

#include "platform/font.h"

namespace sj::font_art {

using GlyphArt = std::array<std::string_view, 8>;
using GlyphBlock = std::array<Glyph, 32>;

template <std::size_t N>
constexpr bool well_formed(const std::array<GlyphArt, N>& art) {
  for (const GlyphArt& g : art)
    for (std::string_view row : g) {
      if (row.size() != 8) return false;
      for (char c : row)
        if (c != '#' && c != '.') return false;
    }
  return true;
}

constexpr Glyph to_glyph(const GlyphArt& art) {
  Glyph g{};
  for (std::size_t r = 0; r < 8; ++r)
    for (std::size_t c = 0; c < 8; ++c)
      if (art[r][c] == '#') g[r] = static_cast<std::uint8_t>(g[r] | (0x80u >> c));
  return g;
}

constexpr GlyphBlock to_glyphs(const std::array<GlyphArt, 32>& art) {
  GlyphBlock block{};
  for (std::size_t i = 0; i < 32; ++i) block[i] = to_glyph(art[i]);
  return block;
}

// Codes 32 * k to 32 * k + 31.
extern const GlyphBlock glyphs_000, glyphs_032, glyphs_064, glyphs_096, glyphs_128, glyphs_160, glyphs_192,
    glyphs_224;

}  // namespace sj::font_art
