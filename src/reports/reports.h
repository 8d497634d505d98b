// The reports on the loaded year.
#pragma once
#include "program/program.h"

namespace sj {
void select_month(Program& p);
void month_picker(Program& p);
void month_table(Program& p);
void month_graph(Program& p);
void year_graph(Program& p);
void race_table(Program& p);
}  // namespace sj
