// Sums and products of the reports in single precision: a result too large for a single is the
// program's overflow (error 6), never an infinity drawn or printed as if it were a value.
#pragma once
#include <cmath>

#include "platform/errors.h"

namespace sj {

inline float checked_sum(float a, float b) {
  const float r = a + b;
  if (!std::isfinite(r)) raise_error(err::overflow);
  return r;
}

inline float checked_product(float a, float b) {
  const float r = a * b;
  if (!std::isfinite(r)) raise_error(err::overflow);
  return r;
}

}  // namespace sj
