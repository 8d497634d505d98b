// The display: text cursor and scrolling, the character writer, and drawing into the mode 2 bitmap.
// In mode 2 the byte at index b of a pixel row lies wholly in text column b + 1, so every byte write
// below marks its own cell when (and only when) it changes the byte.
#include "platform/screen.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/errors.h"
#include "platform/font.h"
#include "platform/numbers.h"

namespace sj {
namespace {

// Far beyond the screen, yet small enough that line arithmetic cannot overflow 64 bits.
constexpr double coord_limit = 1e9;

// A coordinate as the screen uses it: rounded half to even. False for NaN or infinity.
bool to_coord(double v, long long& out) {
  double r = round_half_even(v);
  if (!std::isfinite(r)) return false;
  out = static_cast<long long>(std::clamp(r, -coord_limit, coord_limit));
  return true;
}

long long coord_or_fail(double v) {
  long long c = 0;
  if (!to_coord(v, c)) raise_error(err::illegal_function_call);
  return c;
}

// Nearest whole number of n / d for d > 0, halves upward.
long long div_round(long long n, long long d) {
  long long q = (2 * n + d) / (2 * d);
  if ((2 * n + d) % (2 * d) != 0 && (2 * n + d) < 0) --q;  // floor for negative quotients
  return q;
}

}  // namespace

Screen::Screen() : bits_(static_cast<std::size_t>(row_bytes * height), 0) { chars_.fill(32); }

void Screen::set_screen_mode(int mode) {
  if (mode != 0 && mode != 2) raise_error(err::illegal_function_call);
  if (mode == 2 && !graphics_available_) raise_error(err::illegal_function_call);
  mode_ = mode;
  chars_.fill(32);
  std::fill(bits_.begin(), bits_.end(), 0);
  row_ = 1;
  column_ = 1;
  mark_all_changed();
  cleared_ = true;
}

void Screen::clear_screen() {
  if (mode_ == 2) {
    std::fill(bits_.begin(), bits_.end(), 0);
  } else {
    std::fill(chars_.begin(), chars_.begin() + 24 * text_cols, std::uint8_t{32});
  }
  row_ = 1;
  column_ = 1;
  mark_all_changed();
  cleared_ = true;
}

void Screen::locate(int row, int column) {
  if (row < 1 || row > text_rows || column < 1 || column > text_cols) raise_error(err::illegal_function_call);
  row_ = row;
  column_ = column;
}

void Screen::locate_column(int column) {
  if (column < 1 || column > text_cols) raise_error(err::illegal_function_call);
  column_ = column;
}

// ---- text output ----

void Screen::print_text(std::string_view text, PrintEnd end) {
  fit_line(text.size());
  write_text(text);
  end_print(end);
}

void Screen::write_text(std::string_view text) {
  for (char c : text) write_char(static_cast<std::uint8_t>(c));
}

void Screen::write_char(std::uint8_t code) {
  if (column_ > text_cols) line_end();
  draw_char_cell(row_, column_, code);
  ++column_;
}

void Screen::line_end() {
  column_ = 1;
  if (row_ < 24) {
    ++row_;
    return;
  }
  row_ = 24;  // from row 25 too: the bottom row itself never moves
  scroll_up();
}

void Screen::fit_line(std::size_t length) {
  std::size_t c = static_cast<std::size_t>(column_ - 1);
  if (c != 0 && text_cols - c < length) line_end();
}

void Screen::end_print(PrintEnd end) {
  switch (end) {
    case PrintEnd::stay:
      break;
    case PrintEnd::newline:
      line_end();
      break;
    case PrintEnd::next_zone: {
      int c = column_ - 1;
      int pad = 14 - c % 14;
      if (text_cols - c < pad + 14) {
        if (c != 0) line_end();
      } else {
        for (int i = 0; i < pad; ++i) write_char(32);
      }
      break;
    }
  }
}

void Screen::draw_char_cell(int row, int column, std::uint8_t code) {
  if (mode_ == 2) {
    const Glyph& g = glyph(code);
    for (int i = 0; i < 8; ++i) {
      const auto at = static_cast<std::size_t>((8 * (row - 1) + i) * row_bytes + (column - 1));
      store_byte(at, g[static_cast<std::size_t>(i)]);
    }
  } else {
    std::uint8_t& c = chars_[cell_index(row, column)];
    if (c != code) {
      c = code;
      mark_cell(row, column);
    }
  }
}

// Rows 2 to 24 move up to rows 1 to 23 and row 24 is blanked; only cells whose content differs are marked.
void Screen::scroll_up() {
  if (mode_ == 2) {
    // The eight pixel lines of a text row against those of the row below it (blank below row 24), folded
    // eight bytes at a time into one line of differences, whose bytes not 0 are the cells that change: the
    // line editor scrolls at every answer at the foot of the screen, so this stays a plain pass.
    static_assert(row_bytes % 8 == 0);
    constexpr std::size_t words = row_bytes / 8;
    for (int r = 1; r <= 24; ++r) {
      std::array<std::uint64_t, words> difference{};
      for (std::size_t i = 0; i < 8; ++i) {
        const std::uint8_t* here = &bits_[(8 * static_cast<std::size_t>(r - 1) + i) * row_bytes];
        for (std::size_t w = 0; w < words; ++w) {
          std::uint64_t a = 0, b = 0;
          std::memcpy(&a, here + 8 * w, 8);
          if (r < 24) std::memcpy(&b, here + 8 * row_bytes + 8 * w, 8);
          difference[w] |= a ^ b;
        }
      }
      std::array<std::uint8_t, row_bytes> cells{};
      std::memcpy(cells.data(), difference.data(), row_bytes);
      for (int c = 1; c <= text_cols; ++c)
        if (cells[static_cast<std::size_t>(c - 1)] != 0) mark_cell(r, c);
    }
  } else {
    for (int r = 1; r <= 24; ++r)
      for (int c = 1; c <= text_cols; ++c)
        if (chars_[cell_index(r, c)] != (r < 24 ? chars_[cell_index(r + 1, c)] : 32)) mark_cell(r, c);
  }
  if (mode_ == 2) {
    auto first = bits_.begin();
    std::copy(first + 8 * row_bytes, first + 192 * row_bytes, first);
    std::fill(first + 184 * row_bytes, first + 192 * row_bytes, 0);
  } else {
    std::copy(chars_.begin() + text_cols, chars_.begin() + 24 * text_cols, chars_.begin());
    std::fill(chars_.begin() + 23 * text_cols, chars_.begin() + 24 * text_cols, std::uint8_t{32});
  }
}

// ---- drawing ----

void Screen::draw_line(double x1, double y1, double x2, double y2) {
  long long ax = 0, ay = 0, bx = 0, by = 0;
  if (mode_ != 2 || !to_coord(x1, ax) || !to_coord(y1, ay) || !to_coord(x2, bx) || !to_coord(y2, by)) return;
  long long dx = bx - ax, dy = by - ay;
  // Each step of the longer axis sets one pixel, the other coordinate rounded from the exact line, so
  // only the visible stretch of the longer axis needs visiting.
  if (std::llabs(dx) >= std::llabs(dy)) {
    if (dx < 0) { std::swap(ax, bx); std::swap(ay, by); dx = -dx; dy = -dy; }
    long long from = std::max(ax, 0LL), to = std::min(bx, static_cast<long long>(width - 1));
    for (long long x = from; x <= to; ++x) {
      long long y = dx == 0 ? ay : ay + div_round(dy * (x - ax), dx);
      if (y >= 0 && y < height) set_pixel(static_cast<int>(x), static_cast<int>(y), true);
    }
  } else {
    if (dy < 0) { std::swap(ax, bx); std::swap(ay, by); dx = -dx; dy = -dy; }
    long long from = std::max(ay, 0LL), to = std::min(by, static_cast<long long>(height - 1));
    for (long long y = from; y <= to; ++y) {
      long long x = ax + div_round(dx * (y - ay), dy);
      if (x >= 0 && x < width) set_pixel(static_cast<int>(x), static_cast<int>(y), true);
    }
  }
}

void Screen::fill_box(double x1, double y1, double x2, double y2) {
  long long ax = 0, ay = 0, bx = 0, by = 0;
  if (mode_ != 2 || !to_coord(x1, ax) || !to_coord(y1, ay) || !to_coord(x2, bx) || !to_coord(y2, by)) return;
  if (ax > bx) std::swap(ax, bx);
  if (ay > by) std::swap(ay, by);
  ax = std::max(ax, 0LL);
  ay = std::max(ay, 0LL);
  bx = std::min(bx, static_cast<long long>(width - 1));
  by = std::min(by, static_cast<long long>(height - 1));
  if (ax > bx || ay > by) return;
  for (long long y = ay; y <= by; ++y) set_span(static_cast<int>(y), static_cast<int>(ax), static_cast<int>(bx));
}

// Scanline fill with an explicit stack of seeds: each seed fills its whole background run, then seeds
// one point of every background run touching it in the rows above and below.
void Screen::flood_fill(double x, double y) {
  long long sx = 0, sy = 0;
  if (mode_ != 2 || !to_coord(x, sx) || !to_coord(y, sy)) return;
  if (sx < 0 || sx >= width || sy < 0 || sy >= height || pixel(static_cast<int>(sx), static_cast<int>(sy))) return;
  std::vector<std::pair<int, int>> seeds;
  seeds.emplace_back(static_cast<int>(sx), static_cast<int>(sy));
  while (!seeds.empty()) {
    auto [px, py] = seeds.back();
    seeds.pop_back();
    if (pixel(px, py)) continue;
    int left = px, right = px;
    while (left > 0 && !pixel(left - 1, py)) --left;
    while (right < width - 1 && !pixel(right + 1, py)) ++right;
    set_span(py, left, right);
    for (int ny : {py - 1, py + 1}) {
      if (ny < 0 || ny >= height) continue;
      bool in_run = false;
      for (int nx = left; nx <= right; ++nx) {
        bool open = !pixel(nx, ny);
        if (open && !in_run) seeds.emplace_back(nx, ny);
        in_run = open;
      }
    }
  }
}

void Screen::get_image(double x1, double y1, double x2, double y2, std::span<std::int16_t> buffer) {
  if (mode_ != 2) return;
  long long ax = coord_or_fail(x1), ay = coord_or_fail(y1), bx = coord_or_fail(x2), by = coord_or_fail(y2);
  if (ax > bx) std::swap(ax, bx);
  if (ay > by) std::swap(ay, by);
  if (ax < 0 || ay < 0 || bx >= width || by >= height) raise_error(err::illegal_function_call);
  int w = static_cast<int>(bx - ax + 1), h = static_cast<int>(by - ay + 1);
  std::size_t bytes_per_row = static_cast<std::size_t>((w + 7) / 8);
  std::size_t data_bytes = bytes_per_row * static_cast<std::size_t>(h);
  if (buffer.size() < 2 + (data_bytes + 1) / 2) raise_error(err::illegal_function_call);

  buffer[0] = static_cast<std::int16_t>(w);
  buffer[1] = static_cast<std::int16_t>(h);
  std::fill(buffer.begin() + 2, buffer.begin() + 2 + static_cast<std::ptrdiff_t>((data_bytes + 1) / 2), 0);
  for (int r = 0; r < h; ++r) {
    for (int i = 0; i < w; ++i) {
      if (!pixel(static_cast<int>(ax) + i, static_cast<int>(ay) + r)) continue;
      std::size_t k = static_cast<std::size_t>(r) * bytes_per_row + static_cast<std::size_t>(i / 8);
      auto bit = static_cast<std::uint16_t>(0x80u >> (i % 8));
      auto& word = buffer[2 + k / 2];
      word = static_cast<std::int16_t>(static_cast<std::uint16_t>(word) | (k % 2 == 0 ? bit : bit << 8));
    }
  }
}

void Screen::put_image(double x, double y, std::span<const std::int16_t> buffer) {
  if (mode_ != 2) return;
  long long px = coord_or_fail(x), py = coord_or_fail(y);
  if (buffer.size() < 2) raise_error(err::illegal_function_call);
  int w = buffer[0], h = buffer[1];
  if (w < 1 || h < 1) raise_error(err::illegal_function_call);
  std::size_t bytes_per_row = static_cast<std::size_t>((w + 7) / 8);
  std::size_t data_bytes = bytes_per_row * static_cast<std::size_t>(h);
  if (buffer.size() < 2 + (data_bytes + 1) / 2) raise_error(err::illegal_function_call);
  if (px < 0 || py < 0 || px + w > width || py + h > height) raise_error(err::illegal_function_call);

  for (int r = 0; r < h; ++r) {
    int sy = static_cast<int>(py) + r;
    for (std::size_t b = 0; b < bytes_per_row; ++b) {
      std::size_t k = static_cast<std::size_t>(r) * bytes_per_row + b;
      auto word = static_cast<std::uint16_t>(buffer[2 + k / 2]);
      unsigned bits = (k % 2 == 0) ? (word & 0xFFu) : (word >> 8);
      int first = static_cast<int>(b) * 8;
      int count = std::min(8, w - first);
      bits &= (0xFFu << (8 - count)) & 0xFFu;  // padding bits past the width are not part of the image
      if (bits == 0) continue;
      // The 8 image pixels land in at most two screen bytes.
      int sx = static_cast<int>(px) + first;
      int shift = sx % 8;
      std::size_t at = static_cast<std::size_t>(sy * row_bytes + sx / 8);
      xor_byte(at, static_cast<std::uint8_t>(bits >> shift));
      if (shift != 0) xor_byte(at + 1, static_cast<std::uint8_t>((bits << (8 - shift)) & 0xFFu));
    }
  }
}

// ---- pixels and cells ----

bool Screen::pixel(int x, int y) const {
  if (mode_ != 2 || x < 0 || x >= width || y < 0 || y >= height) return false;
  return (bits_[static_cast<std::size_t>(y * row_bytes + x / 8)] >> (7 - x % 8)) & 1u;
}

void Screen::set_pixel(int x, int y, bool on) {
  if (mode_ != 2 || x < 0 || x >= width || y < 0 || y >= height) return;
  std::size_t at = static_cast<std::size_t>(y * row_bytes + x / 8);
  auto mask = static_cast<std::uint8_t>(0x80u >> (x % 8));
  std::uint8_t b = on ? static_cast<std::uint8_t>(bits_[at] | mask) : static_cast<std::uint8_t>(bits_[at] & ~mask);
  store_byte(at, b);
}

void Screen::set_span(int y, int x1, int x2) {
  for (int b = x1 / 8; b <= x2 / 8; ++b) {
    int lo = std::max(x1, b * 8) - b * 8, hi = std::min(x2, b * 8 + 7) - b * 8;
    auto mask = static_cast<std::uint8_t>((0xFFu >> lo) & (0xFFu << (7 - hi)));
    std::size_t at = static_cast<std::size_t>(y * row_bytes + b);
    store_byte(at, static_cast<std::uint8_t>(bits_[at] | mask));
  }
}

void Screen::xor_byte(std::size_t at, std::uint8_t bits) {
  store_byte(at, static_cast<std::uint8_t>(bits_[at] ^ bits));
}

void Screen::store_byte(std::size_t at, std::uint8_t value) {
  if (bits_[at] == value) return;
  bits_[at] = value;
  int y = static_cast<int>(at) / row_bytes;
  mark_cell(y / 8 + 1, static_cast<int>(at) % row_bytes + 1);
}

std::uint8_t Screen::char_at(int row, int column) const {
  if (row < 1 || row > text_rows || column < 1 || column > text_cols) return 32;
  return chars_[cell_index(row, column)];
}

std::array<std::uint8_t, 8> Screen::cell_bits(int row, int column) const {
  std::array<std::uint8_t, 8> out{};
  if (row < 1 || row > text_rows || column < 1 || column > text_cols) return out;
  if (mode_ != 2) return glyph(chars_[cell_index(row, column)]);
  for (int i = 0; i < 8; ++i)
    out[static_cast<std::size_t>(i)] = bits_[static_cast<std::size_t>((8 * (row - 1) + i) * row_bytes + column - 1)];
  return out;
}

void Screen::show_cursor(bool shown) { cursor_shown_ = shown; }

// ---- change tracking ----

void Screen::clear_changes() {
  changed_.reset();
  any_change_ = false;
  cleared_ = false;
}

void Screen::mark_all_changed() {
  changed_.set();
  any_change_ = true;
}

void Screen::mark_cell(int row, int column) {
  changed_.set(cell_index(row, column));
  any_change_ = true;
}

std::string one_char_text(int code) {
  if (code < 0 || code > 255) raise_error(err::illegal_function_call);
  return std::string(1, static_cast<char>(code));
}

}  // namespace sj
