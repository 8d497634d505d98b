// The lock a command takes before it replaces a year file: the same exclusive lock data entry holds
// while it appends, so no confirmed run is lost to a repair or an edit.
//
// Seam: stands in for YearFileLock of log/year_file.h (the lock data entry takes) until that is on this
// branch; same protocol (flock on the file of the name, taken again when the name moved on meanwhile).
#pragma once
#include <string>

namespace sj {

class YearFileLockSeam {
public:
  enum class Missing { create, fail };
  // Failure: ProgramError with the file's error code.
  explicit YearFileLockSeam(const std::string& name, Missing missing = Missing::create);
  ~YearFileLockSeam();
  YearFileLockSeam(const YearFileLockSeam&) = delete;
  YearFileLockSeam& operator=(const YearFileLockSeam&) = delete;

private:
  int fd_ = -1;
};

}  // namespace sj
