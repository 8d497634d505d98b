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

// What the program reads after a poll.
enum class MouseReader {
  status,   // a mouse status read follows at once
  key,      // a key read; the screen may read the mouse next
  nothing,  // the line editor, or no driver: the mouse is never read one state at a time
};

class MouseQueue {
public:
  void add(const MouseState& state);
  // The state to hand to the driver at a poll, if any. Before a status read: the oldest waiting
  // state, one per read. Where no status read comes (the line editor, no driver, or a screen that has
  // read only keys for a few polls) the states collapse into the newest, so an old press is not
  // taken for a new one.
  std::optional<MouseState> take(MouseReader reader);
  bool empty() const { return states_.empty(); }
  std::size_t size() const { return states_.size(); }

private:
  static constexpr std::size_t limit = 64;  // a program that never reads the mouse keeps no long list
  static constexpr int key_reads_before_collapse = 4;  // the menu reads a key and the mouse in turn
  std::deque<MouseState> states_;
  int key_reads_ = 0;  // key reads in a row while states wait
};

}  // namespace sj::window
