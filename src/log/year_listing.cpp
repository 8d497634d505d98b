// Placeholder: being written.
#include "log/year_listing.h"
#include "platform/errors.h"
namespace sj { void list_year_files(Program&) { raise_error(53); } }
