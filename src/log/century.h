// The century a year file's name stands for where the screens show a year: "19" before the name, or
// "20" for a name of two digits 00 to 68 and ".DAT" (26.DAT is 2026). Names and files stay as typed.
#pragma once
#include <string_view>

namespace sj {

std::string_view century_digits(std::string_view year_file_name);

}  // namespace sj
