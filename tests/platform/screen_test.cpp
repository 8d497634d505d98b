#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/font.h"
#include "platform/screen.h"
#include "support/error_code.h"
#include "support/row_text.h"

namespace sj {
namespace {

using test::code_of;

int count_pixels(const Screen& s) {
  int n = 0;
  for (int y = 0; y < Screen::height; ++y)
    for (int x = 0; x < Screen::width; ++x) n += s.pixel(x, y);
  return n;
}

int count_changed(const Screen& s) {
  int n = 0;
  for (int r = 1; r <= Screen::text_rows; ++r)
    for (int c = 1; c <= Screen::text_cols; ++c) n += s.cell_changed(r, c);
  return n;
}

using test::row_text;

struct Cursor {
  int row, column;
};

// ---- cursor, line end and scrolling ----

struct CursorCase {
  const char* id;
  Cursor start;
  std::string text;
  PrintEnd end;
  Cursor after;
};

void PrintTo(const CursorCase& c, std::ostream* os) { *os << c.id; }

class PrintCursor : public testing::TestWithParam<CursorCase> {};

TEST_P(PrintCursor, EndsWhereExpected) {
  const CursorCase& c = GetParam();
  Screen s;
  s.locate(c.start.row, c.start.column);
  s.print_text(c.text, c.end);
  EXPECT_EQ(s.cursor_row(), c.after.row) << c.id;
  EXPECT_EQ(s.cursor_column(), c.after.column) << c.id;
}

INSTANTIATE_TEST_SUITE_P(
    Screen, PrintCursor,
    testing::Values(
        CursorCase{"full_line_stays_at_81", {3, 1}, std::string(80, 'x'), PrintEnd::stay, {3, 81}},
        CursorCase{"full_line_newline_once", {3, 1}, std::string(80, 'x'), PrintEnd::newline, {4, 1}},
        CursorCase{"ten_at_75_moves_down", {3, 75}, "abcdefghij", PrintEnd::stay, {4, 11}},
        CursorCase{"ten_at_71_fits", {3, 71}, "abcdefghij", PrintEnd::stay, {3, 81}},
        CursorCase{"too_long_at_1_wraps", {3, 1}, std::string(85, 'x'), PrintEnd::stay, {4, 6}},
        CursorCase{"empty_at_81_stays", {3, 1}, "", PrintEnd::stay, {3, 1}},
        CursorCase{"zone_from_1", {5, 1}, "", PrintEnd::next_zone, {5, 15}},
        CursorCase{"zone_from_zone_start_moves_on", {5, 15}, "", PrintEnd::next_zone, {5, 29}},
        CursorCase{"zone_month_3", {5, 29}, "MONTH:  3 ", PrintEnd::next_zone, {5, 43}},
        CursorCase{"zone_month_12", {5, 29}, "MONTH:  12 ", PrintEnd::next_zone, {5, 43}},
        CursorCase{"zone_43_to_57", {5, 43}, "", PrintEnd::next_zone, {5, 57}},
        CursorCase{"zone_50_to_57", {5, 50}, "", PrintEnd::next_zone, {5, 57}},
        CursorCase{"zone_at_57_ends_line", {5, 57}, "", PrintEnd::next_zone, {6, 1}},
        CursorCase{"zone_at_71_ends_line", {5, 71}, "", PrintEnd::next_zone, {6, 1}},
        CursorCase{"zone_at_81_ends_line", {5, 71}, "abcdefghij", PrintEnd::next_zone, {6, 1}},
        CursorCase{"newline_on_24_stays_on_24", {24, 1}, "x", PrintEnd::newline, {24, 1}},
        CursorCase{"newline_on_25_goes_to_24", {25, 1}, "x", PrintEnd::newline, {24, 1}}),
    [](const testing::TestParamInfo<CursorCase>& i) { return std::string(i.param.id); });

TEST(Screen, CharacterAfterColumn80GoesToNextRow) {
  Screen s;
  s.write_text(std::string(80, 'a'));
  s.write_char('b');
  EXPECT_EQ(s.char_at(2, 1), 'b');
  EXPECT_EQ(s.cursor_row(), 2);
  EXPECT_EQ(s.cursor_column(), 2);
}

TEST(Screen, ScrollMovesRows1To24AndKeepsRow25) {
  Screen s;
  s.locate(1, 1);
  s.print_text("top", PrintEnd::stay);
  s.locate(2, 1);
  s.print_text("second", PrintEnd::stay);
  s.locate(25, 1);
  s.print_text("bottom", PrintEnd::stay);
  s.locate(24, 1);
  s.print_text("last", PrintEnd::newline);
  EXPECT_EQ(row_text(s, 1), "second");
  EXPECT_EQ(row_text(s, 23), "last");
  EXPECT_EQ(row_text(s, 24), "");
  EXPECT_EQ(row_text(s, 25), "bottom");
}

TEST(Screen, LineEndOnRow25ScrollsAndLeavesRow25) {
  Screen s;
  s.locate(24, 1);
  s.print_text("row24", PrintEnd::stay);
  s.locate(25, 1);
  s.print_text("row25", PrintEnd::newline);
  EXPECT_EQ(row_text(s, 23), "row24");
  EXPECT_EQ(row_text(s, 25), "row25");
  EXPECT_EQ(s.cursor_row(), 24);
}

TEST(Screen, ClearInMode0KeepsRow25) {
  Screen s;
  s.locate(25, 1);
  s.print_text("keep", PrintEnd::stay);
  s.locate(10, 1);
  s.print_text("gone", PrintEnd::stay);
  s.clear_screen();
  EXPECT_EQ(row_text(s, 10), "");
  EXPECT_EQ(row_text(s, 25), "keep");
  EXPECT_EQ(s.cursor_row(), 1);
  EXPECT_EQ(s.cursor_column(), 1);
}

TEST(Screen, ScrollInMode2MovesPixelRows) {
  Screen s;
  s.set_screen_mode(2);
  s.fill_box(0, 8, 7, 15);       // the cell of row 2, column 1
  s.fill_box(0, 192, 639, 199);  // row 25
  s.locate(24, 1);
  s.line_end();
  EXPECT_TRUE(s.pixel(0, 0) && s.pixel(7, 7));
  EXPECT_FALSE(s.pixel(0, 8));
  EXPECT_TRUE(s.pixel(639, 199));
}

// ---- errors: each leaves the screen as it was ----

TEST(Screen, IllegalCallsRaiseError5AndChangeNothing) {
  Screen s;
  s.set_screen_mode(2);
  s.locate(4, 7);
  std::vector<std::int16_t> small(10), bar(275);
  s.fill_box(0, 0, 9, 9);
  s.get_image(0, 0, 9, 9, bar);
  struct Case {
    const char* id;
    std::function<void()> call;
  };
  const Case cases[] = {
      {"locate_row_0", [&] { s.locate(0, 1); }},
      {"locate_row_26", [&] { s.locate(26, 1); }},
      {"locate_column_0", [&] { s.locate(1, 0); }},
      {"locate_column_81", [&] { s.locate(1, 81); }},
      {"locate_column_alone_81", [&] { s.locate_column(81); }},
      {"get_into_small_buffer", [&] { s.get_image(0, 0, 100, 7, small); }},
      {"get_off_screen", [&] { s.get_image(630, 0, 640, 7, bar); }},
      {"put_past_right_edge", [&] { s.put_image(631, 0, bar); }},
      {"put_past_bottom", [&] { s.put_image(0, 191, bar); }},
      {"put_negative", [&] { s.put_image(-1, 0, bar); }},
      {"put_short_buffer", [&] { s.put_image(0, 0, std::span<const std::int16_t>(bar).first(4)); }},
      {"char_code_256", [&] { one_char_text(256); }},
      {"char_code_negative", [&] { one_char_text(-1); }},
  };
  auto before = s.bitmap();
  for (const Case& c : cases) {
    EXPECT_EQ(code_of(c.call), 5) << c.id;
    EXPECT_EQ(s.bitmap(), before) << c.id;
    EXPECT_EQ(s.cursor_row(), 4) << c.id;
    EXPECT_EQ(s.cursor_column(), 7) << c.id;
  }
  EXPECT_EQ(one_char_text(221), std::string(1, static_cast<char>(221)));
}

TEST(Screen, Mode2UnavailableRaisesError5AndStaysInMode0) {
  Screen s;
  s.print_text("title", PrintEnd::stay);
  s.set_graphics_available(false);
  EXPECT_EQ(code_of([&] { s.set_screen_mode(2); }), 5);
  EXPECT_EQ(s.mode(), 0);
  EXPECT_EQ(row_text(s, 1), "title");
}

// ---- drawing ----

struct LineCase {
  const char* id;
  double x1, y1, x2, y2;
  int pixels;
};

TEST(Screen, DrawLinePixelCounts) {
  const LineCase cases[] = {
      {"horizontal_541", 40, 47, 580, 47, 541},
      {"equal_end_points", 100, 100, 100, 100, 1},
      {"vertical", 5, 0, 5, 199, 200},
      {"diagonal", 0, 0, 99, 99, 100},
      {"steep", 10, 0, 20, 60, 61},
      {"clipped_left", -100, 10, 9, 10, 10},
      {"clipped_both", -1000, 50, 2000, 50, 640},
      {"wholly_off", -50, -5, -1, -60, 0},
      {"halves_to_even", 2.5, 3.5, 2.5, 3.5, 1},
  };
  for (const LineCase& c : cases) {
    Screen s;
    s.set_screen_mode(2);
    s.draw_line(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(count_pixels(s), c.pixels) << c.id;
  }
}

TEST(Screen, DrawLineIncludesBothEndsAndRoundsHalfToEven) {
  Screen s;
  s.set_screen_mode(2);
  s.draw_line(600, 20, 10, 180);
  EXPECT_TRUE(s.pixel(600, 20));
  EXPECT_TRUE(s.pixel(10, 180));
  Screen t;
  t.set_screen_mode(2);
  t.draw_line(42.5, 127.5, 42.5, 127.5);
  EXPECT_TRUE(t.pixel(42, 128));
}

TEST(Screen, FillBoxCountsAndClipping) {
  struct Case {
    const char* id;
    double x1, y1, x2, y2;
    int pixels;
  };
  const Case cases[] = {
      {"bar", 60, 71, 560, 78, 501 * 8},
      {"corners_swapped", 560, 78, 60, 71, 501 * 8},
      {"clipped", -10, -10, 9, 9, 100},
      {"whole_screen", -1, -1, 700, 300, 640 * 200},
      {"off_screen", 700, 0, 800, 10, 0},
  };
  for (const Case& c : cases) {
    Screen s;
    s.set_screen_mode(2);
    s.fill_box(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(count_pixels(s), c.pixels) << c.id;
  }
}

TEST(Screen, FloodFillStopsAtABox) {
  Screen s;
  s.set_screen_mode(2);
  s.draw_line(100, 50, 200, 50);
  s.draw_line(200, 50, 200, 100);
  s.draw_line(200, 100, 100, 100);
  s.draw_line(100, 100, 100, 50);
  s.flood_fill(150, 75);
  EXPECT_EQ(count_pixels(s), 101 * 51);
  EXPECT_FALSE(s.pixel(99, 75));
  EXPECT_FALSE(s.pixel(150, 101));
}

TEST(Screen, FloodFillOfTheWholeScreenAndItsNoOps) {
  Screen s;
  s.set_screen_mode(2);
  s.flood_fill(-1, 5);  // off the screen: nothing
  EXPECT_EQ(count_pixels(s), 0);
  s.flood_fill(320, 100);
  EXPECT_EQ(count_pixels(s), 640 * 200);
  s.flood_fill(0, 0);  // already foreground: nothing changes
  EXPECT_EQ(count_pixels(s), 640 * 200);
}

TEST(Screen, FloodFillReachesAroundCorners) {
  // A comb: the fill must go down, around and back up through every tooth.
  Screen s;
  s.set_screen_mode(2);
  for (int x = 10; x < 630; x += 20) s.draw_line(x, 0, x, 190);
  for (int x = 20; x < 630; x += 20) s.draw_line(x, 10, x, 199);
  s.flood_fill(5, 5);
  EXPECT_TRUE(s.pixel(15, 5));
  EXPECT_TRUE(s.pixel(635, 199));
  int empty = 640 * 200 - count_pixels(s);
  EXPECT_EQ(empty, 0);
}

// ---- images ----

TEST(Screen, GetImageOfTheBarFills508Bytes) {
  Screen s;
  s.set_screen_mode(2);
  s.fill_box(60, 71, 560, 78);
  std::vector<std::int16_t> buffer(275, 0x5555);
  s.get_image(60, 71, 560, 78, buffer);
  EXPECT_EQ(buffer[0], 501);
  EXPECT_EQ(buffer[1], 8);
  // 63 bytes a row: 62 full bytes and the last one holding 5 pixels in its high bits.
  auto byte = [&](std::size_t k) { return (static_cast<std::uint16_t>(buffer[2 + k / 2]) >> (k % 2 * 8)) & 0xFF; };
  EXPECT_EQ(byte(0), 0xFF);
  EXPECT_EQ(byte(62), 0xF8);
  EXPECT_EQ(byte(63), 0xFF);
  EXPECT_EQ(byte(503), 0xF8);
  EXPECT_EQ(buffer[2 + 504 / 2], 0x5555);  // past the 508 bytes: untouched
}

TEST(Screen, GetImagePacksLeftmostPixelHighLowByteFirst) {
  Screen s;
  s.set_screen_mode(2);
  s.set_pixel(10, 10, true);  // first pixel of byte 0
  s.set_pixel(19, 10, true);  // second pixel of byte 1
  std::vector<std::int16_t> buffer(4);
  s.get_image(10, 10, 25, 10, buffer);
  EXPECT_EQ(static_cast<std::uint16_t>(buffer[2]), 0x4080);
}

TEST(Screen, PutImageTwiceRestoresAndOverTextInverts) {
  std::vector<std::int16_t> bar(275);
  Screen maker;
  maker.set_screen_mode(2);
  maker.fill_box(0, 0, 500, 7);
  maker.get_image(0, 0, 500, 7, bar);
  for (int x : {64, 61, 67}) {  // byte-aligned and not
    Screen s;
    s.set_screen_mode(2);
    s.locate(10, 9);
    s.print_text("MENU", PrintEnd::stay);
    s.draw_line(0, 0, 639, 199);
    auto before = s.bitmap();
    s.put_image(x, 72, bar);
    EXPECT_EQ(s.cell_bits(10, 10)[2], static_cast<std::uint8_t>(~glyph('E')[2])) << x;
    s.put_image(x, 72, bar);
    EXPECT_EQ(s.bitmap(), before) << x;
  }
}

TEST(Screen, PutImageIgnoresPaddingBits) {
  Screen s;
  s.set_screen_mode(2);
  std::vector<std::int16_t> image = {3, 1, static_cast<std::int16_t>(0x00FF)};
  s.put_image(5, 0, image);
  EXPECT_EQ(count_pixels(s), 3);
  EXPECT_TRUE(s.pixel(5, 0) && s.pixel(7, 0));
}

TEST(Screen, TextReplacesTheWholeCell) {
  Screen s;
  s.set_screen_mode(2);
  s.draw_line(0, 3, 639, 3);
  s.locate(1, 2);
  s.write_char('.');
  EXPECT_EQ(s.cell_bits(1, 2), glyph('.'));
  EXPECT_TRUE(s.pixel(7, 3));
  EXPECT_TRUE(s.pixel(16, 3));
}

// ---- change tracking ----

TEST(Screen, HighlightMoveMarksOnlyTheBarCells) {
  Screen s;
  s.set_screen_mode(2);
  s.fill_box(60, 71, 560, 78);
  std::vector<std::int16_t> bar(275);
  s.get_image(60, 71, 560, 78, bar);
  s.put_image(60, 71, bar);
  s.put_image(60, 71, bar);
  s.clear_changes();
  EXPECT_FALSE(s.changed());
  s.put_image(60, 71, bar);  // off the old row
  s.put_image(60, 87, bar);  // onto the new one
  // Each bar covers columns 8 to 71 (64 cells) of two text rows.
  EXPECT_EQ(count_changed(s), 4 * 64);
  EXPECT_TRUE(s.cell_changed(9, 8));
  EXPECT_TRUE(s.cell_changed(12, 71));
  EXPECT_FALSE(s.cell_changed(9, 7));
  EXPECT_FALSE(s.cell_changed(13, 40));
}

// A scroll in mode 2 marks the cells whose pixels differ from those of the cell below them: the cells
// a pattern leaves and enters, a single pixel at the last column, row 24 against the blank row after it,
// and not a cell whose neighbour below is its equal.
TEST(Screen, ScrollInMode2MarksTheCellsThatChange) {
  Screen s;
  s.set_screen_mode(2);
  s.fill_box(0, 8, 7, 15);             // row 2, column 1
  s.fill_box(639, 79, 639, 79);        // row 10, column 80: its last pixel line, last pixel
  s.fill_box(312, 32, 319, 47);        // rows 5 and 6, column 40: the same cell twice
  s.fill_box(16, 184, 23, 184);        // row 24, column 3
  s.locate(24, 1);
  s.clear_changes();
  s.line_end();  // from row 24: the screen scrolls
  const struct {
    int row, column;
  } changed[] = {{1, 1}, {2, 1}, {9, 80}, {10, 80}, {4, 40}, {6, 40}, {23, 3}, {24, 3}};
  for (const auto& c : changed) EXPECT_TRUE(s.cell_changed(c.row, c.column)) << c.row << "," << c.column;
  EXPECT_FALSE(s.cell_changed(5, 40)) << "the cell below was the same";
  EXPECT_EQ(count_changed(s), 8);
  EXPECT_TRUE(s.pixel(639, 71));
}

TEST(Screen, ChangesMarkOnlyCellsThatChanged) {
  Screen s;
  s.set_screen_mode(2);
  s.clear_changes();
  s.draw_line(0, 0, 15, 0);
  EXPECT_EQ(count_changed(s), 2);
  s.clear_changes();
  s.draw_line(0, 0, 15, 0);  // the same pixels again
  EXPECT_EQ(count_changed(s), 0);
  EXPECT_FALSE(s.changed());
  s.locate(3, 3);
  s.print_text(" ", PrintEnd::stay);  // a blank over a blank cell
  EXPECT_FALSE(s.changed());
  s.clear_screen();
  EXPECT_EQ(count_changed(s), 80 * 25);
}

TEST(Screen, ModeChangeClearsAndMarksAll) {
  Screen s;
  s.print_text("hello", PrintEnd::newline);
  s.clear_changes();
  s.set_screen_mode(2);
  EXPECT_EQ(count_changed(s), 80 * 25);
  EXPECT_EQ(count_pixels(s), 0);
  EXPECT_EQ(s.cursor_row(), 1);
  EXPECT_EQ(s.cursor_column(), 1);
  s.set_screen_mode(0);
  EXPECT_EQ(row_text(s, 1), "");
}

}  // namespace
}  // namespace sj
