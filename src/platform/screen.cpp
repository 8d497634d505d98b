// Placeholder: being written.
#include "platform/screen.h"
#include "platform/errors.h"
namespace sj {
Screen::Screen() : bits_(static_cast<std::size_t>(row_bytes * height), 0) { chars_.fill(32); }
void Screen::set_screen_mode(int mode) { if (mode == 2 && !graphics_available_) raise_error(5); mode_ = mode; clear_screen(); }
void Screen::clear_screen() { row_ = 1; column_ = 1; }
void Screen::locate(int row, int column) { row_ = row; column_ = column; }
void Screen::locate_column(int column) { column_ = column; }
void Screen::print_text(std::string_view, PrintEnd) {}
void Screen::write_text(std::string_view) {}
void Screen::write_char(std::uint8_t) {}
void Screen::line_end() {}
void Screen::fit_line(std::size_t) {}
void Screen::end_print(PrintEnd) {}
void Screen::draw_line(double, double, double, double) {}
void Screen::fill_box(double, double, double, double) {}
void Screen::flood_fill(double, double) {}
void Screen::get_image(double, double, double, double, std::span<std::int16_t>) {}
void Screen::put_image(double, double, std::span<const std::int16_t>) {}
bool Screen::pixel(int, int) const { return false; }
void Screen::set_pixel(int, int, bool) {}
std::uint8_t Screen::char_at(int, int) const { return 32; }
std::array<std::uint8_t, 8> Screen::cell_bits(int, int) const { return {}; }
void Screen::show_cursor(bool s) { cursor_shown_ = s; }
void Screen::clear_changes() { changed_.reset(); any_change_ = false; }
void Screen::mark_all_changed() { changed_.set(); any_change_ = true; }
std::string one_char_text(int code) { if (code < 0 || code > 255) raise_error(5); return std::string(1, static_cast<char>(code)); }
}  // namespace sj
