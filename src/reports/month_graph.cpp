// Placeholder: being written.
#include "reports/reports.h"
namespace sj { void month_graph(Program&) {} }
