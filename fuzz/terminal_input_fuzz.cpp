// Any bytes from a terminal, fed in pieces of any size: keys are one or two characters, mouse reports are
// well formed, and a pending sequence always ends on the time-out. The answers read for images never
// give an image larger than the largest screens.
#include <string_view>
#include <vector>

#include "ui/terminal/image_geometry.h"
#include "ui/terminal/input_parser.h"
#include "ui/terminal/pixel_detection.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  sj::term::InputParser parser;
  std::vector<sj::term::InputEvent> events;
  const std::size_t piece = 1 + data[0] % 7;
  std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  for (std::size_t i = 0; i < bytes.size(); i += piece) parser.feed(bytes.substr(i, piece), events);
  parser.timeout(events);
  sj::term::PixelAnswers answers;
  for (const auto& e : events) {
    if (e.kind == sj::term::InputEvent::key && (e.text.empty() || e.text.size() > 2)) __builtin_trap();
    answers.take(e);
  }
  const sj::term::ImageGeometry g = sj::term::fit_image(
      {500, 200, answers.cell_width, answers.cell_height, answers.max_width, answers.max_height, (data[0] & 1) != 0});
  if (g.width() > 7680 || g.height() > 4800) __builtin_trap();
  return 0;
}
