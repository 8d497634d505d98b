// The pointer as the program's mouse driver sees it: xterm mouse reports (cells, or pixels under
// SGR-pixels) turned into a position on the 640 x 200 screen and the button bits held.
#pragma once
#include "ui/common/input_queue.h"
#include "ui/terminal/image_geometry.h"
#include "ui/terminal/input_parser.h"

namespace sj::term {

using ui::PointerState;

class PointerTracker {
public:
  // Where the 80 x 25 screen sits: terminal rows and columns before it. With pixel reports, the size of
  // a terminal cell in pixels.
  void set_origin(int rows_before, int columns_before) {
    rows_before_ = rows_before;
    columns_before_ = columns_before;
  }
  void set_pixel_reports(bool on, int cell_width = 0, int cell_height = 0);
  bool pixel_reports() const { return pixels_; }
  // While the screen is shown as an image, where it lies (the tracker keeps the pointer); null: cells.
  void set_image(const ImageGeometry* image) { image_ = image; }

  // The state after a mouse report.
  PointerState apply(const InputEvent& report);
  const PointerState& state() const { return state_; }

private:
  int rows_before_ = 0, columns_before_ = 0;
  bool pixels_ = false;
  int cell_width_ = 8, cell_height_ = 8;
  const ImageGeometry* image_ = nullptr;
  PointerState state_;
};

}  // namespace sj::term
