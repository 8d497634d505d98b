// stridejournal: options, the chosen front end, the run.
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/image.h"
#include "shell/shell.h"
#include "ui/frontend.h"
#include "ui/headless/headless.h"

namespace {

constexpr std::string_view usage_text =
    "Usage: stridejournal [OPTION]...\n"
    "A runner's training log: one year file per year (88.DAT) in the current directory.\n"
    "\n"
    "  --ui auto|window|terminal|headless  front end (auto: the window when a display is\n"
    "                                      available, else the terminal)\n"
    "  --no-mouse           run as on a PC without a mouse driver (keys only)\n"
    "  --no-graphics        run as on a display without the 640 x 200 mode\n"
    "  --script FILE        headless: take the input from FILE (- for standard input)\n"
    "  --screen-out FILE    when the run ends, write the screen as text\n"
    "  --image-out FILE     when the run ends, write the screen as an image (.png or .pbm)\n"
    "  --record FILE        interactive: write the run's input as a script\n"
    "  --pixels auto|sixel|kitty|cells  terminal: graphics screens as exact images (auto: what the\n"
    "                                   terminal offers, cells inside tmux or screen)\n"
    "  --help               show this help and exit\n"
    "  --version            show the version and exit\n"
    "\n"
    "Exit status: 0 normal end, 1 ended by an error, 130 Ctrl-C while typing, 2 bad options or script.\n";

struct Options {
  std::string ui = "auto";
  bool mouse = true;
  bool graphics = true;
  std::string script;
  std::string screen_out;
  std::string image_out;
  std::string record;
  std::string pixels = "auto";
};

int bad_usage(const std::string& message) {
  std::cerr << "stridejournal: " << message << "\nTry 'stridejournal --help'.\n";
  return 2;
}

// Runs the program over a front end. Returns nullopt when the front end could not start (its reason in
// `why`), so that --ui auto can try the next one.
std::optional<int> run_interactive(sj::FrontEnd& front_end, const Options& o, std::string& why) {
  sj::Machine machine(front_end, sj::MachineOptions{o.graphics, o.mouse});
  if (!front_end.start(machine, &why)) return std::nullopt;
  std::string last_words;
  int status = 0;
  try {
    status = sj::run_program(machine, &last_words);
  } catch (...) {
    front_end.finish(machine);
    throw;
  }
  front_end.finish(machine);
  if (!sj::write_end_outputs(machine.screen, o.screen_out, o.image_out) && status == 0) status = 2;
  if (!last_words.empty()) std::cerr << last_words << "\n";
  return status;
}

int run_front_end(std::unique_ptr<sj::FrontEnd> front_end, const Options& o) {
  std::string why;
  if (auto status = run_interactive(*front_end, o, why)) return *status;
  std::cerr << "stridejournal: " << why << "\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    std::string value;
    bool has_value = false;
    if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
      has_value = true;
    }
    auto take = [&](std::string& into) {
      if (has_value) { into = value; return true; }
      if (i + 1 >= argc) return false;
      into = argv[++i];
      return true;
    };
    auto no_value = [&] { return !has_value; };
    if (arg == "--help" && no_value()) {
      std::cout << usage_text;
      return 0;
    } else if (arg == "--version" && no_value()) {
      std::cout << "stridejournal " << SJ_VERSION << "\n";
      return 0;
    } else if (arg == "--no-mouse" && no_value()) {
      o.mouse = false;
    } else if (arg == "--no-graphics" && no_value()) {
      o.graphics = false;
    } else if (arg == "--ui" || arg == "--script" || arg == "--screen-out" || arg == "--image-out" ||
               arg == "--record" || arg == "--pixels") {
      std::string v;
      if (!take(v) || v.empty()) return bad_usage("option " + arg + " needs a value");
      if (arg == "--ui") {
        if (v != "auto" && v != "window" && v != "terminal" && v != "headless")
          return bad_usage("--ui takes auto, window, terminal or headless, not '" + v + "'");
        o.ui = v;
      } else if (arg == "--script") {
        o.script = v;
      } else if (arg == "--screen-out") {
        o.screen_out = v;
      } else if (arg == "--image-out") {
        if (!sj::is_image_name(v)) return bad_usage("--image-out needs a .png or .pbm file");
        o.image_out = v;
      } else if (arg == "--pixels") {
        if (v != "auto" && v != "sixel" && v != "kitty" && v != "cells")
          return bad_usage("--pixels takes auto, sixel, kitty or cells, not '" + v + "'");
        o.pixels = v;
      } else {
        o.record = v;
      }
    } else {
      return bad_usage("unknown option '" + std::string(argv[i]) + "'");
    }
  }
  if (!o.script.empty()) {
    if (o.ui != "auto" && o.ui != "headless") return bad_usage("--script runs headless; it cannot go with --ui " + o.ui);
    o.ui = "headless";
  }

  if (o.ui == "headless") {
    std::string text;
    if (o.script == "-") {
      text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    } else if (!o.script.empty()) {
      std::ifstream in(o.script, std::ios::binary);
      if (!in) {
        std::cerr << "stridejournal: cannot read the script " << o.script << "\n";
        return 2;
      }
      text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    sj::HeadlessOptions h{o.mouse, o.graphics, o.screen_out, o.image_out};
    sj::HeadlessResult r = sj::run_headless_script(text, h);
    if (!r.last_words.empty()) std::cerr << r.last_words << "\n";
    return r.status;
  }

  sj::FrontEndOptions fe{o.record, o.pixels};
#ifdef SJ_HAVE_WINDOW
  if (o.ui == "window") return run_front_end(sj::make_window_front_end(fe), o);
  if (o.ui == "auto" && sj::window_display_available()) {
    std::string why;
    if (auto status = run_interactive(*sj::make_window_front_end(fe), o, why)) return *status;
    std::cerr << "stridejournal: no window (" << why << "); using the terminal\n";
  }
#else
  if (o.ui == "window") {
    std::cerr << "stridejournal: this build has no window front end (it was built without SDL2); try --ui terminal\n";
    return 2;
  }
#endif
  return run_front_end(sj::make_terminal_front_end(fe), o);
}
