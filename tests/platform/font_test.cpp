#include <gtest/gtest.h>

#include <bit>
#include <string>

#include "platform/font.h"

namespace sj {
namespace {

Glyph inverse(const Glyph& g) {
  Glyph out{};
  for (std::size_t i = 0; i < 8; ++i) out[i] = static_cast<std::uint8_t>(~g[i]);
  return out;
}

const Glyph blank{};
const Glyph full{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// The text view reads cells back by their glyph, so every drawn glyph must name one code alone.
TEST(Font, EveryDrawnGlyphIsUnique) {
  for (int a = 1; a <= 254; ++a) {
    if (a == 32) continue;
    for (int b = 0; b <= 255; ++b) {
      if (b == a) continue;
      EXPECT_NE(glyph(static_cast<std::uint8_t>(a)), glyph(static_cast<std::uint8_t>(b)))
          << "codes " << a << " and " << b << " share a glyph";
    }
  }
}

// Text under the XOR highlight must not read as some other character.
TEST(Font, NoPrintableGlyphIsTheInverseOfAnother) {
  for (int a = 33; a <= 126; ++a)
    for (int b = 0; b <= 255; ++b)
      EXPECT_NE(inverse(glyph(static_cast<std::uint8_t>(a))), glyph(static_cast<std::uint8_t>(b)))
          << "code " << a << " inverted is the glyph of " << b;
}

TEST(Font, BlanksFullBlockAndHalfBlocks) {
  for (int code : {0, 32, 255}) EXPECT_EQ(glyph(static_cast<std::uint8_t>(code)), blank) << code;
  EXPECT_EQ(glyph(219), full);
  const Glyph left_half{0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0};
  EXPECT_EQ(glyph(221), left_half);
  EXPECT_EQ(glyph(222), inverse(left_half));
  const Glyph lower_half{0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(glyph(220), lower_half);
  EXPECT_EQ(glyph(223), inverse(lower_half));
}

// Where a line of a box-drawing piece meets the cell's edge, as a bit pattern along that edge.
enum Edge { top, bottom, left, right };
std::uint8_t edge(const Glyph& g, Edge e) {
  switch (e) {
    case top: return g[0];
    case bottom: return g[7];
    case left:
    case right: {
      std::uint8_t bits = 0;
      for (std::size_t r = 0; r < 8; ++r)
        if (g[r] & (e == left ? 0x80 : 0x01)) bits = static_cast<std::uint8_t>(bits | (0x80u >> r));
      return bits;
    }
  }
  return 0;
}

constexpr std::uint8_t none = 0, single = 0x10, dbl = 0x24;  // column or row 3; columns or rows 2 and 5

// Every piece meets each edge with no line, the single line or the double line, so any two pieces
// placed side by side or one above the other join up.
TEST(Font, BoxDrawingPiecesMeetTheEdgesAtTheSameLines) {
  for (int code = 179; code <= 218; ++code) {
    const Glyph& g = glyph(static_cast<std::uint8_t>(code));
    for (Edge e : {top, bottom, left, right}) {
      std::uint8_t bits = edge(g, e);
      EXPECT_TRUE(bits == none || bits == single || bits == dbl) << "code " << code << " edge " << e;
    }
  }
}

TEST(Font, BoxDrawingPiecesReachTheirEdges) {
  struct Case {
    int code;
    std::uint8_t top, bottom, left, right;
  };
  const Case cases[] = {
      {179, single, single, none, none}, {196, none, none, single, single}, {197, single, single, single, single},
      {186, dbl, dbl, none, none},       {205, none, none, dbl, dbl},       {201, none, dbl, none, dbl},
      {187, none, dbl, dbl, none},       {188, dbl, none, dbl, none},       {200, dbl, none, none, dbl},
      {206, dbl, dbl, dbl, dbl},         {181, single, single, dbl, none},  {199, dbl, dbl, none, single},
      {218, none, single, none, single}, {217, single, none, single, none},
  };
  for (const Case& c : cases) {
    const Glyph& g = glyph(static_cast<std::uint8_t>(c.code));
    EXPECT_EQ(edge(g, top), c.top) << c.code;
    EXPECT_EQ(edge(g, bottom), c.bottom) << c.code;
    EXPECT_EQ(edge(g, left), c.left) << c.code;
    EXPECT_EQ(edge(g, right), c.right) << c.code;
  }
}

TEST(Font, ShadesTileAndGrowDarker) {
  auto count = [](const Glyph& g) {
    int n = 0;
    for (std::uint8_t row : g) n += std::popcount(row);
    return n;
  };
  EXPECT_LT(count(glyph(176)), count(glyph(177)));
  EXPECT_LT(count(glyph(177)), count(glyph(178)));
  EXPECT_LT(count(glyph(178)), 64);
}

}  // namespace
}  // namespace sj
