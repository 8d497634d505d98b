// The front end's images from start to frame: the queries only where an answer can matter, the mode
// from the answers, and each frame an image while the screen shows graphics, characters otherwise.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/screen.h"
#include "ui/terminal/input_parser.h"
#include "ui/terminal/terminal_images.h"

namespace sj::term {
namespace {

// Stands in for the terminal: the bytes go through the real parser and each event is handed to the
// images, as an answer would arrive.
void answer(TerminalImages& images, const std::string& bytes) {
  InputParser parser;
  std::vector<InputEvent> events;
  parser.feed(bytes, events);
  for (const auto& e : events) images.take(e);
}

// Mode 2 with a line drawn on it: this must count as graphics.
Screen graph_screen() {
  Screen s;
  s.set_screen_mode(2);
  s.draw_line(40, 10, 40, 170);
  return s;
}

// The same mode 2 with nothing but text, so it is what was drawn and not the mode that decides
// between image and characters.
Screen text_screen() {
  Screen s;
  s.set_screen_mode(2);
  s.locate(8, 1);
  s.print_text("ENTER THE LAST TWO DIGITS OF THE YEAR", PrintEnd::stay);
  return s;
}

// The order of calls is configure, queries, the answers, decide, layout and then a present for
// each frame. present returns true when it wrote the frame as an image; after false the caller has
// to draw the characters.
TEST(TerminalImages, SixelTerminalImagesOnGraphicsScreensAndCellsOnText) {
  TerminalImages images;
  images.configure(PixelChoice::automatic, false);
  EXPECT_NE(images.queries(), "");
  answer(images, "\x1b[?63;1;2;4;6;9;15;16;22;28c");
  EXPECT_EQ(images.decide(), PixelMode::sixel);
  EXPECT_EQ(images.undo_bytes(), "\x1b[2J") << "the alternate screen cleared before it is left";
  images.layout(TtySize{33, 110, 660, 429});  // the cells from the window's pixels: 6 x 13

  std::string out;
  // Starts as true to show that present sets the flag itself in each call and does not merely
  // leave it alone.
  bool lost = true;
  Screen graph = graph_screen();
  ASSERT_TRUE(images.present(graph, &out, &lost));
  EXPECT_FALSE(lost);
  // The image's corner is row 0, column 1 counted from 0, as the cursor move "1;2H" counts from 1.
  EXPECT_EQ(out.rfind("\x1b[0m\x1b[2J\x1b[?25l\x1b[1;2H\x1bP", 0), 0u) << "cleared, then the image from its corner";
  ASSERT_NE(images.shown_area(), nullptr);
  EXPECT_EQ(images.row_below(), 32) << "the row kept free below the image";

  out.clear();
  Screen text = text_screen();
  // Clearing the image also wipes the characters, so the flag tells the caller that nothing it
  // sent before is still on the terminal.
  EXPECT_FALSE(images.present(text, &out, &lost));
  EXPECT_TRUE(lost) << "every cell must be sent again";
  EXPECT_EQ(out, "\x1b[0m\x1b[2J") << "the image cleared away";
  EXPECT_EQ(images.shown_area(), nullptr);

  // The second text frame has no image to remove, so it must write nothing and take the flag back.
  out.clear();
  EXPECT_FALSE(images.present(text, &out, &lost));
  EXPECT_FALSE(lost);
  EXPECT_EQ(out, "") << "text stays text";
}

TEST(TerminalImages, KittyImagesAreDeletedOnTheWayOut) {
  TerminalImages images;
  images.configure(PixelChoice::automatic, false);
  answer(images, "\x1b_Gi=31;OK\x1b\\\x1b[6;20;10t\x1b[?62;c");
  EXPECT_EQ(images.decide(), PixelMode::kitty);
  EXPECT_EQ(images.undo_bytes(), "\x1b_Ga=d,d=A,q=2\x1b\\\x1b[2J");
  // With both pixel fields 0, the 10 x 20 cell from the answer is what makes an image possible at
  // all.
  images.layout(TtySize{54, 192, 0, 0});  // no pixel fields: the cell size answered counts
  std::string out;
  bool lost = false;
  Screen graph = graph_screen();
  ASSERT_TRUE(images.present(graph, &out, &lost));
  out.clear();
  Screen text = text_screen();
  EXPECT_FALSE(images.present(text, &out, &lost));
  // The images are deleted by a command of their own before the text is cleared, and q=2 keeps the
  // terminal from replying into the input.
  EXPECT_EQ(out, "\x1b_Ga=d,d=A,q=2\x1b\\\x1b[0m\x1b[2J");
}

TEST(TerminalImages, CellsWithoutAskingInAMultiplexerOrWhenToldSo) {
  // Two ways to the same result: automatic inside a multiplexer, and cells asked for outside one.
  for (auto [choice, multiplexer] : {std::pair{PixelChoice::automatic, true}, std::pair{PixelChoice::cells, false}}) {
    TerminalImages images;
    images.configure(choice, multiplexer);
    EXPECT_EQ(images.queries(), "") << "nothing asked that cannot matter";
    // A sixel answer that comes unasked must not change the mode. The size given below would have
    // room for an image, so the mode alone keeps it away.
    answer(images, "\x1b[?63;4c");
    EXPECT_EQ(images.decide(), PixelMode::cells);
    EXPECT_EQ(images.undo_bytes(), "");
    images.layout(TtySize{33, 110, 660, 429});
    std::string out;
    bool lost = false;
    Screen graph = graph_screen();
    EXPECT_FALSE(images.present(graph, &out, &lost));
    EXPECT_EQ(out, "");
  }
}

TEST(TerminalImages, NoCellSizeNoImage) {
  TerminalImages images;
  // Sixel is asked for by name, so the mode needs no answer; the cell size does, and neither an
  // answer nor the window's pixels supply it here.
  images.configure(PixelChoice::sixel, false);
  images.decide();
  images.layout(TtySize{33, 110, 0, 0});
  std::string out;
  bool lost = false;
  Screen graph = graph_screen();
  EXPECT_FALSE(images.present(graph, &out, &lost)) << "where the image would go is unknown: characters";
}

}  // namespace
}  // namespace sj::term
