// When a front end may block: the program is waiting once a poll finds nothing to do after a poll that
// also found nothing, with no change of the screen between them. Until then every poll returns at once,
// so type-ahead, pastes and a program that polls while it works keep their speed.
#pragma once

#include "platform/machine.h"
#include "ui/common/input_queue.h"

namespace sj::ui {

class IdleWatch {
public:
  // At the end of a poll's own work: whether it took in or handed over input, or showed a change.
  // Returns whether the host may now block until the next input (or its own deadline).
  bool may_block(bool found_something);
  // Input came or the screen changed outside a poll's count (a wait's wake-up): start counting again.
  void reset() { empty_polls_ = 0; }

private:
  int empty_polls_ = 0;
};

// Whether a poll has something to do besides new input: keys the program is about to read, or input
// in the queue that only further polls let through (a pointer state not yet seen by a status read).
// Keys waiting while the program reads only the mouse do not count: they wait for it, not it for them.
inline bool work_waiting(const Machine& machine, PollKind kind, const InputQueue& queue) {
  return (kind != PollKind::mouse && !machine.keyboard.empty()) || queue.held_for_polls();
}

}  // namespace sj::ui
