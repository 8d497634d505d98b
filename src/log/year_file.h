// A year file open for reading or appending, over the operating system's files. Every failure of the
// system maps to the program's error codes (missing 53, missing directory 76, permission 70, ...).
#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>
#include <vector>

#include "log/year_record.h"

namespace sj {

// The program's code for a failed system call on the file `name` (errno value `error`). A missing file
// is 53, or 76 when the directory it should lie in is missing.
int file_error_code(int error, const std::string& name);

class YearFile : public ByteSource {
public:
  // The system's write(2); a test replaces it to play a full disk or a failing device.
  using Writer = std::function<ssize_t(int fd, const void* data, std::size_t size)>;

  // Missing: error 53 (76 when its directory is missing); a directory: 75.
  static std::unique_ptr<YearFile> open_for_reading(const std::string& name);
  // Missing: created empty. Otherwise writing starts at the first byte 26 within the last 128 bytes, or
  // at the end; the first record written drops that byte and what follows it (no load reads them).
  // When the last line before that point has no line end, the first record is preceded by CR LF.
  static std::unique_ptr<YearFile> open_for_appending(const std::string& name, Writer writer = {});

  ~YearFile() override;
  YearFile(const YearFile&) = delete;
  YearFile& operator=(const YearFile&) = delete;

  const std::string& name() const { return name_; }
  bool appending() const { return appending_; }

  // Reading: the end is reached when no byte is left or the next byte is 26.
  bool at_end() { return peek() == -1; }
  StoredFields read_record() { return parse_record(*this); }
  int peek() override;
  void advance() override { ++pos_; }

  // Appending: the bytes go to the system whole before this returns (no buffer of the program's own).
  void append(std::string_view bytes);

private:
  YearFile(int fd, std::string name, bool appending);
  // The steps both opens share: error codes for a failed open, 75 for a directory, then blocking I/O.
  static std::unique_ptr<YearFile> open_file(const std::string& name, int flags, bool appending,
                                             struct stat& st);
  bool fill();

  int fd_ = -1;
  std::string name_;
  bool appending_ = false;
  // Reading: a window of the file.
  std::vector<unsigned char> buffer_;
  std::size_t pos_ = 0;
  bool ended_ = false;
  // Appending.
  Writer writer_;
  off_t offset_ = 0;
  off_t size_at_open_ = 0;
  bool end_line_first_ = false;  // the file's last line lacks its CR LF
};

// The path of the file `name` in the data directory `data_dir` (empty: the current directory, and the
// name as it stands).
std::string data_file_path(const std::string& data_dir, const std::string& name);

// Appends one record to the open year file; no file (or one open for reading): error 52.
void write_record(YearFile* file, std::string_view run_type, float month, float day,
                  std::string_view year_text, float miles, float minutes, float seconds);

}  // namespace sj
