#include <gtest/gtest.h>

#include <sstream>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/font.h"
#include "platform/screen.h"
#include "platform/text_view.h"

namespace sj {
namespace {

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(TextView, Mode0ShowsCharactersThroughCodePage437) {
  Screen s;
  s.locate(3, 5);
  s.print_text("PACE \xB3 \xDD\xCD\xDB", PrintEnd::stay);
  std::string text = screen_text(s);
  auto lines = lines_of(text);
  ASSERT_EQ(lines.size(), 25u);
  EXPECT_EQ(text.back(), '\n');
  EXPECT_EQ(lines[2], "    PACE \u2502 \u258C\u2550\u2588");
  EXPECT_EQ(lines[0], "");  // blank rows are empty, trailing blanks dropped
}

TEST(TextView, CodePageTable) {
  struct Case {
    int code;
    const char* utf8;
  };
  const Case cases[] = {{0, " "},         {32, " "},         {255, " "},        {65, "A"},
                        {1, "\u263A"},    {127, "\u2302"},   {179, "\u2502"},   {205, "\u2550"},
                        {219, "\u2588"},  {221, "\u258C"},   {128, "\u00C7"},   {225, "\u00DF"}};
  for (const Case& c : cases) EXPECT_EQ(cp437_utf8(static_cast<std::uint8_t>(c.code)), c.utf8) << c.code;
}

class Mode2 : public testing::Test {
protected:
  void SetUp() override { s.set_screen_mode(2); }
  Screen s;
};

TEST_F(Mode2, TextReadsBackAsText) {
  s.locate(7, 10);
  s.print_text("MONTH: 12 RUNS 0O", PrintEnd::stay);
  s.locate(8, 1);
  s.write_char(221);
  s.write_char(179);
  auto lines = lines_of(screen_text(s));
  EXPECT_EQ(lines[6], "         MONTH: 12 RUNS 0O");
  EXPECT_EQ(lines[7], "\u258C\u2502");
  EXPECT_EQ(classify_cell(s, 7, 10).kind, CellLook::glyph);
  EXPECT_EQ(classify_cell(s, 7, 10).code, 'M');
}

TEST_F(Mode2, InvertedTextReadsBackAsText) {
  s.locate(10, 8);
  s.print_text("ADD DATA", PrintEnd::stay);
  // The highlight: a solid 584 x 8 image XORed over the text and on to the right edge.
  std::vector<std::int16_t> bar(2 + 73 * 8 / 2, -1);
  bar[0] = 584;
  bar[1] = 8;
  s.put_image(56, 72, bar);
  auto lines = lines_of(screen_text(s));
  // The blank between the words is inverted to a full cell, which reads as the full block.
  std::string expected = "       ADD\u2588DATA";
  for (int column = 16; column <= 80; ++column) expected += "\u2588";
  EXPECT_EQ(lines[9], expected);
  CellLook a = classify_cell(s, 10, 8);
  EXPECT_EQ(a.kind, CellLook::inverted);
  EXPECT_EQ(a.code, 'A');
  CellLook gap = classify_cell(s, 10, 11);  // an inverted blank is a full block, read as such
  EXPECT_EQ(gap.kind, CellLook::glyph);
  EXPECT_EQ(gap.code, 219);
}

TEST_F(Mode2, DrawingReadsBackAsBraille) {
  s.draw_line(0, 0, 7, 7);  // the diagonal of cell (1, 1)
  CellLook look = classify_cell(s, 1, 1);
  ASSERT_EQ(look.kind, CellLook::braille);
  // Blocks of 2 rows x 4 columns: rows 0-3 lie in the left half, rows 4-7 in the right.
  EXPECT_EQ(look.dots, 0x01 | 0x02 | 0x20 | 0x80);  // dots 1, 2, 6, 8
  EXPECT_EQ(cell_utf8(look), "\u28A3");
  s.set_pixel(100, 100, true);  // cell (13, 13), pixel row 4, column 4: the block of dot 6
  EXPECT_EQ(classify_cell(s, 13, 13).dots, 0x20);
}

TEST_F(Mode2, GlyphMatchPrefersPrintableThenUpperHalfThenControls) {
  // A cell matching a glyph shows that code; every drawn glyph reads back as itself.
  for (int code = 1; code <= 254; ++code) {
    if (code == 32) continue;
    s.locate(1, 1);
    s.write_char(static_cast<std::uint8_t>(code));
    CellLook look = classify_cell(s, 1, 1);
    EXPECT_EQ(look.kind, CellLook::glyph) << code;
    EXPECT_EQ(look.code, code) << code;
  }
}

}  // namespace
}  // namespace sj
