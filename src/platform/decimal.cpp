#include "platform/decimal.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace sj::decimal {

void Digits::push_front(char ch) {
  if (len_ == c_.size()) --len_;
  for (std::size_t i = len_; i > 0; --i) c_[i] = c_[i - 1];
  c_[0] = ch;
  ++len_;
}

void Digits::assign(char first, const char* rest, std::size_t n) {
  c_[0] = first;
  if (n > c_.size() - 1) n = c_.size() - 1;
  std::memcpy(c_.data() + 1, rest, n);
  len_ = n + 1;
}

void strip_trailing_zeros(Decimal& d) {
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) d.p = 0;
}

namespace {

// Reads to_chars' scientific form d.ddde[+-]XX[X] into d.
void read_scientific(const char* c, const char* end, Decimal& d) {
  const char* e = static_cast<const char*>(std::memchr(c, 'e', static_cast<std::size_t>(end - c)));
  if (!e) e = end;
  const char* rest = c + 1 < e && c[1] == '.' ? c + 2 : c + 1;
  d.digits.assign(*c, rest, static_cast<std::size_t>(e - rest));
  c = e < end ? e + 1 : end;
  const bool negative_exponent = c < end && *c == '-';
  if (c < end && (*c == '-' || *c == '+')) ++c;
  int exponent = 0;
  while (c < end) exponent = exponent * 10 + (*c++ - '0');
  d.p = (negative_exponent ? -exponent : exponent) + 1;
  strip_trailing_zeros(d);
}

}  // namespace

Decimal expand(double value) {
  Decimal d;
  d.negative = value < 0.0;
  if (value == 0.0 || !std::isfinite(value)) return d;
  char buf[40];
  const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 15);
  read_scientific(buf, r.ptr, d);
  return d;
}

Decimal shortest(double value) {
  Decimal d;
  d.negative = value < 0.0;
  if (value == 0.0 || !std::isfinite(value)) return d;
  char buf[40];
  const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
  read_scientific(buf, r.ptr, d);
  return d;
}

void round_to(Decimal& d, int n) {
  if (d.zero() || d.n() <= n) return;
  if (n < 0) {  // below half a unit of the last kept place
    d.digits.clear();
    d.p = 0;
    return;
  }
  const bool up = d.digits[static_cast<std::size_t>(n)] >= '5';
  d.digits.truncate(static_cast<std::size_t>(n));
  if (up) {
    int i = n - 1;
    while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') d.digits[static_cast<std::size_t>(i--)] = '0';
    if (i >= 0) {
      ++d.digits[static_cast<std::size_t>(i)];
    } else {  // a run of nines (or nothing kept) becomes 1 at the next higher place
      d.digits.push_front('1');
      ++d.p;
    }
  }
  strip_trailing_zeros(d);
}

bool near_tie(const Decimal& s, int n) {
  if (n < 0 || s.n() <= n) return false;
  // The digits from place n + 1 to n + 10, as a number against the tie 5000000000. The shortest
  // digits and the 16-digit expansion both lie within about one unit of the 16th place of the exact
  // value (an ulp is at most 2.3 units there), so they differ by less than three such units; with n
  // at 7 or more, one unit of the 16th place is at most 10 units of the 17th, which this counts in.
  std::int64_t tail = 0;
  for (int k = n; k < n + 10; ++k) tail = tail * 10 + (k < s.n() ? s.digits[static_cast<std::size_t>(k)] - '0' : 0);
  constexpr std::int64_t tie = 5000000000;
  constexpr std::int64_t margin = 100;
  return tail > tie - margin && tail < tie + margin;
}

}  // namespace sj::decimal
