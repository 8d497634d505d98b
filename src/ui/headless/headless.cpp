// The headless host: applies one script step at a time, each once the program has seen the one before.
#include "ui/headless/headless.h"

#include <fstream>
#include <iostream>

#include "platform/errors.h"
#include "platform/image.h"
#include "platform/text_view.h"
#include "shell/shell.h"

namespace sj {

namespace {

// Polls without any step being taken before the run is given up (a step the program never reads, such
// as a key while only the mouse is read).
constexpr long stall_limit = 200000;

bool write_text_file(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  return static_cast<bool>(out.flush());
}

class HeadlessHost : public Host {
public:
  explicit HeadlessHost(const std::vector<ScriptStep>& steps) : steps_(steps) {}

  void poll(Machine& m, PollKind kind) override {
    ++poll_;
    for (;;) {
      if (pending_ && !pending_seen(m, kind)) {
        if (++stalled_ > stall_limit) {
          std::cerr << "script line " << steps_[next_ - 1].line
                    << ": the program did not take this step; the run ends here\n";
          throw ProgramEnd{0, ""};
        }
        return;
      }
      pending_ = false;
      stalled_ = 0;
      if (next_ == steps_.size()) throw ProgramEnd{0, ""};
      apply(m, kind, steps_[next_++]);
    }
  }

private:
  bool pending_seen(Machine& m, PollKind kind) {
    const ScriptStep& step = steps_[next_ - 1];
    switch (step.kind) {
      case ScriptStep::keys:
        return m.keyboard.empty();
      case ScriptStep::mouse:
        if (seen_at_ != 0) return seen_at_ < poll_;
        if (poll_sees_pointer(kind)) seen_at_ = poll_;
        return false;
      case ScriptStep::wait:
        return applied_at_ < poll_;
      default:
        return true;
    }
  }

  void apply(Machine& m, PollKind kind, const ScriptStep& step) {
    applied_at_ = poll_;
    seen_at_ = 0;
    switch (step.kind) {
      case ScriptStep::keys:
        for (const std::string& k : step.key_texts) m.keyboard.push(k);
        pending_ = true;
        break;
      case ScriptStep::mouse:
        m.mouse.feed(step.x, step.y, step.buttons);
        if (!m.mouse_found) break;  // no driver: seen at once
        if (poll_sees_pointer(kind)) seen_at_ = poll_;
        pending_ = true;
        break;
      case ScriptStep::wait:
        pending_ = true;
        break;
      case ScriptStep::snap:
        if (!write_text_file(step.file, screen_text(m.screen)))
          std::cerr << "script line " << step.line << ": cannot write " << step.file << "\n";
        break;
      case ScriptStep::shot: {
        std::string why;
        if (!write_screen_image(m.screen, step.file, &why))
          std::cerr << "script line " << step.line << ": " << why << "\n";
        break;
      }
    }
  }

  const std::vector<ScriptStep>& steps_;
  std::size_t next_ = 0;
  bool pending_ = false;
  long poll_ = 0;
  long applied_at_ = 0;
  long seen_at_ = 0;
  long stalled_ = 0;
};

}  // namespace

bool write_end_outputs(const Screen& screen, const std::string& screen_out, const std::string& image_out) {
  bool ok = true;
  if (!screen_out.empty() && !write_text_file(screen_out, screen_text(screen))) {
    std::cerr << "stridejournal: cannot write " << screen_out << "\n";
    ok = false;
  }
  if (!image_out.empty()) {
    std::string why;
    if (!write_screen_image(screen, image_out, &why)) {
      std::cerr << "stridejournal: " << why << "\n";
      ok = false;
    }
  }
  return ok;
}

HeadlessResult run_headless(const std::vector<ScriptStep>& steps, const HeadlessOptions& options) {
  HeadlessHost host(steps);
  Machine machine(host, MachineOptions{options.graphics, options.mouse}, options.data_dir);
  HeadlessResult result;
  result.status = run_program(machine, &result.last_words);
  result.screen = screen_text(machine.screen);
  if (!write_end_outputs(machine.screen, options.screen_out, options.image_out) && result.status == 0)
    result.status = 2;
  return result;
}

HeadlessResult run_headless_script(std::string_view script, const HeadlessOptions& options) {
  std::string error;
  auto steps = parse_script(script, &error);
  if (!steps) return HeadlessResult{2, {}, error};
  return run_headless(*steps, options);
}

}  // namespace sj
