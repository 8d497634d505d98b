// The window module's exports: the only symbols it shows (everything else is linked in hidden).
#include "ui/module/window_module.h"
#include "ui/window/window_front_end.h"

extern "C" {

__attribute__((visibility("default"))) const char* sj_window_abi() {
  static const std::string tag = sj::module::abi_tag();
  return tag.c_str();
}

__attribute__((visibility("default"))) sj::FrontEnd* sj_window_make(const sj::FrontEndOptions* options) {
  return sj::window::make_front_end(*options).release();
}

__attribute__((visibility("default"))) int sj_window_display() { return sj::window::display_available() ? 1 : 0; }

}
