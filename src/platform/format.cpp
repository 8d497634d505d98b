// Free-format numbers and templates. Both work on the decimal digit string of a value (at most 16
// significant digits of the exact double), so every rounding is done on decimal digits, half away from
// zero, and never depends on binary arithmetic.
#include "platform/format.h"

#include <cmath>
#include <charconv>
#include <vector>

#include "platform/errors.h"

namespace sj {
namespace {

// A value as sign, significant digits without trailing zeros and p, the number of digits before the
// point (value = 0.digits x 10^p). Zero has no digits and p = 0.
struct Decimal {
  bool negative = false;
  std::string digits;
  int p = 0;
  bool zero() const { return digits.empty(); }
  int n() const { return static_cast<int>(digits.size()); }
};

void strip_trailing_zeros(Decimal& d) {
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) d.p = 0;
}

// The 16-significant-digit expansion of a finite double (to_chars with a precision is correctly rounded).
Decimal expand(double value) {
  Decimal d;
  d.negative = value < 0.0;
  if (value == 0.0 || !std::isfinite(value)) return d;
  char buf[40];
  const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 15);
  // buf: d.ddddddddddddddde[+-]XX[X]
  const char* c = buf;
  d.digits.reserve(16);
  d.digits += *c++;
  if (*c == '.') ++c;
  while (c < r.ptr && *c != 'e') d.digits += *c++;
  ++c;  // 'e'
  const bool negative_exponent = c < r.ptr && *c == '-';
  if (c < r.ptr && (*c == '-' || *c == '+')) ++c;
  int exponent = 0;
  while (c < r.ptr) exponent = exponent * 10 + (*c++ - '0');
  d.p = (negative_exponent ? -exponent : exponent) + 1;
  strip_trailing_zeros(d);
  return d;
}

// Keeps n significant digits, the first dropped digit deciding (half away from zero, the sign apart).
// n may be 0 or below: the value becomes zero or one unit of the place above its first digit.
void round_to(Decimal& d, int n) {
  if (d.zero() || d.n() <= n) return;
  if (n < 0) {  // below half a unit of the last kept place
    d.digits.clear();
    d.p = 0;
    return;
  }
  const bool up = d.digits[static_cast<std::size_t>(n)] >= '5';
  d.digits.resize(static_cast<std::size_t>(n));
  if (up) {
    int i = n - 1;
    while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') d.digits[static_cast<std::size_t>(i--)] = '0';
    if (i >= 0) {
      ++d.digits[static_cast<std::size_t>(i)];
    } else {  // a run of nines (or nothing kept) becomes 1 at the next higher place
      d.digits.insert(d.digits.begin(), '1');
      ++d.p;
    }
  }
  strip_trailing_zeros(d);
}

// The digit at index i of the expansion (0 is the first significant digit); zeros outside it.
char digit_at(const Decimal& d, int i) {
  return (i >= 0 && i < d.n()) ? d.digits[static_cast<std::size_t>(i)] : '0';
}

std::string exponent_text(int e) {
  std::string s = e < 0 ? "-" : "+";
  const int a = e < 0 ? -e : e;
  if (a < 10) s += '0';
  s += std::to_string(a);
  return s;
}

// Free format with `limit` significant digits (7 for numbers, 16 for the long integer).
std::string free_format(Decimal d, int limit) {
  std::string out = d.negative ? "-" : " ";
  round_to(d, limit);
  if (d.zero()) return " 0";
  const int n = d.n();
  const int p = d.p;
  const int e = p - n;
  if (e >= -limit && e <= limit && p <= limit) {
    if (p <= 0) {
      out += '.';
      out.append(static_cast<std::size_t>(-p), '0');
      out += d.digits;
    } else if (p >= n) {
      out += d.digits;
      out.append(static_cast<std::size_t>(p - n), '0');
    } else {
      out.append(d.digits, 0, static_cast<std::size_t>(p));
      out += '.';
      out.append(d.digits, static_cast<std::size_t>(p));
    }
  } else {
    out += d.digits[0];
    if (n > 1) {
      out += '.';
      out.append(d.digits, 1);
    }
    out += 'E';
    out += exponent_text(p - 1);
  }
  return out;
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

std::string format_number(double value) {
  if (std::isnan(value)) return " NaN";
  if (std::isinf(value)) return value < 0 ? "-Inf" : " Inf";
  return free_format(expand(value), 7);
}

std::string format_long(std::int64_t value) {
  Decimal d;
  d.negative = value < 0;
  // The magnitude as unsigned, so that the lowest int64 has no overflow.
  const std::uint64_t magnitude =
      d.negative ? ~static_cast<std::uint64_t>(value) + 1u : static_cast<std::uint64_t>(value);
  if (magnitude != 0) {
    d.digits = std::to_string(magnitude);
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
