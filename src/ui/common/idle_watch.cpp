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

int ClickSettle::wait_ms(const Machine& machine, PollKind kind, const InputQueue& queue, Clock::time_point now) {
  const int buttons = machine.mouse.buttons();
  const bool pressed_now = buttons != 0 && buttons_ == 0;
  buttons_ = buttons;
  if (pressed_now) {
    settle_from_.reset();
    return 0;  // the program has yet to see the press
  }
  if (kind != PollKind::mouse || buttons == 0 || !queue.empty()) return 0;
  if (!settle_from_) settle_from_ = now;
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(*settle_from_ + settle - now).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace sj::ui
