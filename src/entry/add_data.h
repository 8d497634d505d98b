// Data entry, from menu item A: new runs appended to a year file.
#pragma once
#include "program/program.h"

namespace sj {
// Asks for a year, then runs one by one, each confirmed and appended to the year file.
void add_data(Program& p);
}  // namespace sj
