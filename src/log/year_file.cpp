#include "log/year_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/errors.h"

namespace sj {

namespace {

constexpr std::size_t read_chunk = 64 * 1024;
constexpr off_t mark_window = 128;  // where an editor's end-of-file mark is looked for

// The directory part of a name ("" for the current directory).
std::string directory_of(const std::string& name) {
  const auto slash = name.find_last_of('/');
  if (slash == std::string::npos) return {};
  return slash == 0 ? "/" : name.substr(0, slash);
}

bool directory_exists(const std::string& dir) {
  if (dir.empty()) return true;
  struct stat st {};
  return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

[[noreturn]] void fail(int error, const std::string& name) { raise_error(file_error_code(error, name)); }

void check_name(const std::string& name) {
  if (name.find('\0') != std::string::npos) raise_error(err::bad_file_name);
}

ssize_t system_write(int fd, const void* data, std::size_t size) { return ::write(fd, data, size); }

}  // namespace

int file_error_code(int error, const std::string& name) {
  switch (error) {
    case ENOENT: return directory_exists(directory_of(name)) ? err::file_not_found : err::path_not_found;
    case ENOTDIR: return err::path_not_found;
    case EACCES:
    case EPERM:
    case EROFS: return err::permission_denied;
    case EISDIR:
    case ELOOP:
    case EBUSY:
    case ETXTBSY:
    case EEXIST: return err::path_file_access;
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
    case EFBIG: return err::disk_full;
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ: return err::bad_file_name;
    case EMFILE:
    case ENFILE: return err::too_many_files;
    default: return err::device_io;
  }
}

YearFile::YearFile(int fd, std::string name, bool appending)
    : fd_(fd), name_(std::move(name)), appending_(appending) {}

YearFile::~YearFile() {
  if (fd_ >= 0) ::close(fd_);
}

std::unique_ptr<YearFile> YearFile::open_file(const std::string& name, int flags, bool appending,
                                               struct stat& st) {
  check_name(name);
  // Not blocking on open: a name that is a pipe must not hang the program before it is looked at.
  const int fd = ::open(name.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0666);
  if (fd < 0) fail(errno, name);
  std::unique_ptr<YearFile> file(new YearFile(fd, name, appending));
  if (::fstat(fd, &st) != 0) fail(errno, name);
  if (S_ISDIR(st.st_mode)) raise_error(err::path_file_access);
  const int status_flags = ::fcntl(fd, F_GETFL);
  if (status_flags >= 0) ::fcntl(fd, F_SETFL, status_flags & ~O_NONBLOCK);
  return file;
}

std::unique_ptr<YearFile> YearFile::open_for_reading(const std::string& name) {
  struct stat st {};
  return open_file(name, O_RDONLY, false, st);
}

std::unique_ptr<YearFile> YearFile::open_for_appending(const std::string& name, Writer writer) {
  struct stat st {};
  std::unique_ptr<YearFile> file = open_file(name, O_RDWR | O_CREAT, true, st);
  const int fd = file->fd_;
  file->writer_ = writer ? std::move(writer) : Writer(system_write);
  if (!S_ISREG(st.st_mode)) return file;  // a device: written in order, nothing to look for

  const off_t size = st.st_size;
  file->size_at_open_ = size;
  file->offset_ = size;
  const off_t start = size > mark_window ? size - mark_window : 0;
  unsigned char tail[mark_window];
  const auto want = static_cast<std::size_t>(size - start);
  std::size_t got = 0;
  while (got < want) {
    const ssize_t n = ::pread(fd, tail + got, want - got, start + static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail(errno, name);
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  for (std::size_t i = 0; i < got; ++i) {
    if (tail[i] == eof_mark) {
      file->offset_ = start + static_cast<off_t>(i);
      break;
    }
  }
  // A last record without its line end still loads; a record written straight behind it would fuse
  // with it and make the whole file fail to load, so that line is ended first.
  if (file->offset_ > 0) {
    unsigned char last = 0;
    for (;;) {
      const ssize_t n = ::pread(fd, &last, 1, file->offset_ - 1);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) fail(errno, name);
      file->end_line_first_ = n == 1 && last != '\n' && last != '\r';
      break;
    }
  }
  return file;
}

bool YearFile::fill() {
  if (ended_) return false;
  buffer_.resize(read_chunk);
  for (;;) {
    const ssize_t n = ::read(fd_, buffer_.data(), buffer_.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail(errno, name_);
    buffer_.resize(static_cast<std::size_t>(n));
    pos_ = 0;
    if (n == 0) ended_ = true;
    return n > 0;
  }
}

int YearFile::peek() {
  if (appending_) return -1;
  if (pos_ >= buffer_.size() && !fill()) return -1;
  const unsigned char c = buffer_[pos_];
  return c == eof_mark ? -1 : c;
}

void YearFile::append(std::string_view bytes) {
  if (!appending_) raise_error(err::bad_file_number);
  // An end-of-file mark left by an editor, and anything behind it, goes before the first new byte, so
  // nothing stale can follow the record.
  if (offset_ < size_at_open_) {
    if (::ftruncate(fd_, offset_) != 0) fail(errno, name_);
    size_at_open_ = offset_;
  }
  if (::lseek(fd_, offset_, SEEK_SET) < 0 && errno != ESPIPE) fail(errno, name_);
  std::string ended_first;
  if (end_line_first_) {
    ended_first = "\r\n";
    ended_first += bytes;
    bytes = ended_first;
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = writer_(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // Half a record would make every later load fail: the file goes back to where the record began.
      const int code = n < 0 ? file_error_code(errno, name_) : err::disk_full;
      // When even that fails, the failure that stopped the write is still the one reported.
      const bool rolled_back = done == 0 || ::ftruncate(fd_, offset_) == 0;
      (void)rolled_back;
      raise_error(code);
    }
    done += static_cast<std::size_t>(n);
  }
  offset_ += static_cast<off_t>(done);
  end_line_first_ = false;
}

void write_record(YearFile* file, std::string_view run_type, float month, float day,
                  std::string_view year_text, float miles, float minutes, float seconds) {
  if (file == nullptr) raise_error(err::bad_file_number);
  file->append(format_record(run_type, month, day, year_text, miles, minutes, seconds));
}

std::string data_file_path(const std::string& data_dir, const std::string& name) {
  if (data_dir.empty()) return name;
  return data_dir.back() == '/' ? data_dir + name : data_dir + '/' + name;
}

}  // namespace sj
