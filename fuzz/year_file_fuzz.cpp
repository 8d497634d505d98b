// Any bytes as a year file, read record by record the way a load does: each record is read or the read
// ends with the program's own code (62 a record cut short, 6 a number too large), never a crash, a hang or
// an allocation that grows with the file. The same bytes through a real file give the same records.
// Another mode writes one record of answers data entry accepts and reads it back, and the last loads the
// bytes as the year and shows each report of it: every failure on the way is one of the program's codes.
#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "coaching/coaching.h"
#include "entry/load_year.h"
#include "log/year_file.h"
#include "log/year_record.h"
#include "platform/errors.h"
#include "platform/format.h"
#include "platform/line_input.h"
#include "reports/reports.h"
#include "program/program.h"
#include "support/test_host.h"

namespace {

// The records a load would read, and the code it stopped with (0: the end of the file).
struct Reading {
  std::vector<sj::StoredFields> records;
  int code = 0;
};

bool same(const sj::StoredFields& a, const sj::StoredFields& b) {
  auto eq = [](float x, float y) { return std::memcmp(&x, &y, sizeof x) == 0; };
  return a.run_type == b.run_type && eq(a.month, b.month) && eq(a.day, b.day) && eq(a.year, b.year) &&
         eq(a.miles, b.miles) && eq(a.minutes, b.minutes) && eq(a.seconds, b.seconds);
}

// Reads until the end rules stop it. A record that reads no byte at all would make a load spin for ever.
template <typename Source, typename Position>
Reading read_all(Source& in, Position position) {
  Reading r;
  try {
    while (in.peek() != -1) {
      const auto before = position();
      r.records.push_back(sj::parse_record(in));
      if (position() == before) __builtin_trap();
      if (r.records.back().run_type.size() > sj::max_field_bytes) __builtin_trap();
    }
  } catch (const sj::ProgramError& e) {
    if (e.code() != sj::err::input_past_end && e.code() != sj::err::overflow) __builtin_trap();
    r.code = e.code();
  }
  return r;
}

// A source that counts what it has read, so progress can be checked.
class CountingSource : public sj::ByteSource {
public:
  explicit CountingSource(std::string_view bytes) : inner_(bytes) {}
  int peek() override { return inner_.peek(); }
  void advance() override {
    if (inner_.peek() == -1) __builtin_trap();  // reading past the end
    inner_.advance();
    ++read_;
  }
  std::size_t read() const { return read_; }

private:
  sj::TextSource inner_;
  std::size_t read_ = 0;
};

// The bytes through the file layer: a file in memory, opened by name like a year file.
Reading read_through_file(const std::string& bytes) {
  const int fd = memfd_create("year", MFD_CLOEXEC);
  if (fd < 0) __builtin_trap();
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) __builtin_trap();
    done += static_cast<std::size_t>(n);
  }
  Reading r;
  {
    auto file = sj::YearFile::open_for_reading("/proc/self/fd/" + std::to_string(fd));
    std::size_t steps = 0;
    r = read_all(*file, [&] { return steps++; });  // progress is checked on the memory source
  }
  ::close(fd);
  return r;
}

// The input with one of its bytes stretched into a long run (a huge line, a file without line ends)
// that the fuzzer's length limit would never reach: two bytes of count, one of place, then the text.
std::string stretched(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return std::string(reinterpret_cast<const char*>(data), size);
  const std::size_t count = (static_cast<std::size_t>(data[0]) << 8 | data[1]) * 2;  // up to 128 kB
  const std::string rest(reinterpret_cast<const char*>(data + 3), size - 3);
  const std::size_t at = rest.empty() ? 0 : data[2] % rest.size();
  const char filler = rest.empty() ? 'T' : rest[at];
  return rest.substr(0, at) + std::string(count, filler) + rest.substr(at);
}

void read_any_bytes(const std::string& bytes) {
  CountingSource in(bytes);
  const Reading memory = read_all(in, [&] { return in.read(); });
  const Reading file = read_through_file(bytes);
  if (memory.code != file.code || memory.records.size() != file.records.size()) __builtin_trap();
  for (std::size_t i = 0; i < memory.records.size(); ++i)
    if (!same(memory.records[i], file.records[i])) __builtin_trap();
}

// Mode 1: a record written from answers that data entry takes reads back as that one record, each
// value to the seven digits it was written with.
class Bytes {
public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  float single() {
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits = bits << 8 | byte();
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
  }
  std::uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  // A typed answer: no control characters (the line editor takes none), at most 255 of them.
  std::string text() {
    const std::size_t length = byte() % 40;
    std::string t;
    for (std::size_t i = 0; i < length && pos_ < size_; ++i) {
      const std::uint8_t c = byte();
      if (c >= 32 && c != 127) t += static_cast<char>(c);
    }
    return t;
  }

private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

bool close_enough(float written, float read) {
  if (written == read) return true;
  const double w = written, r = read;
  return std::fabs(w - r) <= 1e-6 * std::fabs(w) + 1e-44;
}

void round_trip(const std::uint8_t* data, std::size_t size) {
  Bytes in(data, size);
  std::string run_type = in.text();
  std::string year_text = in.text();
  float v[5];
  for (float& x : v) x = in.single();
  for (float x : v)
    if (!std::isfinite(x)) return;  // a typed single is always finite
  // What data entry refuses: a comma or leading quote in the run type, a year text outside 1 to 99 or
  // holding a separator, miles that are not above zero; the line editor drops leading blanks.
  const auto first = run_type.find_first_not_of(' ');
  run_type = first == std::string::npos ? "" : run_type.substr(first);
  if (run_type.find(',') != std::string::npos || (!run_type.empty() && run_type.front() == '"')) return;
  const double year = sj::text_to_number(year_text);
  if (!(year >= 1 && year <= 99) || year_text.find_first_of(" \t,\"") != std::string::npos) return;
  if (!(v[2] > 0.0f)) return;

  const std::string record = sj::format_record(run_type, v[0], v[1], year_text, v[2], v[3], v[4]);
  CountingSource src(record);
  sj::StoredFields f;
  try {
    f = sj::parse_record(src);
  } catch (const sj::ProgramError&) {
    __builtin_trap();  // a confirmed run that cannot be read back makes the whole year unreadable
  }
  if (src.peek() != -1 || src.read() != record.size()) __builtin_trap();  // one record, all of it
  const auto last = run_type.find_last_not_of(' ');
  const std::string kept_type = last == std::string::npos ? "" : run_type.substr(0, last + 1);
  if (f.run_type != kept_type) __builtin_trap();
  if (!close_enough(static_cast<float>(year), f.year)) __builtin_trap();
  const float read[5] = {f.month, f.day, f.miles, f.minutes, f.seconds};
  for (int i = 0; i < 5; ++i)
    if (!close_enough(v[i], read[i])) __builtin_trap();
}

// The year as the program loads it (the real load_year over a real file), then the reports on it, each
// with the month typed and a key to end it, and the coaching advice with a race time.
bool is_program_code(int code) {
  switch (code) {
    case 5: case 6: case 11: case 13: case 52: case 53: case 57: case 61: case 62: case 64: case 67: case 70:
    case 75: case 76:
      return true;
    default:
      return false;
  }
}

void load_and_show(const std::uint8_t* data, std::size_t size) {
  // The year file lies in a directory of this process, named by its whole path at the year prompt (the
  // fuzzer's own files are relative to the current directory, which stays), removed when the fuzzer exits.
  static char directory[] = "/tmp/sj-year-fuzz-XXXXXX";
  static const bool have_directory = [] {
    if (::mkdtemp(directory) == nullptr) return false;
    std::atexit([] {
      ::unlink((std::string(directory) + "/88.DAT").c_str());
      ::rmdir(directory);
    });
    return true;
  }();
  if (!have_directory || size < 2) return;
  const std::string year = std::string(directory) + "/88";
  const int month = data[0] % 14;  // 0 and 13 are asked again
  const bool mouse = (data[1] & 1) != 0;
  {
    std::ofstream out(year + ".DAT", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data + 2), static_cast<std::streamsize>(size - 2));
  }
  void (*const reports[])(sj::Program&) = {sj::month_table, sj::month_graph, sj::year_graph, sj::race_table,
                                          sj::coaching_advice};
  for (auto* report : reports) {
    sj::test::TestHost host;
    sj::Machine machine(host, sj::MachineOptions{true, mouse});
    sj::Program p(machine);
    machine.screen.set_screen_mode(2);
    host.line(year);
    try {
      sj::load_year(p);
    } catch (const sj::ProgramError& e) {
      if (!is_program_code(e.code())) __builtin_trap();
      return;  // the handler ends the program here: no report to show
    } catch (const sj::ProgramEnd&) {
      return;  // the notice of runs left out waits for a key
    }
    // The month (asked again until it is one), a race time, the 5K or 10K choice, keys to end the waits.
    host.line(std::to_string(month)).line("12").line("5").key((data[1] & 2) != 0 ? "a" : "b");
    host.key("x").key("x").key("x");
    if (mouse) host.mouse(249, 62, 1).mouse(249, 62, 0);
    try {
      report(p);
    } catch (const sj::ProgramError& e) {
      if (!is_program_code(e.code())) __builtin_trap();
    } catch (const sj::ProgramEnd&) {
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The first byte picks the mode: the bytes as they are, stretched, a written record read back, or the
  // bytes loaded as a year and shown.
  if (size == 0) return 0;
  switch (data[0] % 4) {
    case 0: read_any_bytes(std::string(reinterpret_cast<const char*>(data + 1), size - 1)); break;
    case 1: read_any_bytes(stretched(data + 1, size - 1)); break;
    case 2: round_trip(data + 1, size - 1); break;
    default: load_and_show(data + 1, size - 1); break;
  }
  return 0;
}
