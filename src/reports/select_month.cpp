// Placeholder: being written.
#include "reports/reports.h"
namespace sj { void select_month(Program&) {} void month_picker(Program&) {} }
