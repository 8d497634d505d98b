// Placeholder: being written.
#include "platform/line_input.h"
#include "platform/machine.h"
namespace sj {
std::string read_line(Machine& m) { std::string line; for (;;) { m.poll(PollKind::line_editor); std::string k = m.keyboard.pop(); if (k == "\r") return line; if (k.size() == 1) line += k; } }
InputValue input_line(Machine& m, std::string_view prompt, bool nqm, InputKind) { m.screen.write_text(prompt); if (!nqm) m.screen.write_text("? "); InputValue v; v.text = read_line(m); m.screen.line_end(); return v; }
std::string input_text(Machine& m, std::string_view p, bool n) { return input_line(m, p, n, InputKind::text).text; }
float input_single(Machine& m, std::string_view p, bool n) { return input_line(m, p, n, InputKind::single).single; }
std::int16_t input_integer(Machine& m, std::string_view p, bool n) { return input_line(m, p, n, InputKind::integer).integer; }
ScanResult scan_number(std::string_view, std::size_t start) { ScanResult r; r.end = start; return r; }
double text_to_number(std::string_view t) { return scan_number(t, 0).value; }
}  // namespace sj
