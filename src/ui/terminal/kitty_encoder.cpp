#include "ui/terminal/kitty_encoder.h"

#include <algorithm>
#include <vector>

#include "platform/image.h"

namespace sj::term {

namespace {

constexpr std::size_t chunk_limit = 4096;  // base64 bytes per escape sequence, as the protocol allows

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
  return png_data(rows.data(), width, bottom - top, 1, row_bytes);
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
