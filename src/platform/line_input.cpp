// The line editor, the number scanner and the value rules of typed answers.
#include "platform/line_input.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "platform/errors.h"
#include "platform/machine.h"
#include "platform/numbers.h"

namespace sj {
namespace {

constexpr std::size_t max_line = 255;

void beep(Machine& machine) { machine.host().beep(machine); }

bool is_scan_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Hides the text cursor however the editor is left (Enter, Ctrl-C, the end of the run).
struct CursorShown {
  Screen& screen;
  explicit CursorShown(Screen& s) : screen(s) { screen.show_cursor(true); }
  ~CursorShown() { screen.show_cursor(false); }
  CursorShown(const CursorShown&) = delete;
  CursorShown& operator=(const CursorShown&) = delete;
};

// Where each echoed character of the line stands, so that Backspace blanks exactly its cell, also when
// the line wrapped (from column 80 to the next row) or the wrap scrolled rows 1 to 24 up.
class EchoTrail {
public:
  explicit EchoTrail(Screen& s) : screen_(s) {}

  void echo(char c) {
    const bool wraps = screen_.cursor_column() > Screen::text_cols;
    if (wraps && screen_.cursor_row() >= 24) {  // the line end scrolls rows 1 to 24; row 25 stays
      for (Cell& cell : cells_)
        if (cell.row <= 24) --cell.row;  // row 0: scrolled off the top
    }
    screen_.write_char(static_cast<std::uint8_t>(c));
    cells_.push_back({screen_.cursor_row(), screen_.cursor_column() - 1});
  }

  void erase_last() {
    const Cell cell = cells_.back();
    cells_.pop_back();
    if (cell.row < 1) return;  // gone from the screen: nothing to blank
    screen_.locate(cell.row, cell.column);
    screen_.write_char(' ');
    screen_.locate(cell.row, cell.column);
  }

private:
  struct Cell {
    int row, column;
  };
  Screen& screen_;
  std::vector<Cell> cells_;
};

// Longest digit string kept for the conversion: more than enough for a correctly rounded double; the
// digits beyond only tell whether something nonzero was cut off.
constexpr std::size_t max_kept_digits = 800;
constexpr long long exponent_cap = 100000;

long long saturate(long long v) {
  return v > exponent_cap ? exponent_cap : (v < -exponent_cap ? -exponent_cap : v);
}

// Blanks may stand anywhere inside a number; the scanner steps over them.
void skip_blanks(std::string_view text, std::size_t& i) {
  while (i < text.size() && is_scan_blank(text[i])) ++i;
}

// The sign, digits and point of a number: its value is kept x 10^shift, with `sticky` for a nonzero
// digit cut off beyond the kept ones.
struct Mantissa {
  bool negative = false;
  bool digits = false;
  std::string kept;  // no leading zeros
  bool sticky = false;
  long long shift = 0;
  std::size_t end = 0;  // behind the last character that belongs to the number
};

Mantissa scan_mantissa(std::string_view text, std::size_t start) {
  Mantissa m;
  m.end = start;
  std::size_t i = start;
  skip_blanks(text, i);
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    m.negative = text[i] == '-';
    ++i;
  }
  bool after_point = false;
  for (;;) {
    skip_blanks(text, i);
    if (i >= text.size()) break;
    const char c = text[i];
    if (c == '.' && !after_point) {
      after_point = true;
      ++i;
      if (m.digits) m.end = i;  // "5." ends behind its point; a point alone is no number
      continue;
    }
    if (!is_digit(c)) break;
    m.digits = true;
    if (m.kept.empty() && c == '0') {
      if (after_point) --m.shift;
    } else if (m.kept.size() < max_kept_digits) {
      m.kept += c;
      if (after_point) --m.shift;
    } else {
      if (c != '0') m.sticky = true;
      if (!after_point) m.shift = saturate(m.shift + 1);
    }
    m.shift = saturate(m.shift);
    ++i;
    m.end = i;
  }
  return m;
}

// The exponent after an E or D at `end` (blanks before it skipped), 0 when there is none; `end` moves
// behind what of it there is, even a lone letter or sign.
long long scan_exponent(std::string_view text, std::size_t& end) {
  std::size_t i = end;
  skip_blanks(text, i);
  if (i >= text.size() || (text[i] != 'E' && text[i] != 'e' && text[i] != 'D' && text[i] != 'd')) return 0;
  ++i;
  end = i;
  skip_blanks(text, i);
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
    end = i;
  }
  long long exponent = 0;
  for (;;) {
    skip_blanks(text, i);
    if (i >= text.size() || !is_digit(text[i])) break;
    exponent = saturate(exponent * 10 + (text[i] - '0'));
    ++i;
    end = i;
  }
  return negative ? -exponent : exponent;
}

// The correctly rounded double of a mantissa with kept digits; beyond the double range it stays finite,
// so that narrowing it later is the overflow. The kept digits become the conversion's text.
double mantissa_value(Mantissa& m, long long exponent) {
  if (m.sticky) {
    m.kept += '1';
    --m.shift;
  }
  m.kept += 'e';
  m.kept += std::to_string(saturate(m.shift + exponent));
  double v = std::strtod(m.kept.c_str(), nullptr);
  if (std::isinf(v)) v = std::numeric_limits<double>::max();
  return m.negative ? -v : v;
}

}  // namespace

ScanResult scan_number(std::string_view text, std::size_t start) {
  ScanResult r;
  r.end = start;
  Mantissa m = scan_mantissa(text, start);
  r.digits = m.digits;
  if (!m.digits) return r;  // value 0, position unchanged
  std::size_t end = m.end;
  const long long exponent = scan_exponent(text, end);
  r.end = end;
  if (!m.kept.empty()) r.value = mantissa_value(m, exponent);  // else all zeros
  return r;
}

double text_to_number(std::string_view text) { return scan_number(text, 0).value; }

std::string read_line(Machine& machine) {
  Screen& screen = machine.screen;
  CursorShown cursor(screen);
  EchoTrail trail(screen);
  std::string line;
  for (;;) {
    machine.poll(PollKind::line_editor);
    const std::string k = machine.keyboard.pop();
    if (k.size() != 1) continue;  // nothing typed yet, or a key without a character
    const char c = k[0];
    if (c == '\r') return line;
    if (c == '\x03') {
      machine.keyboard.clear();
      screen.write_text("*Break*");
      screen.line_end();
      throw ProgramEnd{130, "*Break*"};
    }
    if (c == '\b') {
      if (!line.empty()) {
        line.pop_back();
        trail.erase_last();
      }
      continue;
    }
    if (c == '\x1b') {  // Esc clears the line
      while (!line.empty()) {
        line.pop_back();
        trail.erase_last();
      }
      continue;
    }
    if (static_cast<unsigned char>(c) < 32 || c == '\x7f') continue;  // other control keys do nothing
    if (line.size() >= max_line) {
      beep(machine);
      continue;
    }
    line += c;
    trail.echo(c);
  }
}

namespace {

enum class LineVerdict { good, bad, overflow };

bool skip_blanks_to_end(std::string_view line, std::size_t i) {
  while (i < line.size() && line[i] == ' ') ++i;
  return i == line.size();
}

LineVerdict take_text(std::string_view line, std::string& out) {
  std::size_t i = 0;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\n')) ++i;
  if (i < line.size() && line[i] == '"') {
    const std::size_t close = line.find('"', i + 1);
    if (close == std::string_view::npos) {
      out.assign(line.substr(i + 1));
      return LineVerdict::good;
    }
    out.assign(line.substr(i + 1, close - i - 1));
    return skip_blanks_to_end(line, close + 1) ? LineVerdict::good : LineVerdict::bad;
  }
  std::size_t stop = line.find(',', i);
  if (stop == std::string_view::npos) stop = line.size();
  std::size_t last = stop;
  while (last > i && line[last - 1] == ' ') --last;
  out.assign(line.substr(i, last - i));
  return stop == line.size() ? LineVerdict::good : LineVerdict::bad;
}

LineVerdict take_number(std::string_view line, InputKind kind, InputValue& out) {
  const ScanResult r = scan_number(line, 0);
  if (!skip_blanks_to_end(line, r.end)) return LineVerdict::bad;
  if (kind == InputKind::single) {
    // Values from here on round to infinity as singles (the halfway point above the largest single).
    static const double single_limit = std::ldexp(2.0 - std::ldexp(1.0, -24), 127);
    if (!(std::fabs(r.value) < single_limit)) return LineVerdict::overflow;
    out.single = static_cast<float>(r.value);
    return LineVerdict::good;
  }
  const double whole = round_half_even(r.value);
  if (!(whole >= -32768.0 && whole <= 32767.0)) return LineVerdict::overflow;
  out.integer = static_cast<std::int16_t>(whole);
  return LineVerdict::good;
}

}  // namespace

InputValue input_line(Machine& machine, std::string_view prompt, bool no_question_mark, InputKind kind) {
  Screen& screen = machine.screen;
  for (;;) {
    screen.write_text(prompt);
    if (!no_question_mark) screen.write_text("? ");
    const std::string line = read_line(machine);
    screen.line_end();
    InputValue value;
    const LineVerdict verdict =
        kind == InputKind::text ? take_text(line, value.text) : take_number(line, kind, value);
    if (verdict == LineVerdict::good) return value;
    if (verdict == LineVerdict::overflow) {
      screen.line_end();
      screen.write_text("Overflow");
    }
    screen.line_end();
    screen.write_text("Redo from start");
    screen.line_end();
  }
}

std::string input_text(Machine& machine, std::string_view prompt, bool no_question_mark) {
  return input_line(machine, prompt, no_question_mark, InputKind::text).text;
}

float input_single(Machine& machine, std::string_view prompt, bool no_question_mark) {
  return input_line(machine, prompt, no_question_mark, InputKind::single).single;
}

std::int16_t input_integer(Machine& machine, std::string_view prompt, bool no_question_mark) {
  return input_line(machine, prompt, no_question_mark, InputKind::integer).integer;
}

}  // namespace sj
