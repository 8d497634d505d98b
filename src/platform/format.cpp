// Free-format numbers and templates. Both work on the decimal digit string of a value (the 16
// significant digits of the exact double, see decimal.h), so every rounding is done on decimal
// digits, half away from zero, and never depends on binary arithmetic; nothing here allocates but
// the text returned.
#include "platform/format.h"

#include <cmath>
#include <charconv>
#include <vector>

#include "platform/decimal.h"
#include "platform/errors.h"

namespace sj {
namespace {

using decimal::Decimal;
using decimal::expand;
using decimal::round_to;
using decimal::strip_trailing_zeros;

// The digit at index i of the expansion (0 is the first significant digit); zeros outside it.
char digit_at(const Decimal& d, int i) {
  return (i >= 0 && i < d.n()) ? d.digits[static_cast<std::size_t>(i)] : '0';
}

// Appends to a fixed buffer: a formatted number is at most 24 characters.
struct Out {
  char c[48];
  std::size_t n = 0;
  void put(char ch) { c[n++] = ch; }
  void put(const char* p, std::size_t k) {
    for (std::size_t i = 0; i < k; ++i) c[n++] = p[i];
  }
  void zeros(int k) {
    for (int i = 0; i < k; ++i) c[n++] = '0';
  }
  void exponent(int e) {
    put(e < 0 ? '-' : '+');
    const int a = e < 0 ? -e : e;
    if (a < 10) put('0');
    char buf[8];
    const auto r = std::to_chars(buf, buf + sizeof buf, a);
    put(buf, static_cast<std::size_t>(r.ptr - buf));
  }
  std::string text() const { return std::string(c, n); }
};

std::string exponent_text(int e) {
  Out o;
  o.exponent(e);
  return o.text();
}

// Free format of digits already rounded to at most `limit` significant places (7 for numbers, 16 for
// the long integer).
std::string free_format_rounded(const Decimal& d, int limit) {
  if (d.zero()) return " 0";
  Out out;
  out.put(d.negative ? '-' : ' ');
  const char* digits = d.digits.data();
  const int n = d.n();
  const int p = d.p;
  const int e = p - n;
  if (e >= -limit && e <= limit && p <= limit) {
    if (p <= 0) {
      out.put('.');
      out.zeros(-p);
      out.put(digits, static_cast<std::size_t>(n));
    } else if (p >= n) {
      out.put(digits, static_cast<std::size_t>(n));
      out.zeros(p - n);
    } else {
      out.put(digits, static_cast<std::size_t>(p));
      out.put('.');
      out.put(digits + p, static_cast<std::size_t>(n - p));
    }
  } else {
    out.put(digits[0]);
    if (n > 1) {
      out.put('.');
      out.put(digits + 1, static_cast<std::size_t>(n - 1));
    }
    out.put('E');
    out.exponent(p - 1);
  }
  return out.text();
}

std::string free_format(Decimal d, int limit) {
  round_to(d, limit);
  return free_format_rounded(d, limit);
}

// One part of a parsed template: literal text, or a field.
struct Field {
  bool numeric = true;
  int integer_places = 0;  // numeric
  bool point = false;      // numeric
  int decimals = 0;        // numeric
  int width = 0;           // text
};

struct Template {
  std::vector<std::string_view> literals;  // literals[k] stands before fields[k]; one more at the end
  std::vector<Field> fields;
};

constexpr int max_numeric_field = 24;

Template parse_template(std::string_view t) {
  Template out;
  std::size_t literal_start = 0;  // every character between two fields is literal
  std::size_t i = 0;
  while (i < t.size()) {
    const char c = t[i];
    if (c == '#') {
      const std::size_t field_start = i;
      Field f;
      while (i < t.size() && t[i] == '#') ++f.integer_places, ++i;
      if (i < t.size() && t[i] == '.') {
        f.point = true;
        ++i;
        while (i < t.size() && t[i] == '#') ++f.decimals, ++i;
      }
      if (f.integer_places + (f.point ? 1 : 0) + f.decimals > max_numeric_field)
        raise_error(err::illegal_function_call);
      out.literals.push_back(t.substr(literal_start, field_start - literal_start));
      literal_start = i;
      out.fields.push_back(f);
      continue;
    }
    if (c == '\\') {
      std::size_t j = i + 1;
      while (j < t.size() && t[j] == ' ') ++j;
      if (j < t.size() && t[j] == '\\') {
        Field f;
        f.numeric = false;
        f.width = static_cast<int>(j - i) + 1;
        out.literals.push_back(t.substr(literal_start, i - literal_start));
        i = j + 1;
        literal_start = i;
        out.fields.push_back(f);
        continue;
      }
    }
    ++i;
  }
  out.literals.push_back(t.substr(literal_start));
  if (out.fields.empty()) raise_error(err::illegal_function_call);
  return out;
}

// The "%" form of a number too wide for its field by five or more: sign position, i - 1 digits before the
// point (at least one), the decimals, and an exponent.
std::string wide_exponent_form(Decimal d, const Field& f) {
  const int before = f.integer_places > 1 ? f.integer_places - 1 : 1;
  round_to(d, before + f.decimals);
  std::string out = d.negative ? "%-" : "% ";
  for (int k = 0; k < before; ++k) out += digit_at(d, k);
  if (f.point) {
    out += '.';
    for (int k = 0; k < f.decimals; ++k) out += digit_at(d, before + k);
  }
  out += 'E';
  out += exponent_text(d.zero() ? 0 : d.p - before);
  return out;
}

std::string numeric_field(double value, const Field& f) {
  Decimal d = expand(value);
  round_to(d, d.p + f.decimals);
  const int p = d.zero() ? 0 : d.p;
  const int i = f.integer_places;
  const int needed = (p > 0 ? p : 0) + (d.negative ? 1 : 0);
  std::string out;
  if (needed <= i) {
    int blanks = i - needed;
    const bool lead_zero = p <= 0 && blanks >= 1;
    if (lead_zero) --blanks;
    out.append(static_cast<std::size_t>(blanks), ' ');
    if (d.negative) out += '-';
    if (lead_zero) out += '0';
  } else if (needed - i <= 4) {
    out = d.negative ? "%-" : "%";
  } else {
    return wide_exponent_form(expand(value), f);
  }
  for (int k = 0; k < p; ++k) out += digit_at(d, k);
  if (f.point) {
    out += '.';
    for (int k = 0; k < f.decimals; ++k) out += digit_at(d, p + k);
  }
  return out;
}

std::string text_field(const std::string& text, const Field& f) {
  std::string out = text.substr(0, static_cast<std::size_t>(f.width));
  out.resize(static_cast<std::size_t>(f.width), ' ');
  return out;
}

// The statement flow: appends to `out` as it goes, so that a caller can show what came before a failure.
void format_using_into(std::string& out, std::string_view template_text, std::span<const UsingValue> values) {
  const Template t = parse_template(template_text);
  std::size_t k = 0;
  for (const UsingValue& v : values) {
    if (k == t.fields.size()) k = 0;
    if (k == 0) out += t.literals[0];
    const Field& f = t.fields[k];
    if (const double* number = std::get_if<double>(&v)) {
      if (!f.numeric) raise_error(err::type_mismatch);
      out += numeric_field(*number, f);
    } else {
      if (f.numeric) raise_error(err::type_mismatch);
      out += text_field(std::get<std::string>(v), f);
    }
    ++k;
    out += t.literals[k];
  }
}

}  // namespace

std::string format_number_bare(double value) {
  std::string t = format_number(value);
  if (t.starts_with(' ')) t.erase(0, 1);
  return t;
}

std::string format_number(double value) {
  if (std::isnan(value)) return " NaN";
  if (std::isinf(value)) return value < 0 ? "-Inf" : " Inf";
  // The rule is the 16-digit expansion rounded to seven places. The shortest digits that read back
  // as the value round the same way, and cost far less to make, unless they lie near a tie.
  Decimal d = decimal::shortest(value);
  if (decimal::near_tie(d, 7)) return free_format(expand(value), 7);
  return free_format(d, 7);
}

std::string format_long(std::int64_t value) {
  Decimal d;
  d.negative = value < 0;
  // The magnitude as unsigned, so that the lowest int64 has no overflow.
  const std::uint64_t magnitude =
      d.negative ? ~static_cast<std::uint64_t>(value) + 1u : static_cast<std::uint64_t>(value);
  if (magnitude != 0) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, magnitude);
    for (const char* c = buf; c < r.ptr; ++c) d.digits.push_back(*c);
    d.p = d.n();
    strip_trailing_zeros(d);
  }
  return free_format(d, 16);
}

std::string format_using(std::string_view template_text, std::span<const UsingValue> values) {
  std::string out;
  format_using_into(out, template_text, values);
  return out;
}

std::string format_using(std::string_view template_text, std::initializer_list<UsingValue> values) {
  return format_using(template_text, std::span<const UsingValue>(values.begin(), values.size()));
}

void print_number(Screen& screen, double value, PrintEnd end) { screen.print_text(format_number(value) + " ", end); }

void print_long(Screen& screen, std::int64_t value, PrintEnd end) { screen.print_text(format_long(value) + " ", end); }

void print_using(Screen& screen, std::string_view template_text, std::initializer_list<UsingValue> values,
                 PrintEnd end) {
  print_using(screen, template_text, std::span<const UsingValue>(values.begin(), values.size()), end);
}

void print_using(Screen& screen, std::string_view template_text, std::span<const UsingValue> values, PrintEnd end) {
  std::string out;
  try {
    format_using_into(out, template_text, values);
  } catch (const ProgramError&) {
    screen.write_text(out);  // what came before the failing field is on the screen, as it was typed out
    throw;
  }
  screen.write_text(out);
  screen.end_print(end);
}

}  // namespace sj
