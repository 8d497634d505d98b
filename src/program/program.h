// The program-wide state: the training log, the shared scalars, the mouse cells and the highlight bar,
// over the machine it runs on. Every action is a function of it.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "log/training_log.h"
#include "platform/machine.h"
#include "platform/mouse.h"

namespace sj {

class YearFile;

struct Program {
  explicit Program(Machine& machine);
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  Machine& machine;
  Screen& screen;

  TrainingLog log;
  std::int16_t next_slot = 0;
  std::int16_t log_capacity = 365;
  std::string year_file_name;

  std::int16_t mouse_present = 0;
  MouseCells mouse;  // the shared cells (start-up, menu, data entry, coaching)

  std::array<std::int16_t, 275> bar_image{};  // the 501 x 8 highlight bar
  std::int16_t bar_y = 0;
  std::int16_t bar_drawn_y = 0;

  std::int16_t selected_month = 0;
  std::int16_t location_code = 0;
  bool handling_error = false;  // a failure while handling is not handled again

  std::unique_ptr<YearFile> file1;  // the one open year file, if any
  void close_all_files();

  std::string read_key() { return machine.read_key(); }
  bool has_mouse() const { return mouse_present == -1; }
};

}  // namespace sj
