// The terminal's answers (xterm 379 and kitty 0.26 as they answered under Xvfb; the others as those
// terminals are documented to answer; garbled ones), the choice of --pixels made from them, and where the
// image goes at a terminal's size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/terminal/image_geometry.h"
#include "ui/terminal/input_parser.h"
#include "ui/terminal/pixel_detection.h"

namespace sj::term {
namespace {

// The answers of one terminal, fed through the input parser as they came.
PixelAnswers answers_to(const std::string& bytes) {
  // The parser is new for each call, so an unfinished sequence from one case cannot leak into the
  // next. Each event is offered to take, whether or not it has to do with pixels, and what the
  // answers leave unsaid keeps the default of a fresh PixelAnswers.
  InputParser parser;
  std::vector<InputEvent> events;
  parser.feed(bytes, events);
  PixelAnswers a;
  for (const auto& e : events) a.take(e);
  return a;
}

// One terminal's bytes and the six values they must leave behind. A size of 0 means that nothing
// usable was learned about it.
struct AnswerCase {
  const char* id;
  std::string bytes;
  bool sixel, kitty;
  int cell_width, cell_height, max_width, max_height;
};

// How the expected values follow from the bytes: in "6;17;8t" the height comes before the width,
// so foot's cell is 8 wide and 17 high. In "?2;0;660;429S" the second number is the status, and 0
// lets the size count, while the 3 of sixel_geometry_failed leaves both maxima at 0. Sixel is a 4
// among the attributes after the first number, which is the terminal's class, so "?4;6c" does not
// offer it. Kitty counts only with OK for image 31, wherever i=31 stands among the keys.
const std::vector<AnswerCase> answer_cases = {
    {"xterm_vt340", "\x1b[?2;0;660;429S\x1b[?63;1;2;4;6;9;15;16;22;28c", true, false, 0, 0, 660, 429},
    {"xterm_vt420_no_sixel", "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c", false, false, 0, 0, 0, 0},
    {"foot", "\x1b[6;17;8t\x1b[?2;0;10000;10000S\x1b[?62;4;22c", true, false, 8, 17, 10000, 10000},
    {"kitty", "\x1b_Gi=31;OK\x1b\\\x1b[?62;c", false, true, 0, 0, 0, 0},
    {"kitty_with_a_cell_size", "\x1b_Gi=31;OK\x1b\\\x1b[6;20;10t\x1b[?62;c", false, true, 10, 20, 0, 0},
    {"wezterm_both", "\x1b_Gi=31;OK\x1b\\\x1b[6;16;8t\x1b[?65;4;6;18;22c", true, true, 8, 16, 0, 0},
    {"vt100_class_4_is_no_sixel", "\x1b[?4;6c", false, false, 0, 0, 0, 0},
    {"kitty_error_answer", "\x1b_Gi=31;ENOTSUPPORTED:no\x1b\\", false, false, 0, 0, 0, 0},
    {"kitty_answer_for_another_image", "\x1b_Gi=32;OK\x1b\\", false, false, 0, 0, 0, 0},
    {"kitty_answer_with_more_keys", "\x1b_Gp=4,i=31;OK\x1b\\", false, true, 0, 0, 0, 0},
    {"not_a_graphics_answer", "\x1b_Xi=31;OK\x1b\\", false, false, 0, 0, 0, 0},
    {"cell_of_zero_ignored", "\x1b[6;0;9t", false, false, 0, 0, 0, 0},
    {"absurd_cell_ignored", "\x1b[6;99999;9t", false, false, 0, 0, 0, 0},
    {"text_area_report_is_no_cell", "\x1b[4;400;640t", false, false, 0, 0, 0, 0},
    {"cell_report_of_two_numbers_ignored", "\x1b[6;13t", false, false, 0, 0, 0, 0},
    {"sixel_geometry_failed", "\x1b[?2;3;0;0S", false, false, 0, 0, 0, 0},
    {"colour_registers_answer_is_no_geometry", "\x1b[?1;0;1024S", false, false, 0, 0, 0, 0},
    {"garbled_attributes", "\x1b[?6a;4;c", false, false, 0, 0, 0, 0},
    {"huge_number", "\x1b[?63;99999999999999999999;4c", false, false, 0, 0, 0, 0},
};

class AnswerCases : public ::testing::TestWithParam<AnswerCase> {};

// All six values are compared in each case, so an answer that sets a value it has nothing to do
// with fails as well as one that is misread.
TEST_P(AnswerCases, ReadsWhatMatters) {
  const AnswerCase& c = GetParam();
  PixelAnswers a = answers_to(c.bytes);
  EXPECT_EQ(a.sixel, c.sixel) << c.id;
  EXPECT_EQ(a.kitty, c.kitty) << c.id;
  EXPECT_EQ(a.cell_width, c.cell_width) << c.id;
  EXPECT_EQ(a.cell_height, c.cell_height) << c.id;
  EXPECT_EQ(a.max_width, c.max_width) << c.id;
  EXPECT_EQ(a.max_height, c.max_height) << c.id;
}

// The ids become part of the test names, so they must be unique and hold only letters, digits and
// underscores, or GoogleTest refuses them.
INSTANTIATE_TEST_SUITE_P(Recorded, AnswerCases, ::testing::ValuesIn(answer_cases),
                         [](const auto& info) { return std::string(info.param.id); });

TEST(PixelChoice, ParsedFromTheOption) {
  EXPECT_EQ(parse_pixel_choice("auto"), PixelChoice::automatic);
  EXPECT_EQ(parse_pixel_choice("sixel"), PixelChoice::sixel);
  EXPECT_EQ(parse_pixel_choice("kitty"), PixelChoice::kitty);
  EXPECT_EQ(parse_pixel_choice("cells"), PixelChoice::cells);
  // The match is exact, capitals included, and an unknown word gives nullopt instead of falling
  // back to automatic, so a caller can tell a typing error from a choice.
  EXPECT_EQ(parse_pixel_choice("Sixel"), std::nullopt);
  EXPECT_EQ(parse_pixel_choice(""), std::nullopt);
}

TEST(PixelChoice, MultiplexersKnownByTheEnvironment) {
  // One sign is enough: a value in either of the first two arguments, or a terminal name of the
  // tmux or screen family. The name alone has to do when the other two are null.
  EXPECT_TRUE(inside_multiplexer("/tmp/tmux-0/default,1,0", nullptr, "xterm"));
  EXPECT_TRUE(inside_multiplexer(nullptr, "123.pts-0.host", "xterm"));
  EXPECT_TRUE(inside_multiplexer(nullptr, nullptr, "tmux-256color"));
  EXPECT_TRUE(inside_multiplexer(nullptr, nullptr, "screen.xterm-256color"));
  EXPECT_FALSE(inside_multiplexer("", "", "xterm-256color")) << "set but empty counts as not set";
  // The terminal name may be null too, and then counts as no sign of a multiplexer.
  EXPECT_FALSE(inside_multiplexer(nullptr, nullptr, nullptr));
}

TEST(PixelChoice, AutoTakesTheBestOfferedAndCellsInAMultiplexer) {
  PixelAnswers none, sixel, kitty, both;
  sixel.sixel = true;
  kitty.kitty = true;
  both.sixel = both.kitty = true;
  // The last argument says whether a multiplexer is around the program. Automatic prefers kitty to
  // sixel when both are offered, and gives cells in a multiplexer whatever was answered.
  EXPECT_EQ(choose_pixel_mode(PixelChoice::automatic, none, false), PixelMode::cells);
  EXPECT_EQ(choose_pixel_mode(PixelChoice::automatic, sixel, false), PixelMode::sixel);
  EXPECT_EQ(choose_pixel_mode(PixelChoice::automatic, kitty, false), PixelMode::kitty);
  EXPECT_EQ(choose_pixel_mode(PixelChoice::automatic, both, false), PixelMode::kitty);
  EXPECT_EQ(choose_pixel_mode(PixelChoice::automatic, both, true), PixelMode::cells);
  // An explicit choice overrules both the answers and the multiplexer: sixel is used here though
  // nothing offered it.
  EXPECT_EQ(choose_pixel_mode(PixelChoice::sixel, none, true), PixelMode::sixel) << "asked for";
  EXPECT_EQ(choose_pixel_mode(PixelChoice::kitty, sixel, false), PixelMode::kitty);
  EXPECT_EQ(choose_pixel_mode(PixelChoice::cells, both, false), PixelMode::cells);
}

// The limits are columns, rows, cell width, cell height, largest image width and height (0 for no
// limit), and whether the last row stays free. A scale of 0 means that no image fits, and the
// other expected values are then 0 too.
struct FitCase {
  const char* id;
  FitLimits limits;
  int scale, first_row, first_column, rows;
};

// Scale 1 is 640 x 400 pixels. In full_hd_kitty the terminal has 1920 x 1080, so scale 3 (1200
// high) is too much and scale 2 gives 1280 x 800, or 128 x 40 cells, starting at column (192 -
// 128) / 2 = 32 and row (54 - 40) / 2 = 7. A free last row is taken off before centring: the
// capped case has (53 - 20) / 2 = 16. In last_row_decides 30 rows of 13 make 390 pixels, too few
// for 400; the 31st row makes 403.
const std::vector<FitCase> fit_cases = {
    // 110 x 33 cells of 6 x 13 (xterm's fixed font): 640 x 400 in 107 x 31 cells, the last row free.
    {"xterm_110x33", {110, 33, 6, 13, 0, 0, true}, 1, 0, 1, 31},
    {"full_hd_kitty", {192, 54, 10, 20, 0, 0, false}, 2, 7, 32, 40},
    {"capped_by_the_largest_sixel", {192, 54, 10, 20, 1000, 1000, true}, 1, 16, 64, 20},
    {"too_few_pixels", {80, 25, 6, 13, 0, 0, false}, 0, 0, 0, 0},
    {"cell_size_unknown", {200, 60, 0, 0, 0, 0, false}, 0, 0, 0, 0},
    {"last_row_decides", {107, 31, 6, 13, 0, 0, true}, 0, 0, 0, 0},
    {"last_row_may_be_used", {107, 31, 6, 13, 0, 0, false}, 1, 0, 0, 31},
    // A terminal that claims cells of 1000 x 1000 pixels: no image larger than the largest screens.
    {"absurd_cells_capped", {80, 25, 1000, 1000, 0, 0, false}, 12, 10, 36, 5},
};

class FitCases : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitCases, LargestWholeScaleCentred) {
  const FitCase& c = GetParam();
  ImageGeometry g = fit_image(c.limits);
  EXPECT_EQ(g.scale, c.scale) << c.id;
  EXPECT_EQ(g.first_row, c.first_row) << c.id;
  EXPECT_EQ(g.first_column, c.first_column) << c.id;
  EXPECT_EQ(g.rows, c.rows) << c.id;
  // Without a fit there is no size to check. With one, the image must end inside the terminal:
  // xterm_110x33 ends at pixel 1 * 6 + 640 = 646 of 660, and at row 31 of the 32 it may use.
  if (g.fits()) {
    EXPECT_EQ(g.height(), 2 * 200 * g.scale) << "pixels twice as high as wide";
    EXPECT_LE((g.first_column * g.cell_width + g.width()), c.limits.columns * c.limits.cell_width);
    EXPECT_LE(g.first_row + g.rows, c.limits.rows - (c.limits.keep_last_row ? 1 : 0));
  }
}

INSTANTIATE_TEST_SUITE_P(Table, FitCases, ::testing::ValuesIn(fit_cases),
                         [](const auto& info) { return std::string(info.param.id); });

TEST(ImageGeometry, TerminalPixelsToScreenPixels) {
  ImageGeometry g = fit_image({192, 54, 10, 20, 0, 0, false});  // scale 2 from cell (7, 32): pixel (320, 140)
  int x = -1, y = -1;
  g.screen_point(320, 140, &x, &y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  // At scale 2 a screen pixel covers 2 x 4 terminal pixels. The added 1 and 3 reach the last
  // terminal pixel of that block, so the division must round down: 307 / 2 = 153 and 251 / 4 = 62.
  g.screen_point(320 + 2 * 153 + 1, 140 + 4 * 62 + 3, &x, &y);
  EXPECT_EQ(x, 153);
  EXPECT_EQ(y, 62);
  g.screen_point(0, 0, &x, &y);
  EXPECT_EQ(x, 0) << "left of the image: its edge";
  EXPECT_EQ(y, 0);
  // Points beyond the image are held to its last pixel, so the result is a valid position on the
  // 640 x 200 screen wherever the mouse is.
  g.screen_point(5000, 5000, &x, &y);
  EXPECT_EQ(x, 639);
  EXPECT_EQ(y, 199);
}

}  // namespace
}  // namespace sj::term
