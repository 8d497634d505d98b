#include "ui/window/event_wait.h"

#include <SDL_syswm.h>
#include <poll.h>
#include <pthread.h>

#if defined(SJ_WINDOW_X11) && defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#define SJ_WAIT_ON_X11 1
#endif

namespace sj::window {

namespace {
sigset_t ending_signals() {
  sigset_t s;
  sigemptyset(&s);
  sigaddset(&s, SIGINT);
  sigaddset(&s, SIGTERM);
  return s;
}
}  // namespace

void EventWait::before_video() {
  if (masked_) return;
  const sigset_t s = ending_signals();
  masked_ = pthread_sigmask(SIG_BLOCK, &s, &open_mask_) == 0;
}

void EventWait::attach(SDL_Window* window) {
  display_ = nullptr;
#ifdef SJ_WAIT_ON_X11
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
    display_ = info.info.x11.display;
#else
  (void)window;
#endif
  // SDL's own wait cannot open the mask as it sleeps: there the signals stay as they were.
  if (!display_) detach();
}

void EventWait::detach() {
  if (masked_) pthread_sigmask(SIG_SETMASK, &open_mask_, nullptr);
  masked_ = false;
}

void EventWait::wait(int timeout_ms) {
#ifdef SJ_WAIT_ON_X11
  if (display_ && masked_) {
    auto* display = static_cast<Display*>(display_);
    // Sends what the frame asked for and takes in what the server has sent; only with nothing
    // queued is there anything to sleep on. A pending SIGINT runs its handler as ppoll opens the
    // mask, and the next pump turns it into the quit event.
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return;
    if (XEventsQueued(display, QueuedAfterFlush) > 0) return;
    pollfd p{ConnectionNumber(display), POLLIN, 0};
    timespec ts{timeout_ms / 1000, static_cast<long>(timeout_ms % 1000) * 1000000L};
    ::ppoll(&p, 1, timeout_ms < 0 ? nullptr : &ts, &open_mask_);
    return;
  }
#endif
  if (timeout_ms < 0) SDL_WaitEvent(nullptr);
  else SDL_WaitEventTimeout(nullptr, timeout_ms);
}

}  // namespace sj::window
