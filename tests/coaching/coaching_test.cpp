// Coaching advice run on a test machine: the row chosen for a typed time, the splits, the framed advice
// screen and the distance choice with the mouse.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "coaching/coaching.h"
#include "coaching/pace_table.h"
#include "platform/errors.h"
#include "platform/mouse.h"
#include "platform/text_view.h"
#include "program/program.h"
#include "support/headless_run.h"
#include "support/test_host.h"

namespace sj {
namespace {

using Rows = std::vector<std::string>;  // index 1..25, each 80 character codes

Rows text_of(const Screen& s) {
  Rows rows(26);
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) {
      const CellLook look = classify_cell(s, r, c);
      rows[static_cast<std::size_t>(r)] += look.kind == CellLook::braille ? '?' : static_cast<char>(look.code);
    }
  return rows;
}

std::string at(const Rows& rows, int row, int column, std::size_t length) {
  return rows[static_cast<std::size_t>(row)].substr(static_cast<std::size_t>(column - 1), length);
}

// Remembers the screen at every key poll, so the choice screen can be read while it waits.
class SnapshotHost : public test::TestHost {
public:
  void poll(Machine& m, PollKind kind) override {
    if (kind == PollKind::key) {
      snapshots.push_back(text_of(m.screen));
      // A blank cell of column 13 on text rows 15 and 16: lit only under the bar.
      bar_rows.push_back({m.screen.pixel(100, 115), m.screen.pixel(100, 123)});
    }
    TestHost::poll(m, kind);
  }
  std::vector<Rows> snapshots;
  std::vector<std::pair<bool, bool>> bar_rows;
};

struct Rig {
  SnapshotHost host;
  Machine machine{host, MachineOptions{}};
  Program p{machine};

  explicit Rig(bool mouse = false) {
    machine.screen.set_screen_mode(2);
    if (mouse) {
      p.mouse_cells.mouse_fn = 0;
      mouse_call(machine, p.mouse_cells);
      p.mouse_present = true;
      // The highlight bar as the menu makes it: 501 x 8 pixels from x = 60.
      machine.screen.fill_box(60, 112, 560, 119);
      machine.screen.get_image(60, 112, 560, 119, p.bar_image);
      machine.screen.clear_screen();
    } else {
      p.mouse_cells.mouse_buttons = -1;  // as start-up leaves it without a driver
    }
  }
  Rows run() {
    host.type("x");  // the closing wait
    try {
      coaching_advice(p);
    } catch (const ProgramEnd&) {
    }
    return text_of(machine.screen);
  }
};

// «m : s» as print_number writes the two values around the colon, then the closing text.
std::string time_text(int minutes, int seconds, const std::string& after) {
  return " " + std::to_string(minutes) + " : " + std::to_string(seconds) + " " + after;
}

struct Advice { int easy_m, easy_s, even_m, even_s, interval_m, interval_s, s880_m, s880_s, s440_m, s440_s; };

void expect_advice(const Rows& rows, const Advice& a, const std::string& id) {
  const std::string easy = time_text(a.easy_m, a.easy_s, " per mile");
  EXPECT_EQ(at(rows, 9, 5, easy.size()), easy) << id << " easy";
  const std::string even = time_text(a.even_m, a.even_s, "per mile.");
  EXPECT_EQ(at(rows, 11, 5, even.size()), even) << id << " even (easy runs)";
  const std::string steady = time_text(a.even_m, a.even_s, " per mile");
  EXPECT_EQ(at(rows, 9, 31, steady.size()), steady) << id << " even (steady run)";
  const std::string interval = time_text(a.interval_m, a.interval_s, " per mile");
  EXPECT_EQ(at(rows, 13, 57, interval.size()), interval) << id << " interval";
  const std::string s880 = time_text(a.s880_m, a.s880_s, ")");
  EXPECT_EQ(at(rows, 19, 67, s880.size()), s880) << id << " 880 split";
  const std::string s440 = time_text(a.s440_m, a.s440_s, ")");
  EXPECT_EQ(at(rows, 21, 67, s440.size()), s440) << id << " 440 split";
}

// The rows the cases below end on.
const Advice row27{5, 50, 4, 41, 4, 8, 2, 0, 1, 0};
const Advice row28{6, 3, 4, 51, 4, 16, 2, 0, 1, 0};
const Advice row40{8, 29, 6, 50, 5, 59, 3, 0, 1, 30};
const Advice row41{8, 41, 7, 0, 6, 8, 3, 0, 1, 30};
const Advice row53{10, 59, 8, 34, 7, 49, 4, 0, 2, 0};
const Advice row60{12, 6, 10, 0, 8, 47, 4, 30, 2, 15};

TEST(CoachingAdvice, TypedTimeToRowAndSplits) {
  struct Case { const char* id; const char* typed; const char* choice; const Advice* row; };
  for (const Case& c : {
           Case{"10k 40", "40", "B", &row40},
           {"5k 20 doubles to 41", "20", "A", &row41},
           {"5k 13 doubles to 27", "13", "a", &row27},
           {"5k 30 doubles to 61, clamped", "30", "A", &row60},
           {"10k 75 clamped", "75", "b", &row60},
           {"10k 26 matches no row", "26", "B", &row60},
           {"10k 0 matches no row", "0", "B", &row60},
           {"typed 27.5 rounds to 28", "27.5", "B", &row28},
           {"typed 26.5 rounds to 26", "26.5", "B", &row60},
           {"5k 16384 wraps negative", "16384", "A", &row60},
           {"row 53 as listed", "53", "B", &row53},
       }) {
    Rig rig;
    rig.host.line(c.typed).type(c.choice);
    expect_advice(rig.run(), *c.row, c.id);
  }
}

// One row per whole minute from 27 to 60, in order: a lost or doubled row would shift every lookup.
TEST(CoachingAdvice, PaceTableKeysRunFrom27To60) {
  for (int i = 0; i < pace_rows; ++i)
    EXPECT_EQ(pace_table[static_cast<std::size_t>(i)].ten_k_minutes, 27 + i) << "row index " << i;
}

// The interval pace rounds to whole minutes, so the splits are whole, half or quarter minutes.
TEST(CoachingAdvice, SplitsAreWholeHalfOrQuarterMinutes) {
  for (const PaceRow& row : pace_table) {
    const Splits s = interval_splits(row);
    EXPECT_TRUE(s.split_880.seconds == 0 || s.split_880.seconds == 30) << row.ten_k_minutes;
    EXPECT_EQ(s.split_440.seconds % 15, 0) << row.ten_k_minutes;
    EXPECT_LT(s.split_440.seconds, 60) << row.ten_k_minutes;
  }
}

TEST(CoachingAdvice, WholeAdviceScreen) {
  Rig rig;
  rig.host.line("40").type("B");
  const Rows rows = rig.run();

  Rows want(26, std::string(80, ' '));
  auto put = [&](int row, int column, const std::string& text) {
    want[static_cast<std::size_t>(row)].replace(static_cast<std::size_t>(column - 1), text.size(), text);
  };
  auto code = [](int c) { return std::string(1, static_cast<char>(c)); };
  put(2, 1, code(201) + std::string(77, static_cast<char>(205)) + code(187));
  for (int row = 3; row <= 22; ++row)
    for (auto [column, c] : {std::pair{1, 186}, {27, 179}, {53, 179}, {79, 186}}) put(row, column, code(c));
  put(23, 1, code(200) + std::string(77, static_cast<char>(205)) + code(188));
  put(4, 5, "3-4 TIMES PER WEEK");
  put(4, 33, "1 TIME PER WEEK");
  put(4, 59, "1 TIME PER WEEK");
  put(7, 3, "Run three miles or more");
  put(8, 3, "at a pace no slower than");
  put(9, 5, " 8 : 29  per mile");
  put(10, 5, "but not as fast as");
  put(11, 5, " 6 : 50 per mile.");
  put(7, 32, "Run 3 to 5 miles");
  put(8, 31, "at an even pace of");
  put(9, 31, " 6 : 50  per mile");
  put(7, 56, "Run 3 to 6, 880 yard");
  put(8, 57, "(1/2 mi.) intervals");
  put(9, 65, "or");
  put(10, 56, "run 8 to 12, 440 yard");
  put(11, 57, "(1/4 mi.) intervals");
  put(12, 60, "at a pace of");
  put(13, 57, " 5 : 59  per mile");
  put(14, 58, "and jog or walk");
  put(15, 55, "to recover your breath");
  put(16, 57, "between intervals.");
  put(18, 55, "(Run the 880's in:");
  put(19, 67, " 3 : 0 )");
  put(20, 55, "(Run the 440's in:");
  put(21, 67, " 1 : 30 )");
  put(25, 50, "TYPE ANY KEY TO CONTINUE");
  for (int row = 1; row <= 25; ++row)
    EXPECT_EQ(rows[static_cast<std::size_t>(row)], want[static_cast<std::size_t>(row)]) << "row " << row;
}

TEST(CoachingAdvice, ChoiceScreenAsksAgainOnOtherKeys) {
  Rig rig;
  rig.host.line("40").type("cB");
  const Rows final_rows = rig.run();
  const auto& shots = rig.host.snapshots;
  ASSERT_GE(shots.size(), 3u);
  const Rows& choice = shots[1];  // after "c" was read
  EXPECT_EQ(at(choice, 14, 1, 24), "           SELECT A OR B");
  EXPECT_EQ(at(choice, 15, 20, 40), "IF TIME IS FOR A 5K,            TYPE `A'");
  EXPECT_EQ(at(choice, 16, 20, 40), "IF TIME IS FOR A 10K,           TYPE `B'");
  expect_advice(final_rows, row40, "B after c");
}

// The pointer's half of the screen (split at y = 120) marks a line; the left button alone takes it.
TEST(CoachingAdvice, ChoiceWithTheMouse) {
  // The time typed is 20: 41 as a 5 km time, no row (so 60) as a 10 km one.
  struct Case { const char* id; int y; const Advice* row; };
  for (const Case& c : {Case{"top of screen: 5k", 0, &row41}, {"y 119: 5k", 119, &row41},
                        {"y 120: 10k", 120, &row60}, {"bottom: 10k", 199, &row60}}) {
    Rig rig(true);
    rig.host.line("20");
    // Each state twice: the key poll and the status read of one loop pass each take one.
    rig.host.mouse(300, c.y, 0).mouse(300, c.y, 0).mouse(300, c.y, 2).mouse(300, c.y, 2);
    rig.host.mouse(300, c.y, 1).mouse(300, c.y, 1);
    const Rows rows = rig.run();
    const auto& shots = rig.host.snapshots;
    ASSERT_GE(shots.size(), 3u) << c.id;
    const Rows& marked = shots[2];
    const bool upper = c.y < 120;
    EXPECT_EQ(rig.host.bar_rows[2], std::make_pair(upper, !upper)) << c.id << " bar on its row only";
    // Under the bar the letters read inverted and the blanks as full blocks (code 219).
    auto under_bar = [](std::string text) {
      for (char& ch : text) if (ch == ' ') ch = static_cast<char>(219);
      return text;
    };
    const int row = upper ? 15 : 16;
    const std::string text = upper ? "IF TIME IS FOR A 5K," : "IF TIME IS FOR A 10K,";
    EXPECT_EQ(at(marked, row, 20, text.size()), under_bar(text)) << c.id << " text under the bar";
    expect_advice(rows, *c.row, c.id);
  }
}

TEST(CoachingAdvice, BarStartsOnTheFiveKmLine) {
  Rig rig(true);
  rig.host.line("40").type("B");
  rig.run();
  EXPECT_EQ(rig.host.bar_rows.at(0), std::make_pair(true, false));
}

// The whole program: C on the menu needs no year file.
TEST(CoachingAdvice, FromTheMenu) {
  test::TempDir dir;
  const test::Run run = test::run_script("key x\nkey C\nline 40\nkey B\n", false);
  ASSERT_EQ(run.result.status, 0) << run.result.last_words;
  auto ends_with = [](const std::string& row, const std::string& tail) {
    return row.size() >= tail.size() && row.compare(row.size() - tail.size(), tail.size(), tail) == 0;
  };
  const std::string single = "\u2502", double_bar = "\u2551";  // codes 179 and 186 in the text view
  EXPECT_TRUE(ends_with(run.row(13), single + "    5 : 59  per mile     " + double_bar)) << run.row(13);
  EXPECT_TRUE(ends_with(run.row(19), single + std::string(13, ' ') + " 3 : 0 )    " + double_bar)) << run.row(19);
}

}  // namespace
}  // namespace sj
