// Mouse states between status reads: no press is lost, motions merge.
#ifdef SJ_HAVE_WINDOW
#include "ui/window/mouse_queue.h"

#include <gtest/gtest.h>

namespace sj::window {
namespace {

TEST(WindowMouseQueue, AClickBetweenTwoStatusReadsIsSeenPressedThenReleased) {
  MouseQueue q;
  // The buttons go 0, 1, 0, so no two neighbours are alike and all three states stay queued,
  // although the position never changes.
  q.add({100, 120, 0});
  q.add({100, 120, 1});
  q.add({100, 120, 0});
  EXPECT_EQ(q.take(MouseReader::status), (MouseState{100, 120, 0}));
  EXPECT_EQ(q.take(MouseReader::status), (MouseState{100, 120, 1}));
  EXPECT_EQ(q.take(MouseReader::status), (MouseState{100, 120, 0}));
  EXPECT_EQ(q.take(MouseReader::status), std::nullopt);
}

TEST(WindowMouseQueue, MotionsWithTheSameButtonsMergeIntoTheNewest) {
  MouseQueue q;
  q.add({1, 1, 0});
  q.add({2, 2, 0});
  q.add({3, 3, 1});
  q.add({4, 4, 1});
  // Four adds leave two runs of equal buttons: (1,1) gives way to (2,2), and (3,3) to (4,4).
  EXPECT_EQ(q.size(), 2u);
  EXPECT_EQ(q.take(MouseReader::status), (MouseState{2, 2, 0}));
  EXPECT_EQ(q.take(MouseReader::status), (MouseState{4, 4, 1}));
}

TEST(WindowMouseQueue, KeyReadsBetweenStatusReadsKeepThePress) {
  MouseQueue q;
  q.add({300, 125, 1});
  q.add({300, 125, 0});
  EXPECT_EQ(q.take(MouseReader::key), std::nullopt);
  EXPECT_EQ(q.take(MouseReader::status), (MouseState{300, 125, 1}));
  // Even with only the release left, a key read here must come back empty, or the status read
  // below would miss it.
  EXPECT_EQ(q.take(MouseReader::key), std::nullopt);
  EXPECT_EQ(q.take(MouseReader::status), (MouseState{300, 125, 0}));
}

TEST(WindowMouseQueue, AScreenThatReadsOnlyKeysLetsAnOldPressGo) {
  MouseQueue q;
  q.add({10, 10, 1});
  q.add({20, 20, 0});
  std::optional<MouseState> handed;
  // The test fixes no exact count of key reads, only that one of the first ten hands a state over.
  for (int i = 0; i < 10 && !handed; ++i) handed = q.take(MouseReader::key);
  EXPECT_EQ(handed, (MouseState{20, 20, 0}));
  // Handing over the release also discards the older press.
  EXPECT_EQ(q.take(MouseReader::status), std::nullopt);
}

TEST(WindowMouseQueue, WithoutAStatusReadTheNewestStandsForAll) {
  MouseQueue q;
  q.add({1, 1, 1});
  q.add({5, 6, 0});
  EXPECT_EQ(q.take(MouseReader::nothing), (MouseState{5, 6, 0}));
  EXPECT_TRUE(q.empty());
}

TEST(WindowMouseQueue, AProgramThatNeverReadsTheMouseKeepsNoLongList) {
  MouseQueue q;
  // i % 2 flips the buttons on each add, so merging cannot shorten the list; only a cap can.
  for (int i = 0; i < 1000; ++i) q.add({i % 640, 0, i % 2});
  EXPECT_LE(q.size(), 64u);
  // The last add has i = 999: 999 % 640 = 359 and 999 % 2 = 1, so the cap must not cost the newest
  // state.
  EXPECT_EQ(q.take(MouseReader::nothing), (MouseState{999 % 640, 0, 1}));
}

}  // namespace
}  // namespace sj::window
#endif
