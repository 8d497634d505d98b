#include <gtest/gtest.h>

#include "support/error_code.h"

#include "platform/errors.h"
#include "platform/numbers.h"

namespace sj {
namespace {

TEST(Numbers, RoundHalfEven) {
  struct Case { double in, out; };
  for (const Case& c : {Case{2.5, 2}, {3.5, 4}, {42.5, 42}, {127.5, 128}, {-2.5, -2}, {-3.5, -4}, {0.4, 0},
                        {17.5, 18}, {16.5, 16}, {1.4999, 1}})
    EXPECT_EQ(round_half_even(c.in), c.out) << c.in;
}

using test::code_of;

TEST(Numbers, Int16StoreAndOverflow) {
  EXPECT_EQ(to_int16(32767.4), 32767);
  EXPECT_EQ(to_int16(-32768.0), -32768);
  EXPECT_EQ(code_of([] { to_int16(32767.5); }), 6);  // rounds to 32768
  EXPECT_EQ(code_of([] { to_int16(-32769.0); }), 6);
  EXPECT_EQ(wrap16(2 * 16384 + 1), -32767);
  EXPECT_EQ(wrap16(70000), 4464);
}

TEST(Numbers, CheckedDivision) {
  EXPECT_FLOAT_EQ(checked_div(1.0f, 4.0f), 0.25f);
  EXPECT_EQ(code_of([] { checked_div(3.0f, 0.0f); }), 11);
  EXPECT_EQ(code_of([] { checked_div(0.0f, 0.0f); }), 6);
  EXPECT_EQ(code_of([] { checked_div(3e38f, 1e-10f); }), 6);
  EXPECT_EQ(code_of([] { checked_div_to_single(1.0, 0.0); }), 11);
  EXPECT_EQ(code_of([] { checked_div_to_single(1e300, 1.0); }), 6);
}

}  // namespace
}  // namespace sj
