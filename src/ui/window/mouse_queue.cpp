/*
 * Queues mouse states so that button changes reach status reads one by one, dropping the oldest
 * when full.
 */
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

std::optional<MouseState> MouseQueue::take(MouseReader reader) {
  if (states_.empty()) {
    key_reads_ = 0;
    return std::nullopt;
  }
  if (reader == MouseReader::status) {
    key_reads_ = 0;
    MouseState s = states_.front();
    states_.pop_front();
    return s;
  }
  // Three key reads in a row get nothing; the fourth falls through to the newest state and empties
  // the queue.
  if (reader == MouseReader::key && ++key_reads_ < key_reads_before_collapse) return std::nullopt;
  key_reads_ = 0;
  MouseState s = states_.back();
  states_.clear();
  return s;
}

}  // namespace sj::window
