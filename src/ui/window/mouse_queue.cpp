#include "ui/window/mouse_queue.h"

namespace sj::window {

void MouseQueue::add(const MouseState& state) {
  if (!states_.empty() && states_.back().buttons == state.buttons) {
    states_.back() = state;
    return;
  }
  if (states_.size() == limit) states_.pop_front();
  states_.push_back(state);
}

std::optional<MouseState> MouseQueue::take(bool status_read) {
  if (states_.empty()) return std::nullopt;
  MouseState s = status_read ? states_.front() : states_.back();
  if (status_read) states_.pop_front();
  else states_.clear();
  return s;
}

}  // namespace sj::window
