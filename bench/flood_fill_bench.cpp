// flood_fill of the whole empty screen: the largest area a fill can cover, 128000 pixels.
#include <benchmark/benchmark.h>

#include "platform/screen.h"

namespace {

void BM_FloodFillWholeScreen(benchmark::State& state) {
  sj::Screen screen;
  screen.set_screen_mode(2);
  for (auto _ : state) {
    state.PauseTiming();
    screen.clear_screen();
    state.ResumeTiming();
    screen.flood_fill(320, 100);
    benchmark::DoNotOptimize(screen.bitmap().data());
  }
  state.SetItemsProcessed(state.iterations() * sj::Screen::width * sj::Screen::height);
}
BENCHMARK(BM_FloodFillWholeScreen)->Unit(benchmark::kMicrosecond);

// The same inside a comb of vertical walls, so the fill turns at every tooth.
void BM_FloodFillComb(benchmark::State& state) {
  sj::Screen screen;
  screen.set_screen_mode(2);
  for (auto _ : state) {
    state.PauseTiming();
    screen.clear_screen();
    for (int x = 10; x < 630; x += 20) screen.draw_line(x, 0, x, 190);
    for (int x = 20; x < 630; x += 20) screen.draw_line(x, 10, x, 199);
    state.ResumeTiming();
    screen.flood_fill(5, 5);
    benchmark::DoNotOptimize(screen.bitmap().data());
  }
}
BENCHMARK(BM_FloodFillComb)->Unit(benchmark::kMicrosecond);

}  // namespace
