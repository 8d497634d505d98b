// When the headless runner hands each script step to the program, when the run ends, and what it leaves.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/headless_run.h"

namespace sj {
namespace {

using test::run_script;

const char* const title_prompt = "TYPE ANY KEY TO CONTINUE";
const char* const menu_title = "STRIDEJOURNAL Version 3.3";
const char* const add_prompt = "ENTER LAST TWO DIGITS OF YEAR OF NEW DATA (YR)";

TEST(HeadlessTiming, StepsReachTheProgramInOrder) {
  test::TempDir dir;
  const struct {
    const char* id;
    const char* script;
    bool mouse;
    int row;
    const char* text;
  } cases[] = {
      {"nothing: the title waits", "", true, 24, title_prompt},
      {"keys typed ahead stay queued", "type xa\nwait\n", true, 8, add_prompt},
      {"typed ahead without a mouse", "type xa\n", false, 8, add_prompt},
      {"a mouse step without a driver is seen at once", "mouse 5 150 1\nkey x\nkey a\n", false, 8, add_prompt},
      // The press ends the title, the menu's key poll sees one wait, its mouse poll another; the third lets
      // the still-held button choose the first item.
      {"a held press ends the title and chooses", "mouse 5 150 1\nwait\nwait\nwait\n", true, 8, add_prompt},
      {"the run ends at the menu's first mouse poll", "mouse 5 150 1\nwait\nwait\n", true, 8, menu_title},
      {"a press above the items chooses the marked first item", "key x\nwait\nmouse 5 30 1\nwait\n", true,
       8, add_prompt},
      {"a mouse step the line editor waits through", "key x\nkey y\nmouse 300 100 1\nline 88\nwait\n", true, 1,
       "FILE FOR YEAR REQUESTED DOES NOT EXIST"},
  };
  for (const auto& c : cases) {
    dir.write("89.DAT", "");
    const auto r = run_script(c.script, c.mouse);
    EXPECT_EQ(r.result.status, 0) << c.id;
    EXPECT_NE(r.row(c.row).find(c.text), std::string::npos) << c.id << ": row " << c.row << " is '" << r.row(c.row)
                                                            << "'";
  }
}

TEST(HeadlessTiming, TheRunEndsAtThePollAfterTheLastStep) {
  test::TempDir dir;
  // The menu reads the key, then the mouse: that poll ends the run before the choice is acted on.
  auto r = run_script("key x\nkey a\n");
  EXPECT_NE(r.row(8).find(menu_title), std::string::npos) << r.row(8);
  // One more step lets the program act on it.
  r = run_script("key x\nkey a\nwait\n");
  EXPECT_NE(r.row(8).find(add_prompt), std::string::npos) << r.row(8);
}

// A choice screen reads the key, then the mouse, in one round. A click right behind a key is applied at
// that mouse read, in the round that read the key, and the screen checks its options in order: on the
// "add another" screen a click on row 15 (A) is taken over the key R. A wait between them lets the
// program act on the key first; the click then lands on the menu's first item.
TEST(HeadlessTiming, AClickRightBehindAKeyComesInTheSameRound) {
  const std::string to_add_another =
      "key x\nkey a\nline 88\nline t\nline 5\nline 12\nline 6.2\nline 45\nline 30\nkey c\n";
  const struct {
    const char* id;
    const char* steps;
    const char* row8;
  } cases[] = {
      {"key-then-click", "key R\nclick 100 80\n", "ENTER `T' FOR TRAINING RUN, `R' FOR RACE"},
      {"key-wait-click", "key R\nwait\nclick 100 80\nwait\n", add_prompt},
  };
  for (const auto& c : cases) {
    test::TempDir dir;
    const auto r = run_script(to_add_another + c.steps);
    EXPECT_EQ(r.result.status, 0) << c.id;
    EXPECT_EQ(r.row(8), c.row8) << c.id;
  }
}

TEST(HeadlessTiming, StepsAfterTheEndAreNotUsed) {
  test::TempDir dir;
  const auto r = run_script("key x\nkey e\nwait\nsnap later.txt\n");
  EXPECT_EQ(r.result.status, 0);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "later.txt")) << "the program ended before the snap";
}

TEST(HeadlessTiming, ExitStatuses) {
  test::TempDir dir;
  dir.write("88.DAT", "T, 5  12 88 6.2  45  30 \r\n\r\n");
  const struct {
    const char* id;
    const char* script;
    bool graphics;
    int status;
  } cases[] = {
      {"script ran out", "key x\n", true, 0},
      {"shutdown", "key x\nkey E\nwait\n", true, 0},
      {"adapter message and shutdown", "key x\nwait\n", false, 0},
      {"general error after its key", "key x\nkey y\nline 88\nkey x\nwait\n", true, 1},
      {"general error still waiting", "key x\nkey y\nline 88\nwait\n", true, 0},
      {"Ctrl-C while typing", "key x\nkey y\ntype 8\nkey ctrl-c\nwait\n", true, 130},
      {"malformed step", "key x\nkey nosuchkey\n", true, 2},
  };
  for (const auto& c : cases) EXPECT_EQ(run_script(c.script, true, c.graphics).result.status, c.status) << c.id;
}

}  // namespace
}  // namespace sj
