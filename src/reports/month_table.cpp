// The month table: one text row per run of the chosen month in slot order, in two columns from the 16th
// run on, then the month's total miles and its average rate (the mean of the runs' paces).
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "log/training_log.h"
#include "platform/format.h"
#include "platform/numbers.h"
#include "platform/screen.h"
#include "reports/reports.h"
#include "reports/single_sums.h"
#include "shell/shell.h"

namespace sj {
namespace {

constexpr const char* heading = " DATE       MILES    E.T.   MIN/MILE ";
constexpr const char* row_template = "##/##/##    ##.#   ###:##    ##:##";
constexpr int first_column = 1;
constexpr int second_column = 43;
constexpr int second_column_from = 16;  // the run that opens the second column

void open_second_column(Screen& screen) {
  const std::string divider = one_char_text(179);
  for (int row = 3; row <= 18; ++row) {
    screen.locate(row, 40);
    screen.print_text(divider, PrintEnd::newline);
  }
  screen.locate(2, second_column);
  screen.print_text(heading, PrintEnd::newline);
  screen.print_text("", PrintEnd::newline);
}

}  // namespace

void month_table(Program& p) {
  p.location_code = 1810;
  select_month(p);
  Screen& screen = p.screen;

  screen.locate(2, 1);
  screen.print_text(heading, PrintEnd::newline);
  screen.print_text("", PrintEnd::newline);

  std::int16_t run_count = 0;
  float total_miles = 0.0f;
  float total_pace = 0.0f;
  float average_minutes = 0.0f;
  float average_seconds = 0.0f;

  const int last_slot = std::min<int>(p.log_capacity, log_slots - 1);
  for (int slot = 1;; ++slot) {
    const LogEntry& e = p.log[slot];
    if (e.month == static_cast<float>(p.selected_month)) {
      total_miles = checked_sum(total_miles, e.miles);
      total_pace = checked_sum(total_pace, e.pace);
      ++run_count;
      if (run_count < second_column_from) {
        screen.locate_column(first_column);
      } else {
        if (run_count == second_column_from) open_second_column(screen);
        screen.locate_column(second_column);
      }
      print_using(screen, row_template,
                  {e.month, e.day, e.year, e.miles, e.minutes, e.seconds, e.pace_minutes, e.pace_seconds},
                  PrintEnd::newline);
    }
    if (slot == p.next_slot || slot >= last_slot) break;
  }

  if (total_pace == 0.0f) {
    screen.print_text("NO DATA FOR MONTH SELECTED", PrintEnd::newline);
  } else {
    const float average = checked_div(total_pace, static_cast<float>(run_count));
    const float whole = std::floor(average);
    average_seconds = static_cast<float>(round_half_even((average - whole) * 60.0f));
    average_minutes = whole;
    if (average_seconds == 60.0f) {  // 7.999 rounds up to a whole minute
      average_minutes += 1.0f;
      average_seconds = 0.0f;
    }
  }

  screen.locate(21, 27);
  screen.print_text(" MONTH'S TOTAL MILES :", PrintEnd::newline);
  screen.locate(22, 27);
  screen.print_text(" MONTH'S AVERAGE RATE:", PrintEnd::newline);
  screen.locate(21, 49);
  print_using(screen, "###.#", {total_miles}, PrintEnd::newline);
  screen.locate(22, 49);
  print_using(screen, "##:##", {average_minutes, average_seconds}, PrintEnd::newline);

  continue_prompt(p);
}

}  // namespace sj
