#include "ui/terminal/kitty_encoder.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <vector>

namespace sj::term {

namespace {

constexpr std::size_t chunk_limit = 4096;  // base64 bytes per escape sequence, as the protocol allows

void append_png(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  out->append(reinterpret_cast<const char*>(data), length);
}

void no_flush(png_structp) {}

// Kept free of objects with destructors between setjmp and the end, since libpng leaves through
// longjmp on its errors.
bool encode_png(std::string* out, const std::uint8_t* rows, int width, int height, int row_bytes) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, out, append_png, no_flush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 1,
               PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) png_write_row(png, const_cast<png_bytep>(rows + y * row_bytes));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::string base64(std::string_view bytes) {
  static constexpr char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    std::uint32_t v = static_cast<std::uint8_t>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) v |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[i + 1])) << 8;
    if (i + 2 < bytes.size()) v |= static_cast<std::uint8_t>(bytes[i + 2]);
    out += digits[(v >> 18) & 63];
    out += digits[(v >> 12) & 63];
    out += i + 1 < bytes.size() ? digits[(v >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? digits[v & 63] : '=';
  }
  return out;
}

std::string png_of_rows(const ScaledBitmap& picture, int top, int bottom) {
  top = std::max(top, 0);
  bottom = std::min(bottom, picture.out_height());
  const int width = picture.out_width();
  if (bottom <= top || width <= 0) return {};
  const int row_bytes = (width + 7) / 8;
  std::vector<std::uint8_t> rows(static_cast<std::size_t>(row_bytes) * static_cast<std::size_t>(bottom - top));
  for (int y = top; y < bottom; ++y)
    for (int x = 0; x < width; ++x)
      if (picture.at(x, y))
        rows[static_cast<std::size_t>((y - top) * row_bytes + x / 8)] |= static_cast<std::uint8_t>(0x80u >> (x % 8));
  std::string out;
  if (!encode_png(&out, rows.data(), width, bottom - top, row_bytes)) return {};
  return out;
}

std::string kitty_show_png(std::uint32_t id, std::string_view png, int x_offset, int y_offset) {
  const std::string data = base64(png);
  std::string out;
  std::size_t at = 0;
  do {
    const std::size_t n = std::min(chunk_limit, data.size() - at);
    const bool more = at + n < data.size();
    out += "\x1b_G";
    if (at == 0) {
      out += "a=T,f=100,q=2,C=1,i=" + std::to_string(id) + ",p=1";
      if (x_offset > 0) out += ",X=" + std::to_string(x_offset);
      if (y_offset > 0) out += ",Y=" + std::to_string(y_offset);
      out += ',';
    }
    out += more ? "m=1;" : "m=0;";
    out.append(data, at, n);
    out += "\x1b\\";
    at += n;
  } while (at < data.size());
  return out;
}

std::string kitty_delete_all() { return "\x1b_Ga=d,d=A,q=2\x1b\\"; }

}  // namespace sj::term
