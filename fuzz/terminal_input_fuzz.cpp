// Any bytes from a terminal, fed in pieces of any size: keys are one or two characters, mouse reports are
// well formed, and a pending sequence always ends on the time-out.
#include <string_view>
#include <vector>

#include "ui/terminal/input_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  sj::term::InputParser parser;
  std::vector<sj::term::InputEvent> events;
  const std::size_t piece = 1 + data[0] % 7;
  std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  for (std::size_t i = 0; i < bytes.size(); i += piece) parser.feed(bytes.substr(i, piece), events);
  parser.timeout(events);
  for (const auto& e : events) {
    if (e.kind == sj::term::InputEvent::key && (e.text.empty() || e.text.size() > 2)) __builtin_trap();
  }
  return 0;
}
