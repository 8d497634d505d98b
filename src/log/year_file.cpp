#include "log/year_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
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

YearFileLock::YearFileLock(const std::string& name, Missing missing) : name_(name) {
  check_name(name);
  const int create = missing == Missing::create ? O_CREAT : 0;
  for (;;) {
    // Not blocking on open: a name that is a pipe must not hang the program before it is looked at.
    const int fd = ::open(name.c_str(), O_RDWR | create | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0) fail(errno, name);
    // A constructor that throws runs no destructor: the file is closed here.
    const auto give_up = [&](int error) {
      ::close(fd);
      fail(error, name);
    };
    const int status_flags = ::fcntl(fd, F_GETFL);
    if (status_flags >= 0) ::fcntl(fd, F_SETFL, status_flags & ~O_NONBLOCK);
    while (::flock(fd, LOCK_EX) != 0) {
      if (errno == EINTR) continue;
      if (errno == ENOLCK || errno == EOPNOTSUPP || errno == EINVAL || errno == ENOSYS) break;
      give_up(errno);
    }
    if (::fstat(fd, &status_) != 0) give_up(errno);
    // The lock is on the file that was opened; the name may have been given to another file (or taken
    // away) while this process waited for it.
    struct stat named {};
    if (::stat(name.c_str(), &named) == 0) {
      if (named.st_dev == status_.st_dev && named.st_ino == status_.st_ino) {
        fd_ = fd;
        return;
      }
    } else if (errno != ENOENT) {
      give_up(errno);
    }
    ::close(fd);
  }
}

YearFileLock::~YearFileLock() {
  if (fd_ >= 0) ::close(fd_);  // closing gives up the lock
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
  std::unique_ptr<YearFile> file = open_file(name, O_RDONLY, false, st);
  // A shared lock for the load: a record another process is appending is read whole or not at all.
  // Where the file system has no locks the load goes on without one.
  if (S_ISREG(st.st_mode)) {
    while (::flock(file->fd_, LOCK_SH) != 0 && errno == EINTR) {
    }
  }
  return file;
}

std::unique_ptr<YearFile> YearFile::open_for_appending(const std::string& name, Writer writer) {
  struct stat st {};
  std::unique_ptr<YearFile> file = open_file(name, O_RDWR | O_CREAT, true, st);
  file->writer_ = std::move(writer);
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
  append_record(name_, bytes, writer_);
}

namespace {

// Reads `size` bytes at `offset` (fewer when the file is shorter).
std::string read_at(int fd, off_t offset, std::size_t size, const std::string& name) {
  std::string bytes(size, '\0');
  std::size_t got = 0;
  while (got < size) {
    const ssize_t n = ::pread(fd, bytes.data() + got, size - got, offset + static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail(errno, name);
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  return bytes;
}

// A record that did not get onto the disk whole: the file goes back to its bytes before the record,
// the end-of-file mark and whatever followed it included. When even that fails, the failure that stopped
// the record is still the one reported.
void put_back(int fd, off_t offset, const std::string& old_tail, off_t old_size) {
  std::size_t done = 0;
  while (done < old_tail.size()) {
    const ssize_t n =
        ::pwrite(fd, old_tail.data() + done, old_tail.size() - done, offset + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  const bool restored = ::ftruncate(fd, old_size) == 0;
  (void)restored;
}

}  // namespace

bool write_all(int fd, std::string_view bytes, const YearFile::Writer& writer, std::size_t& done) {
  done = 0;
  while (done < bytes.size()) {
    const ssize_t n = writer ? writer(fd, bytes.data() + done, bytes.size() - done)
                             : ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = 0;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

void sync_directory_of(const std::string& name) {
  const std::string dir = directory_of(name);
  const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  const bool synced = ::fsync(fd) == 0;  // not every file system syncs a directory; the file is synced
  (void)synced;
  ::close(fd);
}

void append_record(const std::string& file_name, std::string_view record_bytes, YearFile::Writer writer) {
  const YearFileLock lock(file_name);
  const int fd = lock.fd();
  std::size_t done = 0;
  if (!S_ISREG(lock.status().st_mode)) {
    // A device or a pipe: written in order; there is no place to look for and nothing to take back.
    if (write_all(fd, record_bytes, writer, done)) return;
    raise_error(errno == 0 ? err::disk_full : file_error_code(errno, file_name));
  }

  // The place, as the file is now: an end-of-file mark left by an editor is written over, together with
  // what follows it (no load reads them).
  const off_t size = lock.status().st_size;
  const off_t tail_start = size > mark_window ? size - mark_window : 0;
  const std::string tail = read_at(fd, tail_start, static_cast<std::size_t>(size - tail_start), file_name);
  const auto mark = tail.find(static_cast<char>(eof_mark));
  const off_t offset = mark == std::string::npos ? tail_start + static_cast<off_t>(tail.size())
                                                 : tail_start + static_cast<off_t>(mark);
  const std::string old_tail = mark == std::string::npos ? std::string() : tail.substr(mark);
  // A last record without its line end still loads; a record written straight behind it would fuse
  // with it and make the whole file fail to load, so that line is ended first.
  char last = '\n';
  if (offset > tail_start) last = tail[static_cast<std::size_t>(offset - tail_start - 1)];
  else if (const std::string before = offset > 0 ? read_at(fd, offset - 1, 1, file_name) : ""; !before.empty())
    last = before.front();
  std::string ended_first;
  if (last != '\n' && last != '\r') {
    ended_first = "\r\n";
    ended_first += record_bytes;
    record_bytes = ended_first;
  }

  const auto refuse = [&](int error) {
    const int code = error == 0 ? err::disk_full : file_error_code(error, file_name);
    put_back(fd, offset, old_tail, size);
    raise_error(code);
  };
  if (::lseek(fd, offset, SEEK_SET) < 0) fail(errno, file_name);
  if (!write_all(fd, record_bytes, writer, done)) refuse(errno);
  const off_t end = offset + static_cast<off_t>(done);
  if (end < size && ::ftruncate(fd, end) != 0) refuse(errno);
  if (::fsync(fd) != 0 && errno != EINVAL) refuse(errno);  // EINVAL: a file system that cannot sync
  if (size == 0) sync_directory_of(file_name);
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
