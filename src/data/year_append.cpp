#include "data/year_append.h"

#include "log/year_file.h"

namespace sj {

// Data entry's own append path: under the lock that data entry, repair and edit take, to the file of the
// name as it is at that moment, flushed to disk.
void append_to_year_file(const std::string& path, std::string_view record) { append_record(path, record); }

}  // namespace sj
