// A real small (or read-only) disk for fault tests: a tmpfs of a few pages mounted on a directory, in a
// mount namespace of this test process alone, so no mount is seen outside it or outlives it. Needs the
// right to mount (root, or a user namespace); without it the test says so and is skipped.
#pragma once
#include <sched.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

namespace sj::test {

// Moves this process into a mount namespace of its own, once; false (with the reason) when not allowed.
inline bool private_mounts(std::string* why) {
  static int state = 0;  // 0 not tried, 1 done, -1 refused
  static std::string reason;
  if (state == 0) {
    if (::unshare(CLONE_NEWNS) != 0) {
      reason = std::string("no mount namespace: ") + std::strerror(errno);
      state = -1;
    } else if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
      reason = std::string("mounts cannot be made private: ") + std::strerror(errno);
      state = -1;
    } else {
      state = 1;
    }
  }
  if (why) *why = reason;
  return state == 1;
}

class SmallDisk {
public:
  // A tmpfs of `bytes` (whole pages) on the directory `at`, created when missing.
  SmallDisk(const std::filesystem::path& at, std::size_t bytes) : at_(at) {
    std::filesystem::create_directories(at_);
    if (!private_mounts(&why_)) return;
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0777";
    if (::mount("sjfault", at_.c_str(), "tmpfs", 0, options.c_str()) != 0) {
      why_ = std::string("tmpfs cannot be mounted: ") + std::strerror(errno);
      return;
    }
    mounted_ = true;
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool mounted() const { return mounted_; }
  const std::string& why_not() const { return why_; }
  const std::filesystem::path& path() const { return at_; }

  // From now on nobody, root included, can change a byte on it.
  bool make_read_only() {
    return ::mount("sjfault", at_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
  }

private:
  std::filesystem::path at_;
  bool mounted_ = false;
  std::string why_;
};

}  // namespace sj::test
