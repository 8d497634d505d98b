// A host for unit tests: keys and mouse states queued by the test are handed over one poll at a time;
// when nothing is left the run ends (ProgramEnd 0), so a test never hangs.
#pragma once
#include <deque>
#include <string>
#include <variant>

#include "platform/errors.h"
#include "platform/machine.h"

namespace sj::test {

struct MouseState { int x = 0, y = 0, buttons = 0; };

class TestHost : public Host {
public:
  // Queues keys: each character one key (use key::enter etc. for others via key()).
  TestHost& type(const std::string& text) { for (char c : text) items_.push_back(std::string(1, c)); return *this; }
  TestHost& line(const std::string& text) { type(text); items_.push_back(std::string("\r")); return *this; }
  TestHost& key(const std::string& key_text) { items_.push_back(key_text); return *this; }
  TestHost& mouse(int x, int y, int buttons = 0) { items_.push_back(MouseState{x, y, buttons}); return *this; }

  void poll(Machine& m, PollKind kind) override {
    ++polls;
    if (!m.keyboard.empty()) return;  // keys typed ahead are read first
    if (items_.empty()) {
      if (++idle_polls > 2) throw ProgramEnd{0, "test input ran out"};
      return;
    }
    idle_polls = 0;
    auto item = items_.front();
    items_.pop_front();
    if (auto* k = std::get_if<std::string>(&item)) m.keyboard.push(*k);
    else {
      auto s = std::get<MouseState>(item);
      m.mouse.feed(s.x, s.y, s.buttons);
    }
    (void)kind;
  }

  bool done() const { return items_.empty(); }
  int polls = 0;

private:
  std::deque<std::variant<std::string, MouseState>> items_;
  int idle_polls = 0;
};

}  // namespace sj::test
