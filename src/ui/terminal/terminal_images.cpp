#include "ui/terminal/terminal_images.h"

#include "ui/terminal/kitty_encoder.h"

namespace sj::term {

void TerminalImages::configure(PixelChoice choice, bool multiplexer) {
  choice_ = choice;
  multiplexer_ = multiplexer;
}

std::string TerminalImages::queries() const {
  if (choice_ == PixelChoice::cells || (choice_ == PixelChoice::automatic && multiplexer_)) return {};
  return pixel_queries();
}

PixelMode TerminalImages::decide() {
  mode_ = choose_pixel_mode(choice_, answers_, multiplexer_);
  return mode_;
}

std::string TerminalImages::undo_bytes() const {
  // The alternate screen is cleared before it is left, so no picture can stay behind on either screen.
  switch (mode_) {
    case PixelMode::kitty: return kitty_delete_all() + "\x1b[2J";
    case PixelMode::sixel: return "\x1b[2J";
    case PixelMode::cells: break;
  }
  return {};
}

std::string TerminalImages::layout(const TtySize& size) {
  std::string out = painter_.leave();
  terminal_rows_ = size.rows;
  FitLimits limits;
  limits.columns = size.columns;
  limits.rows = size.rows;
  limits.cell_width = answers_.cell_width;
  limits.cell_height = answers_.cell_height;
  if ((limits.cell_width <= 0 || limits.cell_height <= 0) && size.columns > 0 && size.rows > 0) {
    // The window's pixels may count a border: whole cells of them, rounded down, are the cell.
    limits.cell_width = size.pixel_width / size.columns;
    limits.cell_height = size.pixel_height / size.rows;
  }
  if (mode_ == PixelMode::sixel) {
    limits.max_width = answers_.max_width;
    limits.max_height = answers_.max_height;
    limits.keep_last_row = true;  // a sixel image that reaches the last row scrolls the screen
  }
  painter_.start(mode_, mode_ == PixelMode::cells ? ImageGeometry{} : fit_image(limits));
  return out;
}

bool TerminalImages::present(const Screen& screen, std::string* out, bool* cells_lost) {
  *cells_lost = false;
  if (mode_ != PixelMode::cells && painter_.geometry().fits() && shows_graphics(screen)) {
    // Into the image from cells: nothing of them may show around it.
    if (!painter_.showing()) *out += "\x1b[0m\x1b[2J\x1b[?25l";
    *out += painter_.frame(screen_picture(screen));
    return true;
  }
  if (painter_.showing()) {
    *out += painter_.leave();
    *out += "\x1b[0m\x1b[2J";
    *cells_lost = true;
  }
  return false;
}

int TerminalImages::row_below() const {
  if (!painter_.showing()) return 0;
  const ImageGeometry& g = painter_.geometry();
  const int row = g.first_row + g.rows + 1;
  return row <= terminal_rows_ ? row : 0;
}

}  // namespace sj::term
