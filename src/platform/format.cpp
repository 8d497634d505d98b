// Placeholder: being written.
#include "platform/format.h"
#include <vector>
namespace sj {
std::string format_number(double v) { return " " + std::to_string(v); }
std::string format_long(std::int64_t v) { return " " + std::to_string(v); }
std::string format_using(std::string_view, std::span<const UsingValue>) { return {}; }
std::string format_using(std::string_view t, std::initializer_list<UsingValue> v) { return format_using(t, std::span<const UsingValue>(v.begin(), v.size())); }
void print_number(Screen& s, double v, PrintEnd e) { s.print_text(format_number(v) + " ", e); }
void print_long(Screen& s, std::int64_t v, PrintEnd e) { s.print_text(format_long(v) + " ", e); }
void print_using(Screen& s, std::string_view t, std::initializer_list<UsingValue> v, PrintEnd e) { s.write_text(format_using(t, v)); s.end_print(e); }
}  // namespace sj
