// Placeholder: being written.
#include "platform/image.h"
namespace sj {
std::vector<std::uint8_t> screen_bits(const Screen& s) { return s.bitmap(); }
bool write_screen_image(const Screen&, const std::string&, std::string* e) { if (e) *e = "not yet"; return false; }
}  // namespace sj
