#include "platform/numbers.h"

#include <cmath>
#include <limits>

#include "platform/errors.h"

namespace sj {

double round_half_even(double v) {
  if (!std::isfinite(v)) return v;
  double r = std::round(v);  // halves away from zero
  if (std::fabs(r - v) == 0.5) r = 2.0 * std::round(v / 2.0);
  return r;
}

std::int16_t to_int16(double v) {
  if (std::isnan(v)) raise_error(err::overflow);
  double r = round_half_even(v);
  if (r < -32768.0 || r > 32767.0) raise_error(err::overflow);
  return static_cast<std::int16_t>(r);
}

std::int16_t wrap16(std::int32_t v) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(v) & 0xFFFFu));
}

float to_single(double v) {
  if (!std::isfinite(v)) raise_error(err::overflow);
  if (std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max())) {
    // Values that round to FLT_MAX still fit.
    float f = static_cast<float>(v);
    if (std::isinf(f)) raise_error(err::overflow);
    return f;
  }
  return static_cast<float>(v);
}

float checked_div_to_single(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) raise_error(err::overflow);
  if (b == 0.0) raise_error(a == 0.0 ? err::overflow : err::division_by_zero);
  return to_single(a / b);
}

float checked_div(float a, float b) {
  if (b == 0.0f) raise_error(a == 0.0f ? err::overflow : err::division_by_zero);
  float r = a / b;
  if (!std::isfinite(r)) raise_error(err::overflow);
  return r;
}

double floor_value(double v) { return std::floor(v); }

}  // namespace sj
