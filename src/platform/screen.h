// The display: text mode 0 (80 x 25 characters) and graphics mode 2 (640 x 200 one-bit pixels carrying
// an 80 x 25 grid of 8 x 8 cells), the text cursor with its scrolling rows 1 to 24, and drawing.
// Coordinates are taken as double so that integers and singles both arrive exactly; they are rounded
// half to even before use. Failures raise error 5 and leave the screen as it was.
#pragma once
#include <array>
#include <bitset>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sj {

// How a print operation ends.
enum class PrintEnd { stay, newline, next_zone };

class Screen {
public:
  static constexpr int text_rows = 25;
  static constexpr int text_cols = 80;
  static constexpr int width = 640;
  static constexpr int height = 200;
  static constexpr int row_bytes = width / 8;

  Screen();

  // Whether the display can give the 640 x 200 mode; without it set_screen_mode(2) fails with error 5.
  void set_graphics_available(bool available) { graphics_available_ = available; }
  bool graphics_available() const { return graphics_available_; }

  // Mode 2, or mode 0 (the colour switch is always 0 here). Clears the screen, cursor to row 1, column 1.
  void set_screen_mode(int mode);
  int mode() const { return mode_; }

  // Mode 2: every pixel to background. Mode 0: rows 1 to 24 blanked, row 25 kept. Cursor to 1, 1.
  void clear_screen();

  // Row 1..25, column 1..80, else error 5.
  void locate(int row, int column);
  // The omitted-row form: the column alone, the row kept.
  void locate_column(int column);
  int cursor_row() const { return row_; }
  int cursor_column() const { return column_; }  // 1..81

  // Writes text at the cursor with the line-fit rule, then ends as told.
  void print_text(std::string_view text, PrintEnd end);
  // The character writer: each byte is one character code, written with the column-81 rule and no
  // line-fit rule (template output and line input use this).
  void write_text(std::string_view text);
  void write_char(std::uint8_t code);
  // Line end: column 1 of the next row, scrolling rows 1 to 24 when needed; row 25 never moves.
  void line_end();
  // Applies a PrintEnd after a text has been written.
  void end_print(PrintEnd end);

  // Drawing in the foreground colour, clipped to the screen; no effect in mode 0.
  void draw_line(double x1, double y1, double x2, double y2);
  void fill_box(double x1, double y1, double x2, double y2);
  void flood_fill(double x, double y);
  // The image buffer: word 0 width, word 1 height, then the rows, each ceil(width / 8) bytes,
  // leftmost pixel in the highest bit of the first byte; bytes packed low byte first into the words.
  void get_image(double x1, double y1, double x2, double y2, std::span<std::int16_t> buffer);
  void put_image(double x, double y, std::span<const std::int16_t> buffer);

  // Reading the screen back (front ends, text view, tests).
  bool pixel(int x, int y) const;          // mode 2; false off the screen
  void set_pixel(int x, int y, bool on);    // mode 2; ignores off-screen points
  std::uint8_t char_at(int row, int column) const;  // mode 0: the character code of a cell
  // The 64 pixels of a cell as 8 bytes, top row first, leftmost pixel in the highest bit. In mode 0 the
  // glyph of the cell's character.
  std::array<std::uint8_t, 8> cell_bits(int row, int column) const;
  const std::vector<std::uint8_t>& bitmap() const { return bits_; }  // mode 2: 200 rows of 80 bytes

  // The text cursor is shown only while a line is being typed.
  void show_cursor(bool shown);
  bool cursor_shown() const { return cursor_shown_; }

  // Change tracking for the front ends: which cells changed since the last clear_changes().
  bool changed() const { return any_change_; }
  // Whether the whole screen was cleared (CLS, a mode switch) since the last clear_changes(): a front
  // end may erase its display in one step rather than cell by cell.
  bool cleared() const { return cleared_; }
  bool cell_changed(int row, int column) const { return changed_[cell_index(row, column)]; }
  void clear_changes();
  void mark_all_changed();

private:
  // The line-fit rule for a text of `length` characters about to be written.
  void fit_line(std::size_t length);
  static std::size_t cell_index(int row, int column) {
    return static_cast<std::size_t>((row - 1) * text_cols + (column - 1));
  }
  void mark_cell(int row, int column);
  // Byte-level writes into the bitmap; each marks the byte's cell when the byte changes.
  void set_span(int y, int x1, int x2);
  void xor_byte(std::size_t at, std::uint8_t bits);
  void store_byte(std::size_t at, std::uint8_t value);
  void scroll_up();
  void draw_char_cell(int row, int column, std::uint8_t code);

  int mode_ = 0;
  bool graphics_available_ = true;
  int row_ = 1;
  int column_ = 1;
  bool cursor_shown_ = false;
  std::array<std::uint8_t, text_rows * text_cols> chars_{};  // mode 0 cells
  std::vector<std::uint8_t> bits_;                            // mode 2 bitmap
  std::bitset<text_rows * text_cols> changed_;
  bool any_change_ = true;
  bool cleared_ = false;
};

// The text of one character code (0..255), else error 5.
std::string one_char_text(int code);

}  // namespace sj
