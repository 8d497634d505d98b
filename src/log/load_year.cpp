// Placeholder: being written.
#include "log/load_year.h"
namespace sj { void load_year(Program&) {} }
