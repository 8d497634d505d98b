// stridejournal: the command line. Alone it runs the program over the chosen front end; with a command
// (export, check, repair, edit, ...) it works on the year files without a screen.
#include <CLI/CLI.hpp>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/commands.h"
#include "data/import_command.h"
#include "platform/image.h"
#include "shell/shell.h"
#include "ui/frontend.h"
#include "ui/headless/headless.h"

namespace {

constexpr const char* exit_status_text =
    "\nExit status: 0 normal end, 1 ended by an error, 130 Ctrl-C while typing,\n"
    "2 bad options or script. Each command's --help tells its own.\n";

// The options of the program itself (no command given).
struct Options {
  std::string ui = "auto";
  bool no_mouse = false;
  bool no_graphics = false;
  std::string script;
  std::string screen_out;
  std::string image_out;
  std::string record;
  std::string data_dir;  // checked and resolved once parsing is done
};

int bad_usage(const std::string& message) {
  std::cerr << "stridejournal: " << message << "\nTry 'stridejournal --help'.\n";
  return sj::bad_usage_status;
}

// Every option of the program, on the application itself. Returns the options that only the program
// takes (not the commands), so that giving one with a command can be refused.
std::vector<CLI::Option*> add_program_options(CLI::App& app, Options& o) {
  std::vector<CLI::Option*> own;
  own.push_back(app.add_option("--ui", o.ui,
                               "front end (auto: the window when a display is\n"
                               "available, else the terminal)")
                    ->type_name("auto|window|terminal|headless"));
  own.push_back(app.add_flag("--no-mouse", o.no_mouse, "run as on a PC without a mouse driver (keys\nonly)"));
  own.push_back(app.add_flag("--no-graphics", o.no_graphics, "run as on a display without the 640 x 200\nmode"));
  own.push_back(app.add_option("--script", o.script, "headless: take the input from FILE (- for\nstandard input)")
                    ->type_name("FILE"));
  own.push_back(app.add_option("--screen-out", o.screen_out, "when the run ends, write the screen as text")
                    ->type_name("FILE"));
  own.push_back(app.add_option("--image-out", o.image_out,
                               "when the run ends, write the screen as an\nimage (.png or .pbm)")
                    ->type_name("FILE"));
  own.push_back(app.add_option("--record", o.record, "interactive: write the run's input as a script")
                    ->type_name("FILE"));
  app.add_option("--data-dir", o.data_dir,
                 "the directory of the year files (default: the\n"
                 "current directory); F12 pictures and --record\n"
                 "files stay in the current directory")
      ->type_name("DIR")
      ->envname("STRIDEJOURNAL_DIR");
  app.set_version_flag("--version", std::string("stridejournal ") + SJ_VERSION, "show the version and exit");
  return own;
}

// The checks the parser cannot make, with the program's own messages. Empty when all is well.
std::string option_fault(Options& o, const std::vector<CLI::Option*>& program_only) {
  for (const CLI::Option* opt : program_only)
    if (opt->get_expected_min() > 0 && opt->count() > 0 && opt->as<std::string>().empty())
      return "option " + opt->get_name() + " needs a value";
  if (o.ui != "auto" && o.ui != "window" && o.ui != "terminal" && o.ui != "headless")
    return "--ui takes auto, window, terminal or headless, not '" + o.ui + "'";
  if (!o.image_out.empty() && !sj::is_image_name(o.image_out)) return "--image-out needs a .png or .pbm file";
  if (!o.script.empty()) {
    if (o.ui != "auto" && o.ui != "headless") return "--script runs headless; it cannot go with --ui " + o.ui;
    o.ui = "headless";
  }
  return {};
}

// Runs the program over a front end. Returns nullopt when the front end could not start (its reason in
// `why`), so that --ui auto can try the next one.
std::optional<int> run_interactive(sj::FrontEnd& front_end, const Options& o, std::string& why) {
  sj::Machine machine(front_end, sj::MachineOptions{!o.no_graphics, !o.no_mouse}, o.data_dir);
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

int run_the_program(const Options& o) {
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
    sj::HeadlessOptions h{!o.no_mouse, !o.no_graphics, o.screen_out, o.image_out, o.data_dir};
    sj::HeadlessResult r = sj::run_headless_script(text, h);
    if (!r.last_words.empty()) std::cerr << r.last_words << "\n";
    return r.status;
  }

  sj::FrontEndOptions fe{o.record};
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

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"A runner's training log: one year file per year (88.DAT) in the data directory.",
               "stridejournal"};
  app.footer(exit_status_text);
  app.get_formatter()->column_width(34);
  Options o;
  const std::vector<CLI::Option*> program_only = add_program_options(app, o);

  sj::CommandLine line;
  // One line per command.
  sj::add_import_command(app, line);
  app.require_subcommand(0, 1);

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    return bad_usage(e.what());
  }

  if (line.run) {
    for (const CLI::Option* opt : program_only)
      if (opt->count() > 0) return bad_usage(opt->get_name() + " is an option of the program, not of a command");
    line.data_dir = o.data_dir;
    return line.run();
  }
  if (const std::string fault = option_fault(o, program_only); !fault.empty()) return bad_usage(fault);
  if (!o.data_dir.empty()) {
    o.data_dir = sj::data_dir_for(o.data_dir, line);
    if (o.data_dir.empty()) return sj::bad_usage_status;
  }
  return run_the_program(o);
}
