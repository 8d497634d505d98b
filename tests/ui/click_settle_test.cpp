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
  EXPECT_EQ(click.wait_ms(machine, PollKind::mouse, queue, t0 + 5ms), 25) << "the next status read";
  EXPECT_EQ(click.wait_ms(machine, PollKind::key, queue, t0 + 5ms), 0) << "a key read does not wait";
  queue.push_pointer({10, 10, 0});
  EXPECT_EQ(click.wait_ms(machine, PollKind::mouse, queue, t0 + 6ms), 0) << "the release has come";
  queue.clear();
  EXPECT_EQ(click.wait_ms(machine, PollKind::mouse, queue, t0 + 30ms), 0) << "held: seen held";
  machine.mouse.feed(10, 10, 0);
  EXPECT_EQ(click.wait_ms(machine, PollKind::mouse, queue, t0 + 31ms), 0);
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
