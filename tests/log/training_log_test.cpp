// The derived pace fields and clearing the log.
#include <gtest/gtest.h>

#include "log/training_log.h"
#include "platform/errors.h"
#include "support/error_code.h"

namespace sj {
namespace {

TEST(DerivePace, Examples) {
  struct Case {
    const char* id;
    float miles, minutes, seconds;
    float pace_minutes, pace_seconds;
  };
  const Case cases[] = {
      {"6.2-in-45:30", 6.2f, 45, 30, 7, 20},
      {"half-to-even-down", 8, 59, 0, 7, 22},    // 7.375: 22.5 -> 22
      {"half-to-even-up", 2, 15, 15, 7, 38},     // 7.625: 37.5 -> 38
      {"sixty-carries", 1, 7, 59.8f, 8, 0},      // 7.99667: 59.8 -> 60 -> 8:00
      {"whole", 10, 80, 0, 8, 0},
      {"negative-time", 1, -7, -30, -8, 30},     // floor of -7.5 is -8
  };
  for (const Case& c : cases) {
    LogEntry e;
    e.miles = c.miles;
    e.minutes = c.minutes;
    e.seconds = c.seconds;
    derive_pace(e);
    EXPECT_EQ(e.pace_minutes, c.pace_minutes) << c.id;
    EXPECT_EQ(e.pace_seconds, c.pace_seconds) << c.id;
  }
  LogEntry e;
  e.miles = 6.2f;
  e.minutes = 45;
  e.seconds = 30;
  derive_pace(e);
  EXPECT_EQ(e.pace, static_cast<float>((30.0 / 60.0 + 45.0) / static_cast<double>(6.2f)));
}

TEST(DerivePace, ZeroMiles) {
  const struct {
    const char* id;
    float minutes, seconds;
    int code;
  } cases[] = {{"time", 45, 30, err::division_by_zero}, {"no-time", 0, 0, err::overflow}};
  for (const auto& c : cases) {
    LogEntry e;
    e.minutes = c.minutes;
    e.seconds = c.seconds;
    EXPECT_EQ(test::code_of([&] { derive_pace(e); }), c.code) << c.id;
  }
}

TEST(ClearLog, StoredFieldsOnly) {
  TrainingLog log;
  log[365].run_type = "R";
  log[365].month = 12;
  log[365].miles = 3;
  log[365].pace = 7.5f;
  log[0].seconds = 1;
  clear_log(log);
  EXPECT_EQ(log[365].run_type, "");
  EXPECT_EQ(log[365].month, 0);
  EXPECT_EQ(log[365].miles, 0);
  EXPECT_EQ(log[0].seconds, 0);
  EXPECT_EQ(log[365].pace, 7.5f);  // derived fields are left alone
}

}  // namespace
}  // namespace sj
