// Scripts run through the whole program: a malformed one runs nothing, snap writes at once, and an end
// output that cannot be written is no success.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/headless_run.h"

namespace sj {
namespace {

TEST(Script, MalformedScriptRunsNothing) {
  test::TempDir dir;
  auto r = test::run_script("key x\nsnap early.txt\nbogus\n");
  EXPECT_EQ(r.result.status, 2);
  EXPECT_EQ(r.result.last_words.rfind("script line 3:", 0), 0u);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "early.txt"));
}

TEST(Script, SnapWritesTheScreenAtOnce) {
  test::TempDir dir;
  auto r = test::run_script("snap title.txt\nkey x\nsnap menu.txt\n");
  EXPECT_EQ(r.result.status, 0);
  EXPECT_NE(dir.read("title.txt").find("TYPE ANY KEY TO CONTINUE"), std::string::npos);
  EXPECT_NE(dir.read("menu.txt").find("STRIDEJOURNAL Version 3.3"), std::string::npos);
}

TEST(Script, AnOutputThatCannotBeWrittenIsNoSuccess) {
  test::TempDir dir;
  RunOptions o;
  o.screen_out = (dir.path() / "missing" / "screen.txt").string();
  EXPECT_EQ(test::run_headless_script("key x\n", o).status, 2);
  o.screen_out.clear();
  o.image_out = (dir.path() / "missing" / "screen.png").string();
  EXPECT_EQ(test::run_headless_script("key x\n", o).status, 2);
  // An error end keeps its own status.
  o.image_out = (dir.path() / "missing" / "screen.pbm").string();
  EXPECT_EQ(test::run_headless_script("key x\nkey Y\nwait\nline nodir/88\nkey x\n", o).status, 1);
}

}  // namespace
}  // namespace sj
