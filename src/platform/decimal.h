// A finite double as a decimal digit string (sign, significant digits, place of the point), kept in a
// fixed buffer so that formatting a number never allocates. Every rounding of the formatters is done
// on these digits, half away from zero, and never depends on binary arithmetic.
#pragma once
#include <array>
#include <cstddef>

namespace sj::decimal {

// Up to 24 digit characters in place (an expansion has at most 17; rounding adds at most one).
class Digits {
public:
  std::size_t size() const { return len_; }
  bool empty() const { return len_ == 0; }
  const char* data() const { return c_.data(); }
  char& operator[](std::size_t i) { return c_[i]; }
  char operator[](std::size_t i) const { return c_[i]; }
  char back() const { return c_[len_ - 1]; }
  void pop_back() { --len_; }
  void push_back(char ch) {
    if (len_ < c_.size()) c_[len_++] = ch;
  }
  void clear() { len_ = 0; }
  void truncate(std::size_t n) {
    if (n < len_) len_ = n;
  }
  void push_front(char ch);
  // The first digit and then `n` more from `rest` (to_chars' d.ddd form), cut at the capacity.
  void assign(char first, const char* rest, std::size_t n);

private:
  std::array<char, 24> c_{};
  std::size_t len_ = 0;
};

// value = 0.digits x 10^p, digits without trailing zeros. Zero has no digits and p = 0.
struct Decimal {
  bool negative = false;
  Digits digits;
  int p = 0;
  bool zero() const { return digits.empty(); }
  int n() const { return static_cast<int>(digits.size()); }
};

void strip_trailing_zeros(Decimal& d);
// The correctly rounded 16-significant-digit expansion of a finite double.
Decimal expand(double value);
// The shortest digits that read back as the same double.
Decimal shortest(double value);
// Keeps n significant digits, the first dropped digit deciding (half away from zero, the sign apart).
// n may be 0 or below: the value becomes zero or one unit of the place above its first digit.
void round_to(Decimal& d, int n);
// Whether rounding the shortest digits to n places may decide otherwise than rounding the 16-digit
// expansion would: the digits past the n-th lie within a few units of the 16th place of a tie.
bool near_tie(const Decimal& shortest, int n);

}  // namespace sj::decimal
