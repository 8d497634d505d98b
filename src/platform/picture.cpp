#include "platform/picture.h"

#include <algorithm>

#include "platform/screen.h"

namespace sj {
namespace {

// What one output pixel of an axis takes from the source: source pixels from `first` on, each with
// the length it overlaps the output pixel, measured in 1/(source * output) units, so that the weights
// of an output pixel add up to `source`.
struct Taps {
  int first = 0;
  std::vector<int> weights;
};

std::vector<Taps> axis_taps(int source, int output) {
  std::vector<Taps> taps(static_cast<std::size_t>(output));
  for (int i = 0; i < output; ++i) {
    // Output pixel i covers [i * source, (i + 1) * source); source pixel j covers [j * output, (j + 1) * output).
    const long a = static_cast<long>(i) * source, b = a + source;
    Taps& t = taps[static_cast<std::size_t>(i)];
    t.first = static_cast<int>(a / output);
    for (long j = t.first; j * output < b; ++j)
      t.weights.push_back(static_cast<int>(std::min((j + 1) * output, b) - std::max(j * output, a)));
  }
  return taps;
}

}  // namespace

GreyImage scale_bits(const std::vector<std::uint8_t>& bits, int width, int height) {
  constexpr int sw = Screen::width, sh = Screen::height;
  GreyImage image;
  image.width = std::max(1, width);
  image.height = std::max(1, height);
  const std::vector<Taps> across = axis_taps(sw, image.width);
  const std::vector<Taps> down = axis_taps(sh, image.height);

  // Across first: each screen row becomes `width` sums of 0 to sw.
  std::vector<int> rows(static_cast<std::size_t>(sh * image.width));
  std::vector<int> row_bits(sw);
  for (int y = 0; y < sh; ++y) {
    for (int x = 0; x < sw; ++x)
      row_bits[static_cast<std::size_t>(x)] = (bits[static_cast<std::size_t>(y * Screen::row_bytes + x / 8)] >> (7 - x % 8)) & 1;
    for (int i = 0; i < image.width; ++i) {
      const Taps& t = across[static_cast<std::size_t>(i)];
      int sum = 0;
      for (std::size_t k = 0; k < t.weights.size(); ++k)
        sum += t.weights[k] * row_bits[static_cast<std::size_t>(t.first) + k];
      rows[static_cast<std::size_t>(y * image.width + i)] = sum;
    }
  }
  // Then down: sums of 0 to sw * sh, rounded to 0..255.
  constexpr long full = static_cast<long>(sw) * sh;
  image.pixels.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
  for (int j = 0; j < image.height; ++j) {
    const Taps& t = down[static_cast<std::size_t>(j)];
    for (int i = 0; i < image.width; ++i) {
      long sum = 0;
      for (std::size_t k = 0; k < t.weights.size(); ++k)
        sum += static_cast<long>(t.weights[k]) * rows[(static_cast<std::size_t>(t.first) + k) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(i)];
      image.pixels[static_cast<std::size_t>(j * image.width + i)] = static_cast<std::uint8_t>((sum * 255 + full / 2) / full);
    }
  }
  return image;
}

}  // namespace sj
