// Placeholder: being written.
#include "platform/font.h"
namespace sj {
const Glyph& glyph(std::uint8_t) { static const Glyph g{}; return g; }
}  // namespace sj
