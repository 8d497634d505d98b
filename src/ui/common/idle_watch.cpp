#include "ui/common/idle_watch.h"

namespace sj::ui {

bool IdleWatch::may_block(bool found_something) {
  if (found_something) {
    empty_polls_ = 0;
    return false;
  }
  if (empty_polls_ < 2) ++empty_polls_;
  return empty_polls_ >= 2;
}

}  // namespace sj::ui
