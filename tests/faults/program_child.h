// The built program as a child process on a script, for faults that need a process of its own: its
// exit, the signal that ended it, its peak memory, and the screen it left (written to its stdout).
#pragma once
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/headless_run.h"

namespace sj::test {

struct ChildEnd {
  int status = -1;       // exit status, -1 when ended by a signal
  int signal = 0;        // the signal that ended it
  long peak_rss_kb = 0;  // the child's peak resident memory
  std::vector<std::string> rows;  // the screen it left, rows 1 to 25
  std::string errors;             // what it wrote to stderr
};

inline std::string read_all(int fd) {
  std::string out;
  char buf[4096];
  for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    out.append(buf, static_cast<std::size_t>(n));
  }
  return out;
}

// A running program: headless, in `dir`, its script read from the file `script_path`.
class ProgramChild {
public:
  // `as_nobody`: the child gives up root first, so that permission bits apply to it.
  ProgramChild(const std::filesystem::path& dir, const std::filesystem::path& script_path, bool as_nobody = false) {
    int out[2], err[2];
    if (::pipe(out) != 0 || ::pipe(err) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(out[1], 1);
      ::dup2(err[1], 2);
      ::close(out[0]);
      ::close(err[0]);
      ::close(out[1]);
      ::close(err[1]);
      if (::chdir(dir.c_str()) != 0) ::_exit(120);
      // The screen goes out through /dev/stdout, which the unprivileged user must be able to open.
      if (as_nobody && (::fchmod(1, 0666) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(121);
      const std::string script = script_path.string();
      ::execl(SJ_BINARY, SJ_BINARY, "--script", script.c_str(), "--no-mouse", "--screen-out", "/dev/stdout",
              static_cast<char*>(nullptr));
      ::_exit(122);
    }
    ::close(out[1]);
    ::close(err[1]);
    out_ = out[0];
    err_ = err[0];
  }
  ~ProgramChild() {
    if (pid_ > 0 && !reaped_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) ::close(out_);
    if (err_ >= 0) ::close(err_);
  }
  ProgramChild(const ProgramChild&) = delete;
  ProgramChild& operator=(const ProgramChild&) = delete;

  bool started() const { return pid_ > 0; }
  bool running() {
    if (reaped_) return false;
    int st = 0;
    return ::waitpid(pid_, &st, WNOHANG) == 0 ? true : (reap_status(st), false);
  }
  void kill(int sig) { ::kill(pid_, sig); }

  // Waits for the end, collecting the screen and the peak memory.
  ChildEnd finish() {
    ChildEnd end;
    const std::string screen = read_all(out_);
    end.errors = read_all(err_);
    if (!reaped_) {
      int st = 0;
      struct rusage usage {};
      ::wait4(pid_, &st, 0, &usage);
      reap_status(st);
      peak_rss_kb_ = usage.ru_maxrss;
    }
    end.status = status_;
    end.signal = signal_;
    end.peak_rss_kb = peak_rss_kb_;
    end.rows = rows_of(screen);
    return end;
  }

private:
  void reap_status(int st) {
    reaped_ = true;
    if (WIFEXITED(st)) status_ = WEXITSTATUS(st);
    if (WIFSIGNALED(st)) signal_ = WTERMSIG(st);
  }

  pid_t pid_ = -1;
  int out_ = -1, err_ = -1;
  bool reaped_ = false;
  int status_ = -1, signal_ = 0;
  long peak_rss_kb_ = 0;
};

// Runs the program to its end on `script` in `dir`; the script file lies beside `dir`, not in it.
inline ChildEnd run_program_child(const std::filesystem::path& dir, const std::string& script,
                                  bool as_nobody = false) {
  const std::filesystem::path script_path = dir.parent_path() / (dir.filename().string() + ".script");
  { std::ofstream(script_path, std::ios::binary) << script; }
  std::filesystem::permissions(script_path, std::filesystem::perms::all);
  ProgramChild child(dir, script_path, as_nobody);
  ChildEnd end = child.finish();
  std::filesystem::remove(script_path);
  return end;
}

// The bytes of a file (empty when it cannot be read).
inline std::string file_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace sj::test
