// Placeholder: being written.
#include "ui/frontend.h"
namespace sj {
std::unique_ptr<FrontEnd> make_terminal_front_end(const FrontEndOptions&) { return nullptr; }
}  // namespace sj
