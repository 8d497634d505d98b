// The start's queries in a terminal that answers late (a loaded machine, a slow link): the run waits for
// the device attributes, which every terminal sends, and takes its images from them.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/temp_dir.h"

namespace sj::test {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The program in a pseudo-terminal of 110 x 33 cells of 6 x 13 pixels; the test is the terminal.
class PtyRun {
public:
  PtyRun() {
    winsize ws{};
    ws.ws_col = 110;
    ws.ws_row = 33;
    ws.ws_xpixel = 660;
    ws.ws_ypixel = 429;
    pid_ = forkpty(&master_, nullptr, nullptr, &ws);
    if (pid_ == 0) {
      setenv("TERM", "xterm", 1);
      unsetenv("TMUX");
      unsetenv("STY");
      execl(SJ_BINARY, SJ_BINARY, "--ui", "terminal", static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~PtyRun() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }
  bool started() const { return pid_ > 0 && master_ >= 0; }

  // Reads the program's output until it holds `text` after position `from`; whether it came in time.
  bool wait_for(const std::string& text, std::size_t from = 0, std::chrono::seconds within = 60s) {
    for (const auto end = Clock::now() + within; Clock::now() < end;) {
      if (output_.find(text, from) != std::string::npos) return true;
      pollfd p{master_, POLLIN, 0};
      if (::poll(&p, 1, 50) > 0) {
        char buf[65536];
        const ssize_t n = read(master_, buf, sizeof buf);
        if (n <= 0) return output_.find(text, from) != std::string::npos;
        output_.append(buf, static_cast<std::size_t>(n));
      }
    }
    return false;
  }
  void send(const std::string& bytes) { ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); }
  const std::string& output() const { return output_; }

private:
  pid_t pid_ = -1;
  int master_ = -1;
  std::string output_;
};

TEST(TerminalAnswers, SixelAttributesHalfASecondLateStillGiveImages) {
  TempDir dir;
  PtyRun run;
  ASSERT_TRUE(run.started());
  ASSERT_TRUE(run.wait_for("\x1b[c")) << "no device attributes query";
  std::this_thread::sleep_for(500ms);
  run.send("\x1b[?62;4c");  // a VT340 with sixel graphics, and no other answer
  ASSERT_TRUE(run.wait_for("CONTINUE")) << "no title screen";
  const std::size_t menu_from = run.output().size();
  run.send("x");
  EXPECT_TRUE(run.wait_for("\x1bP0;1;0q", menu_from, 30s)) << "the menu did not come as a sixel image";
}

}  // namespace
}  // namespace sj::test
