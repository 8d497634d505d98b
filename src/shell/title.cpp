// The title screen: the product name in block letters built from runs of half blocks and blanks.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "program/waits.h"
#include "shell/shell.h"

namespace sj {

namespace {

constexpr std::uint8_t half_block = 221;

// Six-row block letters; '#' is one half-block column.
struct Letter {
  char name;
  std::array<std::string_view, 6> rows;
};

constexpr std::array<Letter, 6> first_line{{
    {'S', {".######", "#......", ".#####.", "......#", "......#", "######."}},
    {'T', {"#######", "...#...", "...#...", "...#...", "...#...", "...#..."}},
    {'R', {"######.", "#.....#", "######.", "#...#..", "#....#.", "#.....#"}},
    {'I', {"#######", "...#...", "...#...", "...#...", "...#...", "#######"}},
    {'D', {"#####..", "#....#.", "#.....#", "#.....#", "#....#.", "#####.."}},
    {'E', {"#######", "#......", "#####..", "#......", "#......", "#######"}},
}};

constexpr std::array<Letter, 7> second_line{{
    {'J', {"####", "...#", "...#", "...#", "#..#", ".##."}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'R', {"####.", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'N', {"#...#", "##..#", "#.#.#", "#.#.#", "#..##", "#...#"}},
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#####"}},
}};

// One banner run: `count` half blocks, or `count` blanks.
struct BannerRun {
  bool block;
  int count;
};

// The location code of a run: each size of run is its own step of the start-up.
Location run_location(const BannerRun& run) {
  if (run.block) {
    switch (run.count) {
      case 1: return Location::banner_blocks_1;
      case 2: return Location::banner_blocks_2;
      case 3: return Location::banner_blocks_3;
      case 4: return Location::banner_blocks_4;
      default: return Location::banner_blocks_6;
    }
  }
  switch (run.count) {
    case 1: return Location::banner_blanks_1;
    case 2: return Location::banner_blanks_2;
    case 3: return Location::banner_blanks_3;
    case 4: return Location::banner_blanks_4;
    case 5: return Location::banner_blanks_5;
    case 6: return Location::banner_blanks_6;
    default: return Location::main_menu;  // 7
  }
}

// Splits a stretch into the run sizes there are: blocks of 1, 2, 3, 4 or 6; blanks of 1 to 7.
void add_runs(std::vector<BannerRun>& runs, bool block, int length) {
  while (length > 0) {
    int n = block ? (length >= 6 ? 6 : (length >= 4 ? 4 : length)) : (length >= 7 ? 7 : length);
    runs.push_back({block, n});
    length -= n;
  }
}

template <std::size_t N>
std::string line_row(const std::array<Letter, N>& letters, int row, int gap) {
  std::string text;
  for (std::size_t i = 0; i < N; ++i) {
    if (i) text.append(static_cast<std::size_t>(gap), '.');
    text += letters[i].rows[static_cast<std::size_t>(row)];
  }
  return text;
}

// The runs that draw `pattern` from `start_column`, where the pattern itself begins at `pattern_column`.
std::vector<BannerRun> row_runs(std::string_view pattern, int pattern_column, int start_column) {
  std::vector<BannerRun> runs;
  add_runs(runs, false, pattern_column - start_column);
  std::size_t i = 0;
  while (i < pattern.size()) {
    bool block = pattern[i] == '#';
    std::size_t j = i;
    while (j < pattern.size() && (pattern[j] == '#') == block) ++j;
    add_runs(runs, block, static_cast<int>(j - i));
    i = j;
  }
  return runs;
}

void draw_row(Program& p, int row, int start_column, const std::vector<BannerRun>& runs) {
  p.location_code = Location::start_up;
  p.screen.locate(row, start_column);
  for (const BannerRun& run : runs) {
    p.location_code = run_location(run);
    const char c = run.block ? static_cast<char>(half_block) : ' ';
    p.screen.print_text(std::string(static_cast<std::size_t>(run.count), c), PrintEnd::stay);
  }
  p.location_code = Location::start_up;
}

}  // namespace

void title_screen(Program& p) {
  p.screen.clear_screen();
  // First line of the name: rows 2 to 7 from column 13.
  for (int r = 0; r < 6; ++r) draw_row(p, 2 + r, 13, row_runs(line_row(first_line, r, 2), 13, 13));
  // Second line: rows 10 to 15, starting at columns 21, 20, 19, 19, 20, 21 and ending at column 60.
  constexpr std::array<int, 6> starts{21, 20, 19, 19, 20, 21};
  for (int r = 0; r < 6; ++r) {
    const int start = starts[static_cast<std::size_t>(r)];
    draw_row(p, 10 + r, start, row_runs(line_row(second_line, r, 1), 21, start));
  }
  p.screen.locate(24, 50);
  p.screen.print_text("TYPE ANY KEY TO CONTINUE", PrintEnd::stay);
}

}  // namespace sj
