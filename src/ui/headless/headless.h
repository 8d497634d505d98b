// The scripted front end: input from a script, the screen written as text or an image when the run ends.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine.h"

namespace sj {

struct ScriptStep {
  enum Kind { keys, mouse, wait, snap, shot } kind = keys;
  std::vector<std::string> key_texts;  // keys
  int x = 0, y = 0, buttons = 0;       // mouse
  std::string file;                    // snap, shot
  int line = 0;                        // script line number
};

// Parses a script; on a malformed step returns nullopt and sets `error` to "script line N: ...".
std::optional<std::vector<ScriptStep>> parse_script(std::string_view text, std::string* error);

struct HeadlessOptions {
  bool mouse = true;
  bool graphics = true;
  std::string screen_out;  // written when the run ends
  std::string image_out;
  std::string data_dir;  // the directory of the year files; empty: the current directory
};

struct HeadlessResult {
  int status = 0;
  std::string screen;      // the text view at the end
  std::string last_words;  // "*Break*", a plain report
};

// --screen-out and --image-out of any run: the screen as text and as an image when the run has ended.
// A file that cannot be written is reported on standard error, and the result is false: the caller
// then turns a status of 0 into 2, since the run did not give what was asked.
bool write_end_outputs(const Screen& screen, const std::string& screen_out, const std::string& image_out);

// Runs the program on a script; year files in the data directory, every other file in the current one.
HeadlessResult run_headless(const std::vector<ScriptStep>& steps, const HeadlessOptions& options);
// Parses and runs; a malformed script gives status 2 with the message in last_words.
HeadlessResult run_headless_script(std::string_view script, const HeadlessOptions& options);

}  // namespace sj
