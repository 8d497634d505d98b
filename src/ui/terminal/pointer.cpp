#include "ui/terminal/pointer.h"

#include <algorithm>

namespace sj::term {

namespace {
int floor_div(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
}  // namespace

void PointerTracker::set_pixel_reports(bool on, int cell_width, int cell_height) {
  pixels_ = on && cell_width > 0 && cell_height > 0;
  if (pixels_) {
    cell_width_ = cell_width;
    cell_height_ = cell_height;
  }
}

PointerState PointerTracker::apply(const InputEvent& e) {
  if (e.kind != InputEvent::mouse) return state_;
  // No terminal is this large: a garbled report must not overflow the sums below.
  const int ex = std::clamp(e.x, 0, 1 << 20), ey = std::clamp(e.y, 0, 1 << 20);
  if (image_ != nullptr) {
    // A pixel report as it stands, a cell report as its cell's centre, on the image's pixels.
    int px = pixels_ ? ex - 1 : (ex - 1) * image_->cell_width + image_->cell_width / 2;
    int py = pixels_ ? ey - 1 : (ey - 1) * image_->cell_height + image_->cell_height / 2;
    image_->screen_point(px, py, &state_.x, &state_.y);
  } else if (pixels_) {
    // Pixels count from 1 like cells; the screen's own 8 x 8 cells are scaled to the terminal's.
    int px = ex - 1 - columns_before_ * cell_width_;
    int py = ey - 1 - rows_before_ * cell_height_;
    state_.x = std::clamp(floor_div(px * 8, cell_width_), 0, 639);
    state_.y = std::clamp(floor_div(py * 8, cell_height_), 0, 199);
  } else {
    // A cell report stands for the cell's centre pixel.
    int column = std::clamp(ex - columns_before_, 1, 80);
    int row = std::clamp(ey - rows_before_, 1, 25);
    state_.x = 8 * (column - 1) + 4;
    state_.y = 8 * (row - 1) + 4;
  }
  if (e.code & 64) return state_;  // the wheel: no button change
  int button = e.code & 3;
  int bit = button == 0 ? 1 : button == 2 ? 2 : 0;
  if (e.release) {
    // The legacy form does not say which button went up.
    state_.buttons = button == 3 ? 0 : state_.buttons & ~bit;
  } else if (e.code & 32) {
    // Motion tells the one button held, or none: a release lost outside the window is made up here.
    state_.buttons = button == 3 ? 0 : state_.buttons | bit;
  } else {
    state_.buttons |= bit;
  }
  return state_;
}

}  // namespace sj::term
