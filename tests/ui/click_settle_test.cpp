// A quick click's release that comes a moment after its press: the status reads after the press wait
// for it a short while, and no longer; nothing else waits.
#include <gtest/gtest.h>

#include <chrono>

#include "ui/common/idle_watch.h"
#include "ui/common/input_queue.h"

namespace sj::ui {
namespace {

struct NoHost : Host {
  void poll(Machine&, PollKind) override {}
};

using namespace std::chrono_literals;

TEST(ClickSettle, StatusReadsJustAfterAPressWaitForTheRelease) {
  NoHost host;
  Machine machine{host, MachineOptions{}};
  InputQueue queue;
  ClickSettle click;
  const auto t0 = ClickSettle::Clock::now();
  EXPECT_EQ(click.wait_ms(machine, PollKind::mouse, queue, t0), 0) << "no button down";
  machine.mouse.feed(10, 10, 1);
  EXPECT_EQ(click.wait_ms(machine, PollKind::mouse, queue, t0), 0) << "the program has not seen the press yet";
  EXPECT_EQ(click.wait_ms(machine, PollKind::key, queue, t0 + 5ms), 0) << "a key read does not wait";
  EXPECT_EQ(click.wait_ms(machine, PollKind::mouse, queue, t0 + 5ms), 30) << "the next status read";
  EXPECT_EQ(click.wait_ms(machine, PollKind::mouse, queue, t0 + 10ms), 25) << "and the reads after it";
  queue.push_pointer({10, 10, 0});
  EXPECT_EQ(click.wait_ms(machine, PollKind::mouse, queue, t0 + 11ms), 0) << "the release has come";
  queue.clear();
  EXPECT_EQ(click.wait_ms(machine, PollKind::mouse, queue, t0 + 35ms), 0) << "held: seen held";
  machine.mouse.feed(10, 10, 0);
  EXPECT_EQ(click.wait_ms(machine, PollKind::mouse, queue, t0 + 36ms), 0);
}

// The chosen screen may take long to draw on a loaded machine: its first status read still waits the
// whole time for the release, and a second press gets its own wait.
TEST(ClickSettle, TheWaitCountsFromTheFirstReadThatSeesTheButtonDown) {
  NoHost host;
  Machine machine{host, MachineOptions{}};
  InputQueue queue;
  ClickSettle click;
  const auto t0 = ClickSettle::Clock::now();
  machine.mouse.feed(10, 10, 1);
  EXPECT_EQ(click.wait_ms(machine, PollKind::mouse, queue, t0), 0);
  EXPECT_EQ(click.wait_ms(machine, PollKind::mouse, queue, t0 + 200ms), 30) << "drawn 200 ms after the press";
  EXPECT_EQ(click.wait_ms(machine, PollKind::mouse, queue, t0 + 230ms), 0) << "held: seen held";
  machine.mouse.feed(10, 10, 0);
  EXPECT_EQ(click.wait_ms(machine, PollKind::mouse, queue, t0 + 231ms), 0);
  machine.mouse.feed(10, 10, 1);
  EXPECT_EQ(click.wait_ms(machine, PollKind::mouse, queue, t0 + 500ms), 0) << "the next press";
  EXPECT_EQ(click.wait_ms(machine, PollKind::mouse, queue, t0 + 501ms), 30);
}

TEST(IdleWatch, BlocksAtTheSecondEmptyPollInARow) {
  IdleWatch idle;
  EXPECT_FALSE(idle.may_block(true));
  EXPECT_FALSE(idle.may_block(false));
  EXPECT_TRUE(idle.may_block(false));
  EXPECT_TRUE(idle.may_block(false));
  idle.reset();
  EXPECT_FALSE(idle.may_block(false));
  EXPECT_TRUE(idle.may_block(false));
}

}  // namespace
}  // namespace sj::ui
