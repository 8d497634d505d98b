// The listing of the year files in the data directory that the error handler shows when a year file
// is missing.
#pragma once
#include "program/program.h"

namespace sj {
// Prints the directory line, the "*.DAT" names and the free space, leaving the cursor behind "Bytes free";
// error 53 when no name matches.
void list_year_files(Program& p);
}  // namespace sj
