// The shortest digits stand in for the 16-digit expansion when a number is rounded to seven places:
// the two must round alike wherever near_tie lets the shortest ones through.
#include "platform/decimal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

namespace sj::decimal {
namespace {

std::string text(const Decimal& d) {
  return std::string(d.negative ? "-" : "+") + std::string(d.digits.data(), d.digits.size()) + "e" +
         std::to_string(d.p);
}

// Returns an empty string when the two agree (or the shortest digits are not used), else the value.
std::string disagreement(double v) {
  Decimal full = expand(v);
  round_to(full, 7);
  Decimal s = shortest(v);
  if (near_tie(s, 7)) return "";
  round_to(s, 7);
  if (text(full) == text(s)) return "";
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return std::string(buf) + ": " + text(full) + " vs " + text(s);
}

TEST(ShortestDigits, RoundLikeTheSixteenDigitExpansion) {
  int failures = 0;
  auto check = [&](double v) {
    std::string why = disagreement(v);
    if (!why.empty() && ++failures <= 5) ADD_FAILURE() << why;
  };
  // Singles across their whole range, as the program holds them.
  for (std::uint64_t b = 0; b < (std::uint64_t{1} << 32); b += 4093) {
    const auto bits = static_cast<std::uint32_t>(b);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    if (std::isfinite(f)) check(static_cast<double>(f));
  }
  // Decimal ties at the eighth digit and their neighbours, where the two could part.
  std::mt19937_64 random(15);
  for (int i = 0; i < 100000; ++i) {
    const double digits = static_cast<double>(random() % 100000000 * 10 + 5);
    const double tie = digits * std::pow(10.0, static_cast<int>(random() % 40) - 24);
    check(tie);
    check(std::nextafter(tie, 0.0));
    check(std::nextafter(tie, 1e300));
  }
  EXPECT_EQ(failures, 0);
}

TEST(ShortestDigits, NearTieTakesTheSlowPathOnlyNearATie) {
  EXPECT_TRUE(near_tie(shortest(1.2345675), 7));
  EXPECT_TRUE(near_tie(shortest(8388607.5), 7));
  EXPECT_FALSE(near_tie(shortest(10.45), 7));
  EXPECT_FALSE(near_tie(shortest(static_cast<double>(10.45f)), 7));
  EXPECT_FALSE(near_tie(shortest(0.5), 7));
}

}  // namespace
}  // namespace sj::decimal
