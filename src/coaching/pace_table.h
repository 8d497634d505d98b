// The built-in pace table of the coaching advice, keyed by a 10 km time in whole minutes, and the
// interval split times taken from a row.
#pragma once
#include <array>
#include <cstdint>

namespace sj {

struct PaceRow {
  std::int16_t ten_k_minutes;
  std::int16_t interval_minutes, interval_seconds;  // interval workout pace per mile
  std::int16_t even_minutes, even_seconds;          // steady run; also the fastest easy pace
  std::int16_t easy_minutes, easy_seconds;          // the slowest easy pace
};

inline constexpr int pace_rows = 34;
extern const std::array<PaceRow, pace_rows> pace_table;

// The 10 km time the table is searched with: a 5 km time doubles plus one in 16-bit arithmetic (a time
// of 16384 or more wraps to a negative value); anything above 60 becomes 60.
std::int16_t ten_k_time(std::int16_t typed, bool five_k);

// The first row whose key equals the time; the last row read (60 minutes) when none does.
const PaceRow& find_pace_row(std::int16_t ten_k_minutes);

struct Split {
  std::int16_t minutes = 0, seconds = 0;
};

struct Splits {
  Split split_880, split_440;
};

// The interval pace rounded to whole minutes, then halved and quartered.
Splits interval_splits(const PaceRow& row);

}  // namespace sj
