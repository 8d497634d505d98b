// Placeholder: being written.
#include "log/year_file.h"
namespace sj { YearFile::~YearFile() = default; }
