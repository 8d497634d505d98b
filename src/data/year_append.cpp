#include "data/year_append.h"

#include "data/year_lock.h"
#include "log/year_file.h"

namespace sj {

// Seam: until the year file layer's own append_record is on this branch, the record is written by data
// entry's opening for appending, under the lock that data entry, repair and edit take.
void append_to_year_file(const std::string& path, std::string_view record) {
  const YearFileLockSeam lock(path);
  const std::unique_ptr<YearFile> file = YearFile::open_for_appending(path);
  file->append(record);
}

}  // namespace sj
