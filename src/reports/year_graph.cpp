// Placeholder: being written.
#include "reports/reports.h"
namespace sj { void year_graph(Program&) {} }
