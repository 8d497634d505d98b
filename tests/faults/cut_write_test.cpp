// A record whose write the system cuts short at any byte (a limit on the file's size, RLIMIT_FSIZE, with
// SIGXFSZ ignored: the write crossing it takes the bytes up to it, the next one fails). The user is told
// (the error screen with 61), and the year file is as it was before the record, byte for byte, so it
// still loads.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "faults/program_child.h"
#include "log/year_file.h"
#include "platform/errors.h"
#include "support/headless_run.h"

namespace sj {
namespace {

using test::TempDir;

const std::string old_runs = "R, 4  2 88 3.1  18  5 \r\nT, 4  3 88 6  50  0 \r\n";
const std::string run_bytes = "T, 5  12 88 6.2  45  30 \r\n";
const std::string confirmed_run =
    "key x\nkey a\nline 88\nline t\nline 5\nline 12\nline 6.2\nline 45\nline 30\nkey c\nkey x\n";

// The records a load reads from the file, or -1 when the load fails.
int records_loaded(const std::string& name) {
  try {
    auto file = YearFile::open_for_reading(name);
    int n = 0;
    for (; !file->at_end(); ++n) file->read_record();
    return n;
  } catch (const ProgramError&) {
    return -1;
  }
}

TEST(CutWrite, ARecordCutAtAnyByteLeavesTheFileAsItWas) {
  const struct {
    const char* id;
    std::string before;  // the year file
    std::size_t first_cut;  // the record's first byte that can be cut (the limit never below the file)
  } files[] = {
      {"at-the-end", old_runs, 0},
      // The record goes over the mark and what follows it; those come back when it is refused.
      {"over-an-end-of-file-mark", old_runs + "\x1a" + "junk\r\n", 7},
  };
  for (const auto& f : files) {
    for (std::size_t cut = f.first_cut; cut < run_bytes.size(); ++cut) {
      const std::string id = std::string(f.id) + " cut after " + std::to_string(cut) + " bytes";
      TempDir dir;
      dir.write("88.DAT", f.before);
      test::ChildOptions options;
      options.file_size_limit = static_cast<long long>(old_runs.size() + cut);
      const auto end = test::run_program_child(dir.path(), confirmed_run, options);
      EXPECT_EQ(end.status, 1) << id << ": " << end.errors;
      EXPECT_EQ(end.rows.at(5), " 61            920") << id;
      EXPECT_EQ(end.rows.at(6), "ERROR IN OPERATION, READ MANUAL") << id;
      EXPECT_EQ(dir.read("88.DAT"), f.before) << id;
      EXPECT_EQ(records_loaded("88.DAT"), 2) << id;
    }
  }
}

}  // namespace
}  // namespace sj
