// The waits every screen shares (any key or a click, the reports' last line), the mouse pointer's
// hide/show pair around the highlight bar, and the normal end of the program.
#pragma once
#include "program/program.h"

namespace sj {

// Any key, or with a mouse the left button alone; the key is dropped.
void wait_key_or_click(Program& p);
// The reports' and the advice's last line: "TYPE ANY KEY TO CONTINUE" at row 25, column 50, then the wait.
void continue_prompt(Program& p);
void mouse_hide(Program& p);
void mouse_show_at_bar(Program& p);
// Back to text mode and the end of the program (status 0). Never returns.
[[noreturn]] void shutdown(Program& p);

}  // namespace sj
