// A year file open for reading or appending, over the operating system's files. Every failure of the
// system maps to the program's error codes (missing 53, missing directory 76, permission 70, ...).
#pragma once
#include <memory>
#include <string>

namespace sj {

class YearFile {
public:
  ~YearFile();
  // Placeholder interface: the file layer defines the rest.
};

}  // namespace sj
