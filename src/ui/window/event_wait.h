// The window's sleep once the program waits: until the display sends something or a signal comes,
// with no time-out. On X11 the front end sleeps on the display connection itself in ppoll, with the
// signals that end a run (SIGINT, SIGTERM: SDL turns them into a quit event) blocked everywhere else,
// so one that lands just before the sleep still ends it. Elsewhere SDL's own wait.
#pragma once
#include <SDL.h>
#include <signal.h>

namespace sj::window {

class EventWait {
public:
  // Before SDL starts: the ending signals are blocked (threads SDL starts keep them blocked too).
  void before_video();
  // Once the window is open: what to sleep on.
  void attach(SDL_Window* window);
  // When the window closes: the signal mask as it was.
  void detach();
  // Sleeps until there may be an event to pump, or timeout_ms have passed (below 0: no limit).
  // Returns at once when one is already queued.
  void wait(int timeout_ms = -1);

private:
  bool masked_ = false;
  sigset_t open_mask_{};  // the mask as found, used during the sleep
  void* display_ = nullptr;  // X11 Display, when the window is on X11
};

}  // namespace sj::window
