// The glyph of a character code, from the eight blocks of drawn art.
#include "platform/font.h"

#include "platform/font_art.h"

namespace sj {

const Glyph& glyph(std::uint8_t code) {
  using namespace font_art;
  static const GlyphBlock* const blocks[8] = {&glyphs_000, &glyphs_032, &glyphs_064, &glyphs_096,
                                              &glyphs_128, &glyphs_160, &glyphs_192, &glyphs_224};
  return (*blocks[code / 32])[code % 32];
}

}  // namespace sj
