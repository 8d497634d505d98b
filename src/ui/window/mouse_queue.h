// Real mouse states waiting for the program. A press and release between two status reads would be
// lost if only the latest state were kept, so each change of the buttons waits until a status read
// has seen the state before it; motions with the same buttons merge into one.
#pragma once
#include <cstddef>
#include <deque>
#include <optional>

namespace sj::window {

struct MouseState {
  int x = 0, y = 0;  // screen pixels
  int buttons = 0;   // bit 0 left, bit 1 right, bit 2 middle
  bool operator==(const MouseState&) const = default;
};

class MouseQueue {
public:
  void add(const MouseState& state);
  // The state to hand to the driver at a poll. `status_read` says that a status read follows at once:
  // then the oldest waiting state, one per read. Otherwise (the line editor, no driver) nothing can
  // see the states one by one, so they collapse into the newest.
  std::optional<MouseState> take(bool status_read);
  bool empty() const { return states_.empty(); }
  std::size_t size() const { return states_.size(); }

private:
  static constexpr std::size_t limit = 64;  // a program that never reads the mouse keeps no long list
  std::deque<MouseState> states_;
};

}  // namespace sj::window
