// The program killed outright (SIGKILL) in the middle of data entry: the year file holds exactly the runs
// confirmed before, byte for byte, and nothing of a run typed or shown but not confirmed.
//
// The child is held in place by its own script: a snap to a named pipe cannot finish until someone
// opens the pipe. The first pipe is read by the test (the screen at that moment, which also says the
// child got there); the second is never opened, so the child waits there, mid-entry, until it is killed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "faults/program_child.h"
#include "support/headless_run.h"

namespace sj {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

TEST(Kill, InTheMiddleOfDataEntry) {
  const std::string first_two = "T, 5  12 88 6.2  45  30 \r\nR, 6  1 88 3.1  20  5 \r\n";
  const std::string third_run_keys = "line t\nline 7\nline 20\nline 10\nline 60\nline 0\n";
  const struct {
    const char* id;
    std::string steps;  // after two runs confirmed and "add another" chosen
    int row;            // the row that shows where the program was held
    const char* shown;
    std::string file;   // the year file at the kill
  } cases[] = {
      {"typing-the-day", "line t\nline 7\ntype 2\n", 10, "ENTER DAY (DA) 2", first_two},
      {"third-run-not-yet-confirmed", third_run_keys, 15,
       "           IF CORRECT,                                     TYPE `C'", first_two},
      {"third-run-confirmed", third_run_keys + "key c\n", 15,
       "                     TO ADD ANOTHER ENTRY,        TYPE `A'", first_two + "T, 7  20 88 10  60  0 \r\n"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    const fs::path here = dir.path() / "here.fifo", stop = dir.path() / "stop.fifo";
    ASSERT_EQ(::mkfifo(here.c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(stop.c_str(), 0600), 0);
    const std::string script =
        "key x\nkey a\nline 88\n"
        "line t\nline 5\nline 12\nline 6.2\nline 45\nline 30\nkey c\nkey a\n"
        "line r\nline 6\nline 1\nline 3.1\nline 20\nline 5\nkey c\nkey a\n" +
        c.steps + "snap " + here.string() + "\nsnap " + stop.string() + "\n" + "key c\nkey a\n" + third_run_keys +
        "key c\nkey r\n";
    const fs::path script_path = dir.path() / "entry.script";
    { std::ofstream(script_path, std::ios::binary) << script; }

    test::ProgramChild child(dir.path(), script_path);
    ASSERT_TRUE(child.started()) << c.id;
    const auto rows = test::rows_of(test::screen_from(here, child));
    ASSERT_TRUE(child.running()) << c.id << ": the program is held in the middle of the third run";
    EXPECT_EQ(rows.at(static_cast<std::size_t>(c.row)), c.shown) << c.id;
    EXPECT_EQ(dir.read("88.DAT"), c.file) << c.id << ": the confirmed runs are on disk before the kill";
    child.kill(SIGKILL);
    const auto end = child.finish();
    EXPECT_EQ(end.signal, SIGKILL) << c.id;
    EXPECT_EQ(dir.read("88.DAT"), c.file) << c.id << ": exactly the confirmed runs, byte for byte";
  }
}

}  // namespace
}  // namespace sj
