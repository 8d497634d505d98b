// Typed answers: input_line writes a prompt, edits one line with echo and turns it into one value of the
// asked kind, asking again ("Redo from start", "Overflow") until the line is acceptable. scan_number is
// the one number scanner of the program (prompts, text_to_number and the year-file reader).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace sj {

class Machine;

enum class InputKind { text, single, integer };

struct InputValue {
  std::string text;          // kind text
  float single = 0.0f;       // kind single
  std::int16_t integer = 0;  // kind integer
};

// Ctrl-C while the line is typed ends the program: ProgramEnd{130, "*Break*"}, the key queue emptied.
InputValue input_line(Machine& machine, std::string_view prompt, bool no_question_mark, InputKind kind);
std::string input_text(Machine& machine, std::string_view prompt, bool no_question_mark);
float input_single(Machine& machine, std::string_view prompt, bool no_question_mark);
std::int16_t input_integer(Machine& machine, std::string_view prompt, bool no_question_mark);

struct ScanResult {
  double value = 0.0;
  std::size_t end = 0;   // the position behind the number (start when no digits were found)
  bool digits = false;   // whether any digit was found
};

// Decimal number from `start`: blanks, tabs, LF and CR skipped anywhere inside, optional sign, digits,
// point, digits, exponent (E or D, either case). No digits: value 0, end == start.
ScanResult scan_number(std::string_view text, std::size_t start = 0);

// The numeric value of a text: scan_number from its start; what follows is ignored; none gives 0.
double text_to_number(std::string_view text);

// The line editor alone (the value rules above aside): reads keys until Enter, echoing at the cursor.
std::string read_line(Machine& machine);

}  // namespace sj
