#include "ui/terminal/sixel_encoder.h"

#include <algorithm>
#include <vector>

namespace sj::term {

namespace {

// A run of one sixel character: a repeat when that is shorter ("!12~" against twelve '~').
void put_run(std::string& out, char sixel, int count) {
  if (count > 3) {
    out += '!';
    out += std::to_string(count);
    out += sixel;
  } else {
    out.append(static_cast<std::size_t>(count), sixel);
  }
}

// One colour's line of a band; the blank sixels at its end are left out. Empty when nothing is set.
std::string colour_line(const std::vector<std::uint8_t>& sixels) {
  std::size_t end = sixels.size();
  while (end > 0 && sixels[end - 1] == 0) --end;
  std::string out;
  for (std::size_t x = 0; x < end;) {
    std::size_t run = x + 1;
    while (run < end && sixels[run] == sixels[x]) ++run;
    put_run(out, static_cast<char>('?' + sixels[x]), static_cast<int>(run - x));
    x = run;
  }
  return out;
}

}  // namespace

std::string sixel_image(const ScaledBitmap& picture, int top, int bottom) {
  top = std::max(top, 0);
  bottom = std::min(bottom, picture.out_height());
  const int width = picture.out_width();
  if (bottom <= top || width <= 0) return {};
  // P2 = 1: pixels no colour sets keep what the terminal shows (the last band's rows below the range).
  // Aspect 1:1, the size given, registers 0 black and 1 white.
  std::string out = "\x1bP0;1;0q\"1;1;" + std::to_string(width) + ";" + std::to_string(bottom - top) +
                    "#0;2;0;0;0#1;2;100;100;100";
  std::vector<std::uint8_t> background(static_cast<std::size_t>(width)), foreground(background.size());
  for (int band = top; band < bottom; band += 6) {
    std::fill(background.begin(), background.end(), 0);
    std::fill(foreground.begin(), foreground.end(), 0);
    for (int i = 0; i < 6 && band + i < bottom; ++i) {
      const auto bit = static_cast<std::uint8_t>(1u << i);
      for (int x = 0; x < width; ++x) {
        if (picture.at(x, band + i)) foreground[static_cast<std::size_t>(x)] |= bit;
        else background[static_cast<std::size_t>(x)] |= bit;
      }
    }
    if (band > top) out += '-';
    std::string back = colour_line(background), fore = colour_line(foreground);
    if (!back.empty()) out += "#0" + back;
    if (!back.empty() && !fore.empty()) out += '$';
    if (!fore.empty()) out += "#1" + fore;
  }
  out += "\x1b\\";
  return out;
}

}  // namespace sj::term
