// The areas of the program: the number the error screen prints beside the error code, which tells in
// which part of the program a failure arose. Every step sets the code of the area it lies in.
#pragma once
#include <cstdint>

namespace sj {

enum class Location : std::int16_t {
  // Start-up up to and including the switch to the graphics mode (not its banner runs or its wait).
  start_up = 0,
  // The title's banner runs: each size of run of half blocks, and of blanks, is its own step. The run of
  // seven blanks lies in the menu's area.
  banner_blocks_1 = 260,
  banner_blocks_2 = 270,
  banner_blocks_3 = 280,
  banner_blocks_4 = 290,
  banner_blocks_6 = 300,
  banner_blanks_1 = 310,
  banner_blanks_2 = 320,
  banner_blanks_3 = 330,
  banner_blanks_4 = 340,
  banner_blanks_5 = 350,
  banner_blanks_6 = 360,
  // The whole main menu, and data entry from its start up to building the file name.
  main_menu = 370,
  // Data entry: opening the year file for appending, and the cleared screen that starts every entry.
  add_data_open = 740,
  // Data entry: the prompts of the run and the confirmation screen down to its time line.
  add_data_prompts = 830,
  // Data entry: the option lines, the choices and writing the record; also the month graph's opening
  // (whether a year is loaded, the month, the start of its scan).
  add_data_write = 920,
  // The month graph's scan of the log and its drawing.
  month_graph_scan = 1052,
  // The reports (the month graph's last prompt, the month table, the year graph, the race table) and
  // load_year's prompt.
  reports = 1810,
  // load_year: adding ".DAT" to the name.
  year_file_extension = 4220,
  // load_year: opening and reading the year file; also coaching advice up to its search of the pace table.
  year_loading = 4230,
  // The rest of coaching advice.
  coaching_advice = 4561,
  // The routines every screen shares: the error handler, shutdown, the waits, the month picker and the
  // mouse pointer's hide/show pair.
  common = 5280,
};

// The number as the error screen and the plain report print it.
constexpr int location_number(Location location) { return static_cast<int>(location); }

}  // namespace sj
