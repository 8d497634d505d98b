// Placeholder: being written.
#include "reports/reports.h"
namespace sj { void race_table(Program&) {} }
