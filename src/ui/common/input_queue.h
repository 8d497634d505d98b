// Input waiting to be given to the machine, in the order it came, handed over by the rules of a
// scripted run: keys at once (type-ahead), each pointer state only once the keys before it were read
// and the state before it was seen by a status read. So a click shorter than a poll is never lost, and
// what the machine was given, recorded, replays headless to the same screens.
#pragma once
#include <deque>
#include <string>

#include "platform/machine.h"
#include "ui/common/recorder.h"

namespace sj::ui {

// The pointer as the machine is given it: a position on the 640 x 200 screen and the button bits held.
struct PointerState {
  int x = 0, y = 0, buttons = 0;  // buttons: bit 0 left, bit 1 right
  friend bool operator==(const PointerState&, const PointerState&) = default;
};

class InputQueue {
public:
  void push_key(std::string key_text);
  // Successive states with the same buttons are merged: only the last position of a motion counts.
  void push_pointer(const PointerState& state);

  // Called at every poll. Gives the machine what may go now, records it; returns whether anything went.
  bool deliver(Machine& machine, PollKind kind, Recorder* recorder);
  // The same again within the same poll, for input that came while the poll waited.
  bool deliver_more(Machine& machine, PollKind kind, Recorder* recorder);
  bool empty() const { return items_.empty(); }
  // Whether input waits behind a pointer state the program has not yet seen: a status read or a few
  // more polls let it through, so a host must not block on it.
  bool held_for_polls() const { return pointer_unseen_ && !items_.empty(); }
  void clear() { items_.clear(); }

private:
  struct Item {
    bool is_key = true;
    std::string text;
    PointerState pointer;
  };
  bool pointer_pending(Machine& machine, PollKind kind);

  std::deque<Item> items_;
  long poll_ = 0;
  bool pointer_unseen_ = false;
  long fed_at_ = 0;
  long seen_at_ = 0;
};

}  // namespace sj::ui
