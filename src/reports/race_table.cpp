// The race table: every race of the year in two columns of 17 rows a page, then the average racing rate.
#include <cstdint>
#include <string>

#include "log/load_year.h"
#include "platform/format.h"
#include "platform/numbers.h"
#include "reports/reports.h"
#include "reports/single_sums.h"
#include "shell/shell.h"

namespace sj {
namespace {

constexpr const char* heading = " DATE       MILES    E.T.   MIN/MILE ";
constexpr const char* row_template = "##/##/##    ##.#   ###:##    ##:##";

void write_row(Screen& screen, const LogEntry& e) {
  print_using(screen, row_template,
              {UsingValue{e.month}, UsingValue{e.day}, UsingValue{e.year}, UsingValue{e.miles},
               UsingValue{e.minutes}, UsingValue{e.seconds}, UsingValue{e.pace_minutes},
               UsingValue{e.pace_seconds}},
              PrintEnd::newline);
}

// The heading and the empty line under it leave the cursor on row 4.
void write_heading(Screen& screen, int column) {
  screen.locate(2, column);
  screen.print_text(heading, PrintEnd::newline);
  screen.line_end();
}

// The separator at column 40 and the right-hand heading come with the 18th race of a page.
void open_right_column(Screen& screen) {
  const std::string bar = one_char_text(179);
  for (int row = 3; row <= 20; ++row) {
    screen.locate(row, 40);
    screen.print_text(bar, PrintEnd::newline);
  }
  write_heading(screen, 43);
}

void next_page(Program& p) {
  continue_prompt(p);
  p.location_code = 1810;
  Screen& screen = p.screen;
  screen.clear_screen();
  write_heading(screen, 1);
}

// Where the race that k races precede goes: page 1 holds 34, page 2 the rest with no third page.
void place_race(Program& p, int k, const LogEntry& e) {
  Screen& screen = p.screen;
  if (k == 34) next_page(p);
  if (k == 17 || k == 51) open_right_column(screen);
  const int in_page = k < 34 ? k : k - 34;
  if (in_page >= 17) screen.locate_column(43);
  write_row(screen, e);
}

void write_average(Screen& screen, float pace_sum, std::int16_t race_count) {
  const float average = checked_div(pace_sum, static_cast<float>(race_count));
  double minutes = floor_value(average);
  double seconds = round_half_even(static_cast<float>(average - static_cast<float>(minutes)) * 60.0f);
  if (seconds == 60) {
    minutes += 1;
    seconds = 0;
  }
  screen.locate(22, 27);
  screen.print_text(" AVERAGE RACING RATE :", PrintEnd::newline);
  screen.locate(22, 49);
  print_using(screen, "##:##", {UsingValue{minutes}, UsingValue{seconds}}, PrintEnd::newline);
}

}  // namespace

void race_table(Program& p) {
  p.location_code = 1810;
  load_year_if_none(p);
  Screen& screen = p.screen;
  screen.clear_screen();
  write_heading(screen, 1);

  std::int16_t race_count = 0;
  float pace_sum = 0;
  for (int slot = 1; slot <= p.log_capacity; ++slot) {
    const LogEntry& e = p.log[slot];
    if (e.run_type == "R") {
      place_race(p, race_count, e);
      pace_sum = checked_sum(pace_sum, e.pace);
      ++race_count;
    }
    if (slot == p.next_slot) break;
  }

  // The pace sum, not the count, decides: races that all have a pace of 0 give the message too.
  if (pace_sum == 0) {
    screen.locate(3, 1);
    screen.print_text("NO RACE DATA FOR YEAR SELECTED", PrintEnd::newline);
    screen.print_text("YEAR: ", PrintEnd::stay);
    screen.print_text(p.year_file_name, PrintEnd::newline);
  } else {
    write_average(screen, pace_sum, race_count);
  }

  continue_prompt(p);
}

}  // namespace sj
