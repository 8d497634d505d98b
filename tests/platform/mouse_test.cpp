// mouse_call over the driver: reset and presence, status reads, the set position, the pointer counter.
#include <gtest/gtest.h>

#include "platform/machine.h"
#include "platform/mouse.h"

namespace sj {
namespace {

struct QuietHost : Host {
  void poll(Machine&, PollKind) override {}
};

struct Rig {
  QuietHost host;
  Machine machine;
  explicit Rig(bool driver) : machine(host, MachineOptions{true, driver}) {}
  MouseCells call(int fn, MouseCells cells = {}) {
    cells.mouse_fn = static_cast<std::int16_t>(fn);
    mouse_call(machine, cells);
    return cells;
  }
};

TEST(MouseCall, ResetFindsTheDriver) {
  Rig r(true);
  const MouseCells c = r.call(0);
  EXPECT_EQ(c.mouse_fn, -1);
  EXPECT_EQ(c.mouse_buttons, 2) << "the number of buttons";
  EXPECT_FALSE(r.machine.mouse.pointer_visible()) << "the reset leaves the pointer hidden";
}

TEST(MouseCall, ResetWithoutDriver) {
  Rig r(false);
  MouseCells before;
  before.mouse_x = 7;
  before.mouse_y = 9;
  const MouseCells reset = r.call(0, before);
  EXPECT_EQ(reset.mouse_fn, 0);
  EXPECT_EQ(reset.mouse_buttons, -1);
  EXPECT_EQ(reset.mouse_x, 7) << "the other cells keep their values";
  EXPECT_EQ(reset.mouse_y, 9);
}

TEST(MouseCall, PresenceIsTestedOnlyUntilFound) {
  Rig r(true);
  r.call(0);
  r.machine.mouse.set_installed(false);
  EXPECT_EQ(r.call(0).mouse_fn, -1) << "once found, a reset is not tested again";
}

TEST(MouseCall, StatusAndSetPosition) {
  Rig r(true);
  r.call(0);
  r.machine.mouse.feed(300, 113, 3);
  MouseCells c = r.call(3);
  EXPECT_EQ(c.mouse_buttons, 3) << "the bits while held, both buttons";
  EXPECT_EQ(c.mouse_x, 300);
  EXPECT_EQ(c.mouse_y, 113);

  MouseCells place;
  place.mouse_x = 62;
  place.mouse_y = 80;
  r.call(4, place);
  for (int read = 0; read < 2; ++read) {
    c = r.call(3);
    EXPECT_EQ(c.mouse_x, 62) << "read " << read;
    EXPECT_EQ(c.mouse_y, 80) << "read " << read;
    EXPECT_EQ(c.mouse_buttons, 3) << "function 4 leaves the buttons";
  }
  r.machine.mouse.feed(10, 20, 0);
  c = r.call(3);
  EXPECT_EQ(c.mouse_x, 10) << "the next real motion moves it again";
  EXPECT_EQ(c.mouse_y, 20);
}

TEST(MouseCall, PointerCounter) {
  Rig r(true);
  r.call(0);
  const struct {
    const char* id;
    int fn;
    int counter;
  } steps[] = {
      {"show after reset", 1, 0}, {"show stops at 0", 1, 0}, {"hide", 2, -1},
      {"hide again", 2, -2},      {"one show is not enough", 1, -1}, {"second show", 1, 0},
  };
  for (const auto& s : steps) {
    r.call(s.fn);
    EXPECT_EQ(r.machine.mouse.visibility(), s.counter) << s.id;
    EXPECT_EQ(r.machine.mouse.pointer_visible(), s.counter == 0) << s.id;
  }
  r.call(0);
  EXPECT_EQ(r.machine.mouse.visibility(), -1) << "a new reset hides it";
}

}  // namespace
}  // namespace sj
