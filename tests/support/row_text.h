// One text-mode row of a screen as its character codes, trailing blanks removed: what a unit test of
// the text output compares.
#pragma once
#include <string>

#include "platform/screen.h"

namespace sj::test {

inline std::string row_text(const Screen& s, int row) {
  std::string out;
  for (int c = 1; c <= Screen::text_cols; ++c) out += static_cast<char>(s.char_at(row, c));
  return out.substr(0, out.find_last_not_of(' ') + 1);
}

}  // namespace sj::test
