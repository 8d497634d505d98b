// The coaching advice screen, from menu item C.
#pragma once
#include "program/program.h"

namespace sj {
// Workout paces and interval splits from the latest 5 km or 10 km race time.
void coaching_advice(Program& p);
}  // namespace sj
