// Where the screen's image lies in the terminal: scaled by whole numbers to the largest size that fits,
// each screen pixel twice as high as wide as on the old monitor, centred, its corner on a cell's corner.
#pragma once

namespace sj::term {

struct ImageGeometry {
  int scale = 0;  // a screen pixel is scale terminal pixels wide and 2 x scale high; 0: no image fits
  int cell_width = 0, cell_height = 0;   // a terminal cell in pixels
  int first_row = 0, first_column = 0;   // the terminal cell of the image's top-left corner, from 0
  int rows = 0;                          // terminal rows the image reaches into

  int width() const;
  int height() const;
  bool fits() const { return scale > 0; }

  // The screen pixel under a terminal pixel (counted from 0 at the terminal's top left), kept on the screen.
  void screen_point(int px, int py, int* x, int* y) const;
};

struct FitLimits {
  int columns = 0, rows = 0;             // the terminal
  int cell_width = 0, cell_height = 0;   // 0: unknown, and no image
  int max_width = 0, max_height = 0;     // the largest image the terminal shows; 0: no limit known
  bool keep_last_row = false;            // the image must not reach the last row
};

ImageGeometry fit_image(const FitLimits& limits);

}  // namespace sj::term
