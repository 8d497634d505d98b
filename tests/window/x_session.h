// Driving the window under a private X server: Xvfb on a free display, the program started on it,
// xdotool for keys and the pointer, `import` for pictures of the window, and the headless picture of
// the same input to compare with.
#pragma once
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace sj::test {

using Clock = std::chrono::steady_clock;

inline bool have_tool(const std::string& name) {
  return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

// The first tool of the list that is missing, or the empty text.
inline std::string missing_tool(std::initializer_list<const char*> names) {
  for (const char* n : names) {
    if (!have_tool(n)) return n;
  }
  return {};
}

// Runs a shell command; its standard output, or nullopt when it failed.
inline std::optional<std::string> shell_output(const std::string& command) {
  FILE* p = popen(command.c_str(), "r");
  if (!p) return std::nullopt;
  std::string out;
  char buf[4096];
  while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  if (pclose(p) != 0) return std::nullopt;
  return out;
}

// A child process started with execvp; killed when the object goes, if it still runs.
class Child {
public:
  Child() = default;
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child() { stop(); }

  // Starts argv in `dir` with extra environment entries; stdout and stderr to the given files (or
  // /dev/null). keep_fd stays open in the child (Xvfb's -displayfd).
  bool start(const std::vector<std::string>& argv, const std::string& dir, const std::vector<std::string>& env,
             const std::string& out_file = "/dev/null", const std::string& err_file = "/dev/null", int keep_fd = -1) {
    pid_ = fork();
    if (pid_ < 0) return false;
    if (pid_ == 0) {
      if (!dir.empty() && chdir(dir.c_str()) != 0) _exit(126);
      for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
      int out = open(out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      int err = open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      int in = open("/dev/null", O_RDONLY);
      if (out < 0 || err < 0 || in < 0) _exit(126);
      dup2(in, 0);
      dup2(out, 1);
      dup2(err, 2);
      for (int fd = 3; fd < 1024; ++fd) {
        if (fd != keep_fd) close(fd);
      }
      std::vector<char*> args;
      for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      execvp(args[0], args.data());
      _exit(127);
    }
    return true;
  }

  // The exit status once the child has ended within the time, else nullopt. -1: ended by a signal.
  std::optional<int> wait_exit(std::chrono::milliseconds within) {
    const auto end = Clock::now() + within;
    while (pid_ > 0) {
      int status = 0;
      pid_t r = waitpid(pid_, &status, WNOHANG);
      if (r == pid_) {
        pid_ = -1;
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        break;
      }
      if (Clock::now() > end) return std::nullopt;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return status_;
  }

  bool running() { return pid_ > 0 && !wait_exit(std::chrono::milliseconds(0)); }
  void terminate() {
    if (pid_ > 0) kill(pid_, SIGTERM);
  }
  pid_t pid() const { return pid_; }

  void stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    if (!wait_exit(std::chrono::milliseconds(3000))) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
  }

private:
  pid_t pid_ = -1;
  std::optional<int> status_;
};

// Xvfb on a display number it picks itself (-displayfd), with a fixed screen size.
class Xvfb {
public:
  explicit Xvfb(const std::string& screen = "1600x1200x24") {
    int fds[2];
    if (pipe(fds) != 0) return;
    server_.start({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen, "-nolisten", "tcp",
                   "-noreset"},
                  "", {}, "/dev/null", "/dev/null", fds[1]);
    close(fds[1]);
    std::string number;
    const auto end = Clock::now() + std::chrono::seconds(15);
    pollfd p{fds[0], POLLIN, 0};
    while (Clock::now() < end && number.find('\n') == std::string::npos) {
      if (poll(&p, 1, 100) > 0) {
        char c[16];
        ssize_t n = read(fds[0], c, sizeof c);
        if (n <= 0) break;
        number.append(c, static_cast<std::size_t>(n));
      }
    }
    close(fds[0]);
    if (number.find('\n') != std::string::npos) display_ = ":" + number.substr(0, number.find('\n'));
  }

  bool up() const { return !display_.empty(); }
  const std::string& display() const { return display_; }
  // A command line with this display.
  std::string with_display(const std::string& command) const { return "DISPLAY=" + display_ + " " + command; }
  bool run(const std::string& command) const {
    return std::system((with_display(command) + " >/dev/null 2>&1").c_str()) == 0;
  }
  // The first mapped window whose name matches the pattern, or the empty text. A program may make and
  // destroy a window of the same name before the one it shows (a renderer that needs another visual),
  // so an unmapped one is never taken.
  std::string visible_window(const std::string& name_pattern) const {
    std::string id;
    if (auto out = shell_output(with_display("xdotool search --onlyvisible --name '" + name_pattern + "' 2>/dev/null")))
      std::istringstream(*out) >> id;
    return id;
  }
  // Waits until a mapped window of that name has the keyboard: its id, or the empty text when none has
  // it within the time or `alive` says the program is gone. Each try looks the window up again.
  template <typename Alive>
  std::string focus_window(const std::string& name_pattern, std::chrono::seconds within, Alive alive) const {
    for (const auto end = Clock::now() + within; Clock::now() < end && alive();) {
      const std::string id = visible_window(name_pattern);
      if (!id.empty() && run("xdotool windowfocus --sync " + id)) return id;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return {};
  }

private:
  Child server_;
  std::string display_;
};

// An RGB picture (P6) or the one-bit screen (P4) read back.
struct Picture {
  int w = 0, h = 0;
  std::vector<bool> on;  // row by row: a light pixel
  bool at(int x, int y) const { return on[static_cast<std::size_t>(y * w + x)]; }
};

// Reads binary PPM (P6, 8 or 16 bits) or PBM (P4, where 1 is black); a pixel is on when it is light.
inline std::optional<Picture> read_netpbm(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int w = 0, h = 0, maxval = 1;
  if (!(in >> magic >> w >> h) || w <= 0 || h <= 0) return std::nullopt;
  if (magic == "P6" && !(in >> maxval)) return std::nullopt;
  in.get();
  Picture p{w, h, std::vector<bool>(static_cast<std::size_t>(w * h))};
  if (magic == "P4") {
    const int row_bytes = (w + 7) / 8;
    std::vector<unsigned char> row(static_cast<std::size_t>(row_bytes));
    for (int y = 0; y < h; ++y) {
      if (!in.read(reinterpret_cast<char*>(row.data()), row_bytes)) return std::nullopt;
      for (int x = 0; x < w; ++x) p.on[static_cast<std::size_t>(y * w + x)] = !((row[static_cast<std::size_t>(x / 8)] >> (7 - x % 8)) & 1);
    }
    return p;
  }
  if (magic != "P6" || (maxval != 255 && maxval != 65535)) return std::nullopt;
  const std::size_t sample = maxval == 255 ? 1 : 2;  // 16-bit samples high byte first
  std::vector<unsigned char> rgb(static_cast<std::size_t>(w * h) * 3 * sample);
  if (!in.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()))) return std::nullopt;
  for (std::size_t i = 0; i < p.on.size(); ++i) {
    const unsigned char* px = &rgb[3 * sample * i];
    p.on[i] = px[0] + px[sample] + px[2 * sample] > 3 * 128;
  }
  return p;
}

}  // namespace sj::test
