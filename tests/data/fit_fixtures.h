// The FIT files the decoder's tests read: each built by FitWriter, and the same bytes are kept under
// tests/data/fixtures/ (checked there once against the FIT reference SDK).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "data/fit_writer.h"

namespace sj::test {

inline constexpr std::int64_t may_12_0630 = 1715495400;  // 2024-05-12 06:30:00 UTC
inline constexpr std::int64_t dec_31_2350 = 1704066600;  // 2023-12-31 23:50:00 UTC

namespace fit_message {
inline constexpr std::uint16_t file_id = 0, session = 18, lap = 19, record = 20, event = 21, activity = 34,
                               field_description = 206, developer_data_id = 207;
}

// The session fields a watch writes, in a watch's order: timestamp, start_time, total_elapsed_time,
// total_timer_time, total_distance, sport, sub_sport.
inline std::vector<FitWriter::Field> session_fields() {
  using namespace fit_type;
  return {{253, 4, uint32}, {2, 4, uint32}, {7, 4, uint32}, {8, 4, uint32}, {9, 4, uint32}, {5, 1, enum_},
          {6, 1, enum_}};
}
inline std::vector<std::uint64_t> session_values(std::int64_t start, double seconds, double metres, int sport,
                                                 int sub_sport = 0) {
  auto timer = static_cast<std::uint64_t>(seconds * 1000 + 0.5);
  return {fit_time(start) + static_cast<std::uint64_t>(seconds), fit_time(start), timer + 12000, timer,
          static_cast<std::uint64_t>(metres * 100 + 0.5), static_cast<std::uint64_t>(sport),
          static_cast<std::uint64_t>(sub_sport)};
}

inline void file_id(FitWriter& w, unsigned local, std::int64_t created, bool big_endian = false) {
  using namespace fit_type;
  // type (4: activity), manufacturer (255: development), product, time_created
  w.define(local, fit_message::file_id, {{0, 1, enum_}, {1, 2, uint16}, {2, 2, uint16}, {4, 4, uint32}}, big_endian);
  w.data(local, {4, 255, 1, fit_time(created)});
}

// A 5-mile run of 45:30.4 on 12 May 2024: file id, a few records, the session.
inline FitWriter single_run(bool big_endian) {
  using namespace fit_type;
  FitWriter w;
  file_id(w, 0, may_12_0630, big_endian);
  w.define(1, fit_message::record, {{253, 4, uint32}, {5, 4, uint32}, {3, 1, uint8}}, big_endian);
  for (int i = 0; i < 4; ++i) w.data(1, {fit_time(may_12_0630 + 600 * i), 220000u * i, 140u + i});
  w.define(2, fit_message::session, session_fields(), big_endian);
  w.data(2, session_values(may_12_0630, 2730.4, 8046.72, 1));
  return w;
}

// Developer fields (described by developer data id and field description messages) on records and on the
// session.
inline FitWriter developer() {
  using namespace fit_type;
  FitWriter w;
  file_id(w, 0, dec_31_2350);
  w.define(1, fit_message::developer_data_id, {{3, 1, uint8}});
  w.data(1, {0});
  w.define(1, fit_message::field_description, {{0, 1, uint8}, {1, 1, uint8}, {2, 1, uint8}, {3, 8, string}});
  w.data(1, {0, 0, uint16, 0x7265776f70ull});  // "power"
  w.data(1, {0, 1, uint8, 0x6e696b73ull});      // "skin"
  w.define(2, fit_message::record, {{253, 4, uint32}, {5, 4, uint32}}, false, {2, 1});
  for (unsigned i = 0; i <= 4; ++i) w.data(2, {fit_time(dec_31_2350) + 100 * i, 30000u * i});
  w.define(1, fit_message::session, session_fields(), false, {2, 1});
  w.data(1, session_values(dec_31_2350, 400, 1200.5, 1, 45));
  return w;
}

// Records under compressed timestamp headers, across a wrap of the 5-bit offset; the session itself comes
// under a compressed header.
inline FitWriter compressed() {
  using namespace fit_type;
  FitWriter w;
  file_id(w, 0, dec_31_2350);
  w.define(2, fit_message::record, {{253, 4, uint32}, {5, 4, uint32}});
  w.data(2, {fit_time(dec_31_2350), 0});
  w.define(3, fit_message::record, {{5, 4, uint32}});
  for (unsigned i = 1; i <= 40; ++i) w.compressed(3, (fit_time(dec_31_2350) + 10 * i) & 0x1F, {300u * i});
  // Under a compressed header the timestamp is the header's, so the message carries no field 253.
  auto fields = session_fields();
  fields.erase(fields.begin());
  auto values = session_values(dec_31_2350, 400, 1200.5, 1, 45);
  values.erase(values.begin());
  w.define(1, fit_message::session, fields);
  w.compressed(1, (fit_time(dec_31_2350) + 400) & 0x1F, values);
  return w;
}

// A run, a ride and a run again, one session each, with local types redefined between the legs.
inline FitWriter multisport() {
  using namespace fit_type;
  FitWriter w;
  file_id(w, 0, may_12_0630);
  std::int64_t t = may_12_0630;
  const struct { double seconds, metres; int sport; } legs[] = {{1500, 5000, 1}, {3600, 30000, 2}, {1320, 4000, 1}};
  for (const auto& leg : legs) {
    w.define(0, fit_message::record, {{253, 4, uint32}, {5, 4, uint32}});
    w.data(0, {fit_time(t), 0});
    w.define(0, fit_message::session, session_fields());
    w.data(0, session_values(t, leg.seconds, leg.metres, leg.sport));
    t += static_cast<std::int64_t>(leg.seconds) + 60;
  }
  return w;
}

struct FixtureFile {
  const char* name;
  std::vector<unsigned char> bytes;
};

inline std::vector<unsigned char> concat(std::vector<unsigned char> a, const std::vector<unsigned char>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

inline std::vector<FixtureFile> fixture_files() {
  return {
      {"run_little_endian.fit", single_run(false).file()},
      {"run_big_endian_12_byte_header.fit", single_run(true).file(12)},
      {"developer_fields.fit", developer().file(14, false)},
      {"compressed_timestamps.fit", compressed().file()},
      {"multisport.fit", multisport().file()},
      {"chained.fit", concat(single_run(false).file(), developer().file())},
  };
}

}  // namespace sj::test
