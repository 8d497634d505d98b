// The interactive hosts' rule for when to block, run against the whole program: a host that blocks
// while the program still holds input it has not acted on would leave a run that never ends. The
// host here follows the rule the terminal and the window follow, and when it may block it hands over
// the next burst of input, as a terminal would wake with it; with none left, blocking is for ever.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/machine.h"
#include "shell/shell.h"
#include "ui/common/idle_watch.h"
#include "ui/common/input_queue.h"

namespace sj {
namespace {

constexpr int blocked_for_ever = 99;

struct Input {
  bool is_key = true;
  std::string key;
  ui::PointerState pointer;
};
Input key(std::string k) { return {true, std::move(k), {}}; }
Input pointer(int x, int y, int buttons = 0) { return {false, "", {x, y, buttons}}; }

class BlockingHost : public Host {
public:
  explicit BlockingHost(std::vector<std::vector<Input>> bursts) : bursts_(bursts.begin(), bursts.end()) {}
  int blocks = 0;

  void poll(Machine& m, PollKind kind) override {
    bool found = queue_.deliver(m, kind, nullptr);
    found |= m.screen.changed();  // presented
    m.screen.clear_changes();
    found |= ui::work_waiting(m, kind, queue_);
    if (!idle_.may_block(found)) return;
    ++blocks;
    if (bursts_.empty()) throw ProgramEnd{blocked_for_ever, "blocked with nothing more to come"};
    for (const Input& in : bursts_.front()) {
      if (in.is_key) queue_.push_key(in.key);
      else queue_.push_pointer(in.pointer);
    }
    bursts_.pop_front();
    idle_.reset();
    queue_.deliver_more(m, kind, nullptr);
  }

private:
  std::deque<std::vector<Input>> bursts_;
  ui::InputQueue queue_;
  ui::IdleWatch idle_;
};

struct Case {
  const char* id;
  std::vector<std::vector<Input>> bursts;
};

TEST(IdleWait, TheProgramEndsOnEWhateverCameWithIt) {
  const Case cases[] = {
      {"e_alone", {{key("x")}, {key("E")}}},
      // The menu reads the key, then the mouse status, and only then acts: the status read after the
      // key finds nothing new, and blocking there would hold the E for ever.
      {"pointer_then_e_in_one_burst", {{key("x")}, {pointer(62, 120), key("E")}}},
      {"e_then_pointer_in_one_burst", {{key("x")}, {key("E"), pointer(62, 120)}}},
      {"pointer_moved_first", {{key("x")}, {pointer(62, 96)}, {pointer(62, 130), key("E")}}},
      {"click_on_the_e_row", {{key("x")}, {pointer(62, 137)}, {pointer(62, 137, 1)}, {pointer(62, 137, 0)}}},
  };
  for (const Case& c : cases) {
    BlockingHost host(c.bursts);
    Machine machine(host, MachineOptions{});
    std::string words;
    EXPECT_EQ(run_program(machine, &words), 0) << c.id << ": " << words;
    EXPECT_GE(host.blocks, 2) << c.id << ": the waits should block once idle";
  }
}

TEST(IdleWait, AnIdleMenuBlocksRatherThanSpinning) {
  BlockingHost host({{key("x")}});
  Machine machine(host, MachineOptions{});
  std::string words;
  EXPECT_EQ(run_program(machine, &words), blocked_for_ever) << words;
  EXPECT_EQ(host.blocks, 2);  // once on the title screen, once in the menu
}

}  // namespace
}  // namespace sj
