// The image encoders on small pictures, byte for byte: sixel bands and repeats, kitty chunks, and the
// PNG the kitty protocol carries read back.
#include <gtest/gtest.h>

#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ui/terminal/kitty_encoder.h"
#include "ui/terminal/sixel_encoder.h"

namespace sj::term {
namespace {

const std::string sixel_start = "\x1bP0;1;0q\"1;1;";
const std::string registers = "#0;2;0;0;0#1;2;100;100;100";
const std::string st = "\x1b\\";

ScaledBitmap picture(const std::vector<std::uint8_t>& rows, int width, int scale_x = 1, int scale_y = 1) {
  const int row_bytes = (width + 7) / 8;
  return ScaledBitmap{rows, width, static_cast<int>(rows.size()) / row_bytes, row_bytes, scale_x, scale_y};
}

struct SixelCase {
  const char* id;
  std::vector<std::uint8_t> rows;
  int width, scale_x, scale_y, top, bottom;
  std::string expected;  // between the registers and ST
  std::string size;      // the raster's width;height
};

const std::vector<SixelCase> sixel_cases = {
    // Two rows, halves swapped: each colour's line is two runs of four, sent as repeats.
    {"runs_become_repeats", {0xf0, 0x0f}, 8, 1, 1, 0, 2, "#0!4A!4@$#1!4@!4A", "8;2"},
    // Rows doubled: eight pixel rows make a full band and a band of two, joined by '-'; the second
    // band has no foreground, so no second colour.
    {"scaled_rows_make_two_bands", {0x80, 0x40, 0xc0, 0x00}, 2, 1, 2, 0, 8, "#0KB$#1r{-#0BB", "2;8"},
    // Part of the same picture from pixel row 2: blank sixels at a line's end are left out.
    {"a_range_of_rows", {0x80, 0x40, 0xc0, 0x00}, 2, 1, 2, 2, 5, "#0B$#1CF", "2;3"},
    // Columns tripled: three equal sixels stay as they are, a repeat would be no shorter.
    {"three_equal_sixels_unrepeated", {0x80}, 2, 3, 1, 0, 1, "#0???@@@$#1@@@", "6;1"},
    {"long_run_of_background", std::vector<std::uint8_t>(3, 0), 20, 1, 1, 0, 1, "#0!20@", "20;1"},
};

class SixelCases : public ::testing::TestWithParam<SixelCase> {};

TEST_P(SixelCases, EncodesExactly) {
  const SixelCase& c = GetParam();
  const std::vector<std::uint8_t> rows = c.rows;
  std::string got = sixel_image(picture(rows, c.width, c.scale_x, c.scale_y), c.top, c.bottom);
  EXPECT_EQ(got, sixel_start + c.size + registers + c.expected + st) << "case " << c.id;
}

INSTANTIATE_TEST_SUITE_P(Table, SixelCases, ::testing::ValuesIn(sixel_cases),
                         [](const auto& info) { return std::string(info.param.id); });

TEST(SixelImage, EmptyOrOutsideRangeSendsNothing) {
  const std::vector<std::uint8_t> rows = {0xff, 0xff};
  EXPECT_EQ(sixel_image(picture(rows, 8), 1, 1), "");
  EXPECT_EQ(sixel_image(picture(rows, 8), 5, 9), "") << "below the picture";
  EXPECT_EQ(sixel_image(picture(rows, 8), -3, 1), sixel_start + "8;1" + registers + "#1!8@" + st) << "clipped";
}

TEST(Base64, StandardVectors) {
  EXPECT_EQ(base64(""), "");
  EXPECT_EQ(base64("f"), "Zg==");
  EXPECT_EQ(base64("fo"), "Zm8=");
  EXPECT_EQ(base64("foo"), "Zm9v");
  EXPECT_EQ(base64("foobar"), "Zm9vYmFy");
  EXPECT_EQ(base64(std::string("\xff\x00\x80", 3)), "/wCA");
}

TEST(KittyShowPng, OneChunkUpTo4096Base64Bytes) {
  const std::string payload(3072, 'x');  // exactly 4096 base64 bytes
  EXPECT_EQ(kitty_show_png(1705, payload, 0, 0),
            "\x1b_Ga=T,f=100,q=2,C=1,i=1705,p=1,m=0;" + base64(payload) + st);
}

TEST(KittyShowPng, LongerDataGoesInChunksOfAtMost4096) {
  const std::string payload(3073 + 3072, 'y');  // 8196 base64 bytes: 4096, 4096, 4
  const std::string data = base64(payload);
  ASSERT_EQ(data.size(), 8196u);
  EXPECT_EQ(kitty_show_png(1700, payload, 3, 11),
            "\x1b_Ga=T,f=100,q=2,C=1,i=1700,p=1,X=3,Y=11,m=1;" + data.substr(0, 4096) + st +
            "\x1b_Gm=1;" + data.substr(4096, 4096) + st + "\x1b_Gm=0;" + data.substr(8192) + st);
}

// The PNG read back with libpng's simple reader: its size and every pixel.
TEST(PngOfRows, ReadsBackAsTheScaledRows) {
  const std::vector<std::uint8_t> rows = {0x81, 0x00, 0x18};  // 8 x 3: corners, blank, middle
  const ScaledBitmap p = picture(rows, 8, 2, 2);
  const std::string png = png_of_rows(p, 1, 6);  // scaled rows 1 to 5
  ASSERT_FALSE(png.empty());
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size()));
  image.format = PNG_FORMAT_GRAY;
  std::vector<std::uint8_t> grey(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, grey.data(), 0, nullptr));
  ASSERT_EQ(image.width, 16u);
  ASSERT_EQ(image.height, 5u);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 16; ++x)
      EXPECT_EQ(grey[static_cast<std::size_t>(y * 16 + x)], p.at(x, y + 1) ? 255 : 0) << "pixel " << x << "," << y;
  EXPECT_EQ(png_of_rows(p, 6, 6), "") << "no rows, no picture";
}

}  // namespace
}  // namespace sj::term
