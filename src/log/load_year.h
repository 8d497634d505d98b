#pragma once
#include "shell/program.h"

namespace sj {
// Asks for the year, opens its file and reads every record into the log (missing file: the listing and
// a new name, as often as it takes).
void load_year(Program& p);
}  // namespace sj
