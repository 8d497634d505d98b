// Loading a year file into the training log: menu item Y, and the first step of every report.
#pragma once
#include "program/program.h"

namespace sj {
// Asks for the year, opens its file and reads every record into the log (missing file: the listing and
// a new name, as often as it takes).
void load_year(Program& p);
// What every report does first: load_year when no year is loaded; the caller's location code stays.
void load_year_if_none(Program& p);
}  // namespace sj
