// Numbers as the screens show them: free format (format_number, print_number) and templates
// (format_using, print_using). Values arrive as double: a single or a 16-bit integer converts exactly.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "platform/screen.h"

namespace sj {

// Free format: the sign position (blank or "-") and at most 7 significant digits, fixed or exponent form.
std::string format_number(double value);
// The same text without the sign position's blank ("6.2", "-3"), as the data commands write numbers.
std::string format_number_bare(double value);
// A 32-bit (or wider) integer in free format: all its digits (up to 16).
std::string format_long(std::int64_t value);

// One value for a template: a number or a text.
using UsingValue = std::variant<double, std::string>;

// Errors 5 (no field, a numeric field longer than 24) and 13 (a value of the wrong kind for its field).
std::string format_using(std::string_view template_text, std::span<const UsingValue> values);
std::string format_using(std::string_view template_text, std::initializer_list<UsingValue> values);

// format_number's text and one blank, with the line-fit rule, then the PrintEnd.
void print_number(Screen& screen, double value, PrintEnd end);
void print_long(Screen& screen, std::int64_t value, PrintEnd end);
// format_using's text through the character writer (no line-fit rule), then the PrintEnd.
void print_using(Screen& screen, std::string_view template_text, std::initializer_list<UsingValue> values,
                 PrintEnd end);
void print_using(Screen& screen, std::string_view template_text, std::span<const UsingValue> values, PrintEnd end);

}  // namespace sj
