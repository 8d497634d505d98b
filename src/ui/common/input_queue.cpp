#include "ui/common/input_queue.h"

namespace sj::ui {

namespace {
// A pointer state not taken by a status read within this many polls is taken as seen: the program is
// in a wait that reads only keys, and the keys behind it must not wait for ever.
constexpr long unseen_limit = 20;
}  // namespace

void InputQueue::push_key(std::string key_text) {
  Item item;
  item.text = std::move(key_text);
  items_.push_back(std::move(item));
}

void InputQueue::push_pointer(const PointerState& state) {
  if (!items_.empty() && !items_.back().is_key && items_.back().pointer.buttons == state.buttons) {
    items_.back().pointer = state;
    return;
  }
  Item item;
  item.is_key = false;
  item.pointer = state;
  items_.push_back(std::move(item));
}

bool InputQueue::pointer_pending(Machine& m, PollKind kind) {
  if (!pointer_unseen_) return false;
  if (!m.mouse_found) {
    pointer_unseen_ = false;  // no driver: nothing will read it
    return false;
  }
  if (seen_at_ == 0 && poll_sees_pointer(kind)) seen_at_ = poll_;
  if ((seen_at_ != 0 && seen_at_ < poll_) || poll_ - fed_at_ > unseen_limit) pointer_unseen_ = false;
  return pointer_unseen_;
}

bool InputQueue::deliver(Machine& m, PollKind kind, Recorder* recorder) {
  ++poll_;
  return deliver_more(m, kind, recorder);
}

bool InputQueue::deliver_more(Machine& m, PollKind kind, Recorder* recorder) {
  bool delivered = false;
  while (!items_.empty()) {
    if (pointer_pending(m, kind)) break;
    Item& item = items_.front();
    if (item.is_key) {
      m.keyboard.push(item.text);
      if (recorder) recorder->key(item.text);
    } else {
      if (!m.keyboard.empty()) break;
      const PointerState& p = item.pointer;
      if (p.x != m.mouse.x() || p.y != m.mouse.y() || p.buttons != m.mouse.buttons()) {
        m.mouse.feed(p.x, p.y, p.buttons);
        if (recorder) recorder->mouse(p.x, p.y, p.buttons);
        pointer_unseen_ = true;
        fed_at_ = poll_;
        seen_at_ = poll_sees_pointer(kind) ? poll_ : 0;
      }
    }
    items_.pop_front();
    delivered = true;
  }
  return delivered;
}

}  // namespace sj::ui
