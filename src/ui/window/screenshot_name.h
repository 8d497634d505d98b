// The name of the next F12 picture in the current directory: the date and time, never an existing file.
#pragma once
#include <string>

namespace sj::window {

std::string free_screenshot_name();

}  // namespace sj::window
