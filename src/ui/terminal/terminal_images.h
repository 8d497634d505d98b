// The terminal front end's images: the choice of --pixels made from the terminal's answers, where the
// image goes at the terminal's size, and each frame shown as an image while the screen shows graphics
// or as cells otherwise. The front end asks it at start, at each layout and at each frame.
#pragma once
#include <string>

#include "platform/screen.h"
#include "ui/terminal/image_geometry.h"
#include "ui/terminal/image_painter.h"
#include "ui/terminal/pixel_detection.h"
#include "ui/terminal/tty.h"

namespace sj::term {

class TerminalImages {
public:
  void configure(PixelChoice choice, bool multiplexer);
  // The queries to send before the device attributes query; empty when the answer cannot matter.
  std::string queries() const;
  void take(const InputEvent& event) { answers_.take(event); }
  // Once the answers are in: the mode of the run, and the bytes that must undo it on every way out
  // (empty for cells), for the terminal's record of modes.
  PixelMode decide();
  std::string undo_bytes() const;
  PixelMode mode() const { return mode_; }

  // After a layout at this size (zero: no image at all): the image's place; the terminal's content is
  // unknown. Returns the bytes that take away the images shown before.
  std::string layout(const TtySize& size);

  // A frame. True: the screen goes as an image, *out the bytes. False: it goes as cells; *out then may
  // hold the bytes that took an image away, and *cells_lost says every cell must be sent again.
  bool present(const Screen& screen, std::string* out, bool* cells_lost);

  // While an image is shown, where it is (for the pointer); else null.
  const ImageGeometry* shown_area() const { return painter_.showing() ? &painter_.geometry() : nullptr; }
  // The terminal row (from 1) below the image, 0 when there is none or no image is shown.
  int row_below() const;

private:
  PixelChoice choice_ = PixelChoice::cells;
  bool multiplexer_ = false;
  PixelAnswers answers_;
  PixelMode mode_ = PixelMode::cells;
  int terminal_rows_ = 0;
  ImagePainter painter_;
};

}  // namespace sj::term
