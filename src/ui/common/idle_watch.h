// When a front end may block: the program is waiting once a poll finds nothing to do after a poll that
// also found nothing, with no change of the screen between them. Until then every poll returns at once,
// so type-ahead, pastes and a program that polls while it works keep their speed.
#pragma once
#include <chrono>
#include <optional>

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
  return !queue.may_idle(machine, kind) || queue.held_for_polls();
}

// A press and its release come within a few milliseconds of each other in a quick click, but not always
// in the same read. The screen a press chose starts at once; its status reads, while the button still
// shows down, wait up to `settle` for the release, so that they see the click whole, as a scripted click
// gives it. The time counts from the first of those reads, not from the press: drawing the chosen screen
// (long on a loaded machine) does not use it up. A button held longer is seen held, as it is.
class ClickSettle {
public:
  using Clock = std::chrono::steady_clock;
  static constexpr auto settle = std::chrono::milliseconds(30);
  // At the end of a poll: how long it should still wait for input, in milliseconds (0: not at all).
  int wait_ms(const Machine& machine, PollKind kind, const InputQueue& queue, Clock::time_point now);

private:
  int buttons_ = 0;
  std::optional<Clock::time_point> settle_from_;  // the first status read that saw the press held
};

}  // namespace sj::ui
