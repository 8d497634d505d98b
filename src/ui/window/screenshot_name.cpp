/*
 * Names a screenshot after the local time to the second, trying suffixes from -2 upwards while a
 * file of that name exists in the current directory.
 */
#include "ui/window/screenshot_name.h"

#include <ctime>
#include <filesystem>

namespace sj::window {

std::string free_screenshot_name() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::string base = std::string("stridejournal-") + stamp;
  std::string name = base + ".png";
  std::error_code ec;
  for (int n = 2; std::filesystem::exists(name, ec) && n < 1000; ++n) name = base + "-" + std::to_string(n) + ".png";
  return name;
}

}  // namespace sj::window
