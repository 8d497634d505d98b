// The program shell: start-up, the title screen, the main menu, the shared waits and shutdown.
#pragma once
#include "shell/program.h"

namespace sj {

// The whole run on a machine: start-up to the end. Returns the exit status (0, 1 or 130).
// `last_words` receives what the program left to say after the screen is gone ("*Break*", a report).
int run_program(Machine& machine, std::string* last_words = nullptr);

void title_screen(Program& p);
// Any key, or with a mouse the left button alone; the key is dropped.
void wait_key_or_click(Program& p);
// The reports' and the advice's last line: "TYPE ANY KEY TO CONTINUE" at row 25, column 50, then the wait.
void continue_prompt(Program& p);
void main_menu(Program& p);
void mouse_hide(Program& p);
void mouse_show_at_bar(Program& p);
// Back to text mode and the end of the program (status 0). Never returns.
[[noreturn]] void shutdown(Program& p);

}  // namespace sj
