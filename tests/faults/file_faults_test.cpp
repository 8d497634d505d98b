// Year files the system refuses, met by the real program after a run has already been confirmed: the
// general error screen with the code and where it arose, the end of the program, the confirmed run
// still in its file byte for byte and the refused file untouched.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>

#include "log/year_file.h"
#include "platform/errors.h"
#include "support/error_code.h"
#include "support/headless_run.h"
#include "faults/program_child.h"
#include "faults/small_disk.h"

namespace sj {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// One run added to 87.DAT and confirmed, then back at the menu.
const std::string confirmed_run_script =
    "key x\nkey a\nline 87\nline t\nline 5\nline 12\nline 6.2\nline 45\nline 30\nkey c\nkey r\n";
const std::string confirmed_run_bytes = "T, 5  12 87 6.2  45  30 \r\n";
const std::string old_run = "R, 4  2 88 3.1  18  5 \r\n";

std::string adding(const std::string& year) { return "key a\nline " + year + "\n"; }
std::string loading(const std::string& year) { return "key y\nline " + year + "\n"; }

// A session that ends on the fault: the error screen is left with a key.
test::ChildEnd session_ending_in(const fs::path& dir, const std::string& fault_steps,
                                 const test::ChildOptions& options = {}) {
  return test::run_program_child(dir, confirmed_run_script + fault_steps + "key x\n", options);
}

void expect_error_screen(const test::ChildEnd& end, const char* row5, const char* id) {
  EXPECT_EQ(end.status, 1) << id << ": the general case ends the program; " << end.errors;
  EXPECT_EQ(end.rows.at(5), row5) << id;
  EXPECT_EQ(end.rows.at(6), "ERROR IN OPERATION, READ MANUAL") << id;
}

TEST(FileFaults, DirectoryAndMissingDirectory) {
  const struct {
    const char* id;
    std::function<void()> setup;
    std::string steps;
    const char* row5;
    const char* untouched;  // a path that must be as the setup left it
  } cases[] = {
      {"directory-adding", [] { fs::create_directory("88.DAT"); }, adding("88"), " 75            740", "88.DAT"},
      {"directory-loading", [] { fs::create_directory("88.DAT"); }, loading("88"), " 75            4230", "88.DAT"},
      {"missing-directory-adding", [] {}, adding("5/88"), " 76            740", "5"},
      {"missing-directory-loading", [] {}, loading("nodir/88"), " 76            4230", "nodir"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    c.setup();
    const bool was_directory = fs::is_directory(c.untouched);
    const auto end = session_ending_in(dir.path(), c.steps);
    expect_error_screen(end, c.row5, c.id);
    EXPECT_EQ(dir.read("87.DAT"), confirmed_run_bytes) << c.id << ": the confirmed run stays";
    EXPECT_EQ(fs::exists(c.untouched), was_directory) << c.id << ": nothing is created for the refused name";
    if (was_directory) {
      EXPECT_TRUE(fs::is_empty(c.untouched)) << c.id;
    }
  }
}

TEST(FileFaults, ReadOnlyYearFile) {
  // Permission bits do not stop root, so as root the program runs as the unprivileged user, from a copy
  // of it beside the test's directory: the build itself may lie where only its owner can enter.
  TempDir dir;
  fs::permissions(dir.path(), fs::perms::all);
  dir.write("88.DAT", old_run);
  fs::permissions("88.DAT", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  test::ChildOptions options;
  if (::geteuid() == 0) {
    options.as_nobody = true;
    options.binary = test::unprivileged_copy(dir.path());
    if (options.binary.empty())
      GTEST_SKIP() << "running as root, and an unprivileged user cannot enter " << dir.path().parent_path()
                   << " to run the program there (TMPDIR names a directory others may enter)";
  }
  const auto end = session_ending_in(dir.path(), adding("88"), options);
  if (options.as_nobody) fs::remove(options.binary);
  if (options.as_nobody && end.status == 121)
    GTEST_SKIP() << "running as root and unable to become an unprivileged user";
  expect_error_screen(end, " 70            740", "read-only-file");
  EXPECT_EQ(dir.read("87.DAT"), confirmed_run_bytes) << "the confirmed run stays";
  EXPECT_EQ(dir.read("88.DAT"), old_run) << "the read-only file is as it was";
}

TEST(FileFaults, ReadOnlyDisk) {
  // A file system mounted read-only refuses every user, root too: the same code without any seam.
  TempDir dir;
  test::SmallDisk disk(dir.path() / "88", 64 * 1024);
  if (!disk.mounted()) GTEST_SKIP() << "no read-only disk can be mounted here (" << disk.why_not() << ")";
  { std::ofstream(disk.path() / "88.DAT", std::ios::binary) << old_run; }
  ASSERT_TRUE(disk.make_read_only());
  const struct {
    const char* id;
    std::string year;  // the year text: a file on the read-only disk
    const char* file;
  } cases[] = {
      {"existing-file", "88/88", "88/88.DAT"},
      {"new-file", "88/89", "88/89.DAT"},
  };
  for (const auto& c : cases) {
    fs::remove("87.DAT");
    const auto end = session_ending_in(dir.path(), adding(c.year));
    expect_error_screen(end, " 70            740", c.id);
    EXPECT_EQ(dir.read("87.DAT"), confirmed_run_bytes) << c.id;
  }
  EXPECT_EQ(dir.read("88/88.DAT"), old_run);
  EXPECT_FALSE(fs::exists("88/89.DAT"));
}

// The same failures where the file layer meets them: the write of a record refused part-way by the
// system; the code is the one the error screen shows and the records written before stay whole.
TEST(FileFaults, RefusedWritesKeepTheConfirmedRecords) {
  const struct {
    const char* id;
    int error;
    int code;
  } cases[] = {
      {"permission", EACCES, err::permission_denied}, {"not-permitted", EPERM, err::permission_denied},
      {"read-only-disk", EROFS, err::permission_denied}, {"disk-full", ENOSPC, err::disk_full},
      {"quota", EDQUOT, err::disk_full},                {"file-too-large", EFBIG, err::disk_full},
      {"device", EIO, err::device_io},
  };
  for (const auto& c : cases) {
    TempDir dir;
    dir.write("88.DAT", old_run);
    // The system takes the first record whole, then seven bytes of the second, then refuses.
    std::size_t taken = 0;
    const std::size_t first = format_record("T", 5, 12, "88", 6.2f, 45, 30).size();
    const int error = c.error;
    auto file = YearFile::open_for_appending("88.DAT", [&](int fd, const void* data, std::size_t size) -> ssize_t {
      const std::size_t room = taken < first ? first - taken : taken < first + 7 ? first + 7 - taken : 0;
      if (room == 0) {
        errno = error;
        return -1;
      }
      const ssize_t n = ::write(fd, data, size < room ? size : room);
      if (n > 0) taken += static_cast<std::size_t>(n);
      return n;
    });
    write_record(file.get(), "T", 5, 12, "88", 6.2f, 45, 30);
    const int code = test::code_of([&] { write_record(file.get(), "R", 6, 1, "88", 3.1f, 20, 5); });
    file.reset();
    EXPECT_EQ(code, c.code) << c.id;
    EXPECT_EQ(dir.read("88.DAT"), old_run + "T, 5  12 88 6.2  45  30 \r\n") << c.id << ": no half record";
  }
}

}  // namespace
}  // namespace sj
