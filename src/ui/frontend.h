// A front end: the host of an interactive run. main() picks one, starts it, runs the program over it and
// finishes it, whatever way the run ended.
#pragma once
#include <memory>
#include <string>

#include "platform/machine.h"

namespace sj {

struct FrontEndOptions {
  std::string record_file;  // --record: the run's input written as a script
  bool integer_scale = false;  // --scale integer: the window keeps to whole-number scales of each axis
  int image_scale = 0;         // --image-scale: the terminal's F12 picture at 640N x 480N (0: the default)
};

class FrontEnd : public Host {
public:
  // Takes over the terminal or opens the window. Returns false with a message when it cannot.
  virtual bool start(Machine& machine, std::string* error) = 0;
  // Gives the terminal back or closes the window; called once on every way out after a successful start.
  virtual void finish(Machine& machine) = 0;
};

// The terminal front end (src/ui/terminal).
std::unique_ptr<FrontEnd> make_terminal_front_end(const FrontEndOptions& options);

#ifdef SJ_HAVE_WINDOW
// The SDL2 window front end (src/ui/window); only when built with SDL2.
std::unique_ptr<FrontEnd> make_window_front_end(const FrontEndOptions& options);
// Whether a display can be reached (for --ui auto).
bool window_display_available();
#endif

}  // namespace sj
