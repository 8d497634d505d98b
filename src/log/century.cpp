#include "log/century.h"

namespace sj {

std::string_view century_digits(std::string_view name) {
  // Only the two-digit form the year prompt asks for is read as a year; 1919.DAT or 8.DAT keep "19".
  const bool two_digits = name.size() == 6 && name.substr(2) == ".DAT" && name[0] >= '0' && name[0] <= '9' &&
                          name[1] >= '0' && name[1] <= '9';
  if (two_digits && (name[0] - '0') * 10 + (name[1] - '0') <= 68) return "20";
  return "19";
}

}  // namespace sj
