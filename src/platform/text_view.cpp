// Placeholder: being written.
#include "platform/text_view.h"
namespace sj {
CellLook classify_cell(const Screen&, int, int) { return {}; }
std::string cp437_utf8(std::uint8_t c) { return std::string(1, static_cast<char>(c)); }
std::string cell_utf8(const CellLook& l) { return cp437_utf8(l.code); }
std::string screen_text(const Screen&) { return std::string(25, '\n'); }
}  // namespace sj
