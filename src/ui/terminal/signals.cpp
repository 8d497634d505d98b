/*
 * Turns signals into flags that ordinary code reads later, and lets a crash put the terminal back
 * first. install() saves the earlier actions in previous, which uninstall() and the crash handler
 * put back. The crash handler uses only data that set_crash_restore() prepared beforehand, with
 * crash_fd as the switch that arms it.
 */
#include "ui/terminal/signals.h"

#include <array>
#include <csignal>
#include <cstring>

#include <unistd.h>

namespace sj::term::signals {

namespace {

volatile std::sig_atomic_t ending = 0;
volatile std::sig_atomic_t resized = 0;
volatile std::sig_atomic_t stop_request = 0;
volatile std::sig_atomic_t continued = 0;

// The crash restore: filled outside any handler, read inside one.
constexpr std::size_t crash_capacity = 512;
char crash_bytes[crash_capacity];
volatile std::size_t crash_length = 0;
volatile int crash_fd = -1;
termios crash_settings{};
volatile std::sig_atomic_t crash_has_settings = 0;

constexpr std::array<int, 3> ending_signals{SIGTERM, SIGHUP, SIGINT};
constexpr std::array<int, 3> flag_signals{SIGWINCH, SIGTSTP, SIGCONT};
constexpr std::array<int, 6> crash_signals{SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGQUIT};

struct sigaction previous[NSIG];
bool installed = false;
sigset_t flags_mask;

void on_ending(int sig) {
  // The first signal wins, so the exit status built from it does not change if another follows.
  if (ending == 0) ending = sig;
}

void on_flag(int sig) {
  if (sig == SIGWINCH) resized = 1;
  else if (sig == SIGTSTP) stop_request = 1;
  else if (sig == SIGCONT) continued = 1;
}

void on_crash(int sig) {
  int fd = crash_fd;
  if (fd >= 0) {
    std::size_t done = 0;
    while (done < crash_length) {
      ssize_t n = ::write(fd, crash_bytes + done, crash_length - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    if (crash_has_settings) ::tcsetattr(fd, TCSANOW, &crash_settings);
  }
  // The signal then takes the course it would have taken without us (a core, a sanitizer's report).
  sigaction(sig, &previous[sig], nullptr);
  // The old action is back by now and SA_NODEFER left the signal unblocked, so this raise takes
  // effect at once, inside the handler.
  raise(sig);
}

void set(int sig, void (*handler)(int), int flags) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = flags;
  sigaction(sig, &sa, &previous[sig]);
}

}  // namespace

void install() {
  // A second pass would save our own handlers in previous, and on_crash would then raise the
  // signal into itself.
  if (installed) return;
  installed = true;
  ending = 0;
  resized = 0;
  stop_request = 0;
  continued = 0;
  // The mask is filled before the first handler goes in. Crash signals stay out of it, because a
  // fault raised while its signal is blocked kills the process without running the handler.
  sigemptyset(&flags_mask);
  for (int s : ending_signals) sigaddset(&flags_mask, s);
  for (int s : flag_signals) sigaddset(&flags_mask, s);
  for (int s : ending_signals) set(s, on_ending, 0);
  // These let an interrupted read or write resume, while the ending signals, set without
  // SA_RESTART, make it fail with EINTR. A ppoll is interrupted by either kind.
  for (int s : flag_signals) set(s, on_flag, SA_RESTART);
  for (int s : crash_signals) set(s, on_crash, SA_NODEFER);
}

void uninstall() {
  if (!installed) return;
  installed = false;
  for (int s : ending_signals) sigaction(s, &previous[s], nullptr);
  for (int s : flag_signals) sigaction(s, &previous[s], nullptr);
  for (int s : crash_signals) sigaction(s, &previous[s], nullptr);
}

int ending_signal() { return ending; }

bool pending() { return ending != 0 || resized != 0 || stop_request != 0 || continued != 0; }

const sigset_t& flag_set() { return flags_mask; }

bool take_resized() {
  bool r = resized != 0;
  resized = 0;
  return r;
}

bool take_stop_request() {
  bool r = stop_request != 0;
  stop_request = 0;
  return r;
}

bool take_continued() {
  bool r = continued != 0;
  continued = 0;
  return r;
}

void stop_process() {
  struct sigaction ours {};
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(SIGTSTP, &dfl, &ours);
  sigset_t set, old;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  // A caller may have SIGTSTP blocked; the stop would then stay pending and kill() would return
  // with the process still running.
  sigprocmask(SIG_UNBLOCK, &set, &old);
  kill(0, SIGTSTP);  // the whole job stops, as it would at the suspend key
  sigprocmask(SIG_SETMASK, &old, nullptr);
  sigaction(SIGTSTP, &ours, nullptr);
  // Drops a request noted before the stop, which has now been served; otherwise the process would
  // stop a second time.
  stop_request = 0;
}

void set_crash_restore(int fd, const termios* settings, const char* bytes, std::size_t length) {
  crash_fd = -1;  // disarmed while the bytes change
  if (fd < 0) return;
  if (length > crash_capacity) length = crash_capacity;
  std::memcpy(crash_bytes, bytes, length);
  crash_length = length;
  if (settings) crash_settings = *settings;
  crash_has_settings = settings != nullptr;
  // Armed last, so a crash during the changes above finds -1 and skips the restore instead of
  // writing half-copied bytes.
  crash_fd = fd;
}

}  // namespace sj::term::signals
