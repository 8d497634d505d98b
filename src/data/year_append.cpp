#include "data/year_append.h"

#include "log/year_file.h"

namespace sj {

void append_to_year_file(const std::string& path, std::string_view record) {
  const std::unique_ptr<YearFile> file = YearFile::open_for_appending(path);
  file->append(record);
}

}  // namespace sj
