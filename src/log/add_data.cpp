// Placeholder: being written.
#include "log/add_data.h"
namespace sj { void add_data(Program&) {} }
