// The arithmetic rules of the program: singles are float, counters int16_t; a real stored into an
// integer rounds half to even and overflows with error 6; division faults are errors, never NaN or inf.
#pragma once
#include <cstdint>

namespace sj {

// Nearest whole number, an exact half going to the even neighbour (2.5 -> 2, 3.5 -> 4).
double round_half_even(double v);

// A real stored into a 16-bit integer: rounded half to even; outside -32768..32767 (or NaN) is error 6.
std::int16_t to_int16(double v);

// 16-bit integer arithmetic that wraps around (used where the program relies on it).
std::int16_t wrap16(std::int32_t v);

// Single-precision division: x/0 is error 11, 0/0 error 6, a result that overflows error 6.
float checked_div(float a, float b);
// The same in double precision, the result narrowed to a single (overflow of the single is error 6).
float checked_div_to_single(double a, double b);

// A double narrowed to a single; a finite value outside the single range (or NaN/inf) is error 6.
float to_single(double v);

// floor as the program's INT: largest whole number not above v.
double floor_value(double v);

}  // namespace sj
