// The runs of the chosen month, as the month table and the month graph read them.
#pragma once
#include <algorithm>

#include "log/training_log.h"
#include "program/program.h"

namespace sj {

// Each slot whose month equals selected_month, in slot order from slot 1 through next_slot, never past
// the log's capacity.
template <typename Visit>
void for_each_run_of_month(const Program& p, Visit&& visit) {
  const int last_slot = std::min<int>(p.log_capacity, log_slots - 1);
  for (int slot = 1;; ++slot) {
    const LogEntry& e = p.log[slot];
    if (e.month == static_cast<float>(p.selected_month)) visit(e);
    if (slot == p.next_slot || slot >= last_slot) break;
  }
}

}  // namespace sj
