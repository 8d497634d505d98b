// Any text at the number scanner and the line-input value rules.
#include <string>

#include "platform/line_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  for (std::size_t start = 0; start <= text.size() && start < 4; ++start) {
    sj::ScanResult r = sj::scan_number(text, start);
    if (r.end < start || r.end > text.size()) __builtin_trap();
    if (!r.digits && r.end != start) __builtin_trap();
  }
  (void)sj::text_to_number(text);
  return 0;
}
