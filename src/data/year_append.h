// The one way an import writes to a year file: the append path of data entry, record by record.
#pragma once
#include <string>
#include <string_view>

namespace sj {

// Appends one record's bytes to the year file at `path` (created when missing; an end-of-file mark
// within its last 128 bytes is written over). Failures throw ProgramError with the file's error code.
void append_to_year_file(const std::string& path, std::string_view record);

}  // namespace sj
