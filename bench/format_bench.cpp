// Cost of the number formatters, with the C library's "%.7g" and std::to_chars timed beside them on the
// same values as a yardstick.
#include <benchmark/benchmark.h>

#include <array>
#include <charconv>
#include <cstdio>
#include <vector>

#include "platform/format.h"
#include "platform/line_input.h"

namespace {

// Values of the kind the screens show: miles, paces, times, dates, a few large and small ones.
const std::vector<double>& sample_values() {
  static const std::vector<double> values = [] {
    std::vector<double> v;
    const float raw[] = {10.45f, 7.533333f, 3.1f, 26.2f, 45.0f, 0.5f, 1234567.0f, 12345678.0f,
                         0.012345678f, 88.0f, 6.2f, 1.0f / 3.0f, 9.96f, 123.45f, 0.0f, -5.0f};
    for (float f : raw) v.push_back(static_cast<double>(f));
    return v;
  }();
  return values;
}

void BM_format_number(benchmark::State& state) {
  const auto& values = sample_values();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(sj::format_number(values[i++ % values.size()]));
  }
}
BENCHMARK(BM_format_number);

void BM_printf_7g(benchmark::State& state) {
  const auto& values = sample_values();
  std::size_t i = 0;
  std::array<char, 32> buf{};
  for (auto _ : state) {
    int n = std::snprintf(buf.data(), buf.size(), "%.7g", values[i++ % values.size()]);
    benchmark::DoNotOptimize(n);
    benchmark::DoNotOptimize(buf);
  }
}
BENCHMARK(BM_printf_7g);

void BM_to_chars_general_7(benchmark::State& state) {
  const auto& values = sample_values();
  std::size_t i = 0;
  std::array<char, 32> buf{};
  for (auto _ : state) {
    auto r = std::to_chars(buf.data(), buf.data() + buf.size(), values[i++ % values.size()],
                           std::chars_format::general, 7);
    benchmark::DoNotOptimize(r.ptr);
    benchmark::DoNotOptimize(buf);
  }
}
BENCHMARK(BM_to_chars_general_7);

void BM_to_chars_shortest_float(benchmark::State& state) {
  const auto& values = sample_values();
  std::size_t i = 0;
  std::array<char, 32> buf{};
  for (auto _ : state) {
    auto r = std::to_chars(buf.data(), buf.data() + buf.size(), static_cast<float>(values[i++ % values.size()]));
    benchmark::DoNotOptimize(r.ptr);
    benchmark::DoNotOptimize(buf);
  }
}
BENCHMARK(BM_to_chars_shortest_float);

// One row of the month table: eight numbers through the table template.
void BM_format_using_table_row(benchmark::State& state) {
  const std::array<sj::UsingValue, 8> row{3.0, 5.0, 88.0, static_cast<double>(10.5f), 45.0, 30.0, 4.0, 20.0};
  for (auto _ : state) {
    benchmark::DoNotOptimize(sj::format_using("##/##/##    ##.#   ###:##    ##:##", row));
  }
}
BENCHMARK(BM_format_using_table_row);

// The same eight numbers as "%2.0f"-style printf fields, as a yardstick for the row.
void BM_printf_table_row(benchmark::State& state) {
  std::array<char, 64> buf{};
  for (auto _ : state) {
    int n = std::snprintf(buf.data(), buf.size(), "%2.0f/%2.0f/%2.0f    %4.1f   %3.0f:%2.0f    %2.0f:%2.0f", 3.0,
                          5.0, 88.0, static_cast<double>(10.5f), 45.0, 30.0, 4.0, 20.0);
    benchmark::DoNotOptimize(n);
    benchmark::DoNotOptimize(buf);
  }
}
BENCHMARK(BM_printf_table_row);

void BM_format_using_one_field(benchmark::State& state) {
  const auto& values = sample_values();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(sj::format_using("###.#", {values[i++ % values.size()]}));
  }
}
BENCHMARK(BM_format_using_one_field);

void BM_scan_number(benchmark::State& state) {
  const char* const texts[] = {"10.45", "88", "6 .2", "1E1", "-3.25", "12345678", ".5", "26.2"};
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(sj::scan_number(texts[i++ % 8]));
  }
}
BENCHMARK(BM_scan_number);

}  // namespace
