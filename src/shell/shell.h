// The program shell, the top of the program: start-up, the title screen and the main menu.
#pragma once
#include <string>

#include "program/program.h"

namespace sj {

// The whole run on a machine: start-up to the end. Returns the exit status (0, 1 or 130).
// `last_words` receives what the program left to say after the screen is gone ("*Break*", a report).
int run_program(Machine& machine, std::string* last_words = nullptr);

void title_screen(Program& p);
void main_menu(Program& p);

}  // namespace sj
