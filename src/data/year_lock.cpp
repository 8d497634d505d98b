#include "data/year_lock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "log/year_file.h"
#include "platform/errors.h"

namespace sj {

YearFileLockSeam::YearFileLockSeam(const std::string& name, Missing missing) {
  const int create = missing == Missing::create ? O_CREAT : 0;
  for (;;) {
    const int fd = ::open(name.c_str(), O_RDWR | create | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0) raise_error(file_error_code(errno, name));
    fd_ = fd;
    // A constructor that throws runs no destructor: the file is closed here.
    auto fail = [&](int error) {
      ::close(fd);
      fd_ = -1;
      raise_error(file_error_code(error, name));
    };
    while (::flock(fd, LOCK_EX) != 0) {
      if (errno == EINTR) continue;
      if (errno == ENOLCK || errno == EOPNOTSUPP || errno == EINVAL || errno == ENOSYS) break;
      fail(errno);
    }
    struct stat held {}, named {};
    if (::fstat(fd, &held) != 0) fail(errno);
    if (::stat(name.c_str(), &named) == 0) {
      if (named.st_dev == held.st_dev && named.st_ino == held.st_ino) return;
    } else if (errno != ENOENT) {
      fail(errno);
    }
    ::close(fd);
    fd_ = -1;
  }
}

YearFileLockSeam::~YearFileLockSeam() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace sj
