// The plain-C doorway of the window module (a plugin beside the program, loaded only for a window
// run), shared by the module and the program's loader.
#pragma once
#include <string>

#include "platform/machine.h"
#include "ui/frontend.h"

namespace sj::module {

// The module file's name, and where it is installed relative to the program's own folder.
inline constexpr const char* window_file = "stridejournal-window.so";

// Both sides compile this in; the loader refuses a module built from other sources, whose classes
// may be laid out differently.
inline std::string abi_tag() {
  return std::string(SJ_VERSION) + "/" + std::to_string(sizeof(Machine)) + "/" + std::to_string(sizeof(Screen)) +
         "/" + std::to_string(sizeof(FrontEndOptions)) + "/" + std::to_string(__cplusplus);
}

}  // namespace sj::module

extern "C" {
// The tag the module was built with; a static string.
using sj_window_abi_fn = const char* (*)();
// A new window front end; the caller owns it (it is deleted through FrontEnd's virtual destructor).
using sj_window_make_fn = sj::FrontEnd* (*)(const sj::FrontEndOptions* options);
// 1 when a display that shows a window can be reached.
using sj_window_display_fn = int (*)();
}
