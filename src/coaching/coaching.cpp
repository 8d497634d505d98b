// Placeholder: being written.
#include "coaching/coaching.h"
namespace sj { void coaching_advice(Program&) {} }
