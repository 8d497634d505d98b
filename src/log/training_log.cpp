// Placeholder: being written.
#include "log/training_log.h"
namespace sj {
void clear_log(TrainingLog&) {}
void derive_pace(LogEntry&) {}
}  // namespace sj
