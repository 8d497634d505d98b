// Typed answers at the program's own prompts: what a number or a text becomes (seen in the year file and
// on the confirmation screen), the re-prompt after a bad line, and Ctrl-C in the middle of data entry.
#include <gtest/gtest.h>

#include <string>

#include "acceptance/program_run.h"

namespace sj {
namespace {

using test::run_script;
using test::steps;
using test::TempDir;

// The tests start from to_run_type, which chooses data entry, gives the year 88 and stops at the
// run type prompt. Answers then follow in the program's order: run type, month, day, miles,
// minutes, seconds. What an answer became is read from 88.DAT, where the record appears once c
// confirms the entry; echoes, refusals and prompts are read from the screen. The runs pass false
// for the mouse, so keys alone drive them.
const std::string to_run_type = steps({"key x", "key a", "line 88"});

TEST(TypedAnswers, NumbersAsTheYearFileKeepsThem) {
  // Each answer is typed at the seconds prompt, which takes any number; the record shows the value read.
  const struct {
    const char* id;
    const char* typed;
    // The first character is the sign's place, blank for zero and above and a minus below zero, so
    // -3.5 has no blank of its own. A fraction loses its leading zero: 2.5E-1 is written as .25.
    const char* written;  // the seconds field of the record
  } cases[] = {
      {"decimal", "6.2", " 6.2"},        {"exponent", "1E1", " 10"},         {"d-exponent", "1d1", " 10"},
      {"leading-point", ".5", " .5"},    {"empty-is-zero", "", " 0"},        {"blank-inside", "6 .2", " 6.2"},
      {"signed-padded", "  +7  ", " 7"}, {"negative", "-3.5", "-3.5"},      {"small-exponent", "2.5E-1", " .25"},
      {"six-digits", "123456", " 123456"},
  };
  for (const auto& c : cases) {
    // A new directory for each case, because data entry appends and an earlier case's record would
    // stay in front.
    TempDir dir;
    const auto run = run_script(to_run_type + steps({"line t", "line 5", "line 12", "line 6.2", "line 45",
                                                     std::string("line ") + c.typed, "key c", "key r"}),
                                false);
    EXPECT_EQ(run.result.status, 0) << c.id;
    EXPECT_EQ(dir.read("88.DAT"), std::string("T, 5  12 88 6.2  45 ") + c.written + " \r\n") << c.id;
  }
}

TEST(TypedAnswers, BadLinesAreAskedForAgain) {
  TempDir dir;
  // Four refused lines (letters, a number with letters behind it, two values, a number out of
  // range) come before the accepted 5. The snap is taken before the day is answered, so its last
  // row is the bare day prompt.
  const auto run = run_script(to_run_type + steps({"line t", "line abc", "line 12abc", "line 5,6", "line 1E39",
                                                   "line 5", "snap asked.txt", "line 12", "line 6.2", "line 45",
                                                   "line 30", "key c", "key r"}),
                              false);
  EXPECT_EQ(run.result.status, 0);
  const auto rows = test::rows_of(dir.read("asked.txt"));
  const char* const want[] = {
      "ENTER `T' FOR TRAINING RUN, `R' FOR RACE t",
      "ENTER MONTH (MO) abc", "", "Redo from start",
      "ENTER MONTH (MO) 12abc", "", "Redo from start",
      "ENTER MONTH (MO) 5,6", "", "Redo from start",
      "ENTER MONTH (MO) 1E39", "", "Overflow", "Redo from start",
      "ENTER MONTH (MO) 5",
      "ENTER DAY (DA)",
  };
  // The first prompt stands on row 8. One row for the run type, three refusals of three rows, one
  // of four for the overflow, and two closing prompts make 16 rows, ending on row 23.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(rows[static_cast<std::size_t>(8 + i)], want[i]) << "row " << 8 + i;
  EXPECT_EQ(dir.read("88.DAT"), "T, 5  12 88 6.2  45  30 \r\n") << "the month is the answer finally taken";
}

TEST(TypedAnswers, QuestionMarkOnlyWhereThePromptAsksForIt) {
  TempDir dir;
  const auto run = run_script(to_run_type + steps({"line t", "line 5", "line 12", "line 6.2", "line 45"}), false);
  EXPECT_EQ(run.row(9), "ENTER MONTH (MO) 5") << "the answer one column after the prompt's blank";
  EXPECT_EQ(run.row(10), "ENTER DAY (DA) 12");
  EXPECT_EQ(run.row(11), "MILES RUN ? 6.2");
  EXPECT_EQ(run.row(12), "TIME IN MINUTES ? 45");
  EXPECT_EQ(run.row(13), "SECONDS ?");
}

TEST(TypedAnswers, TextsAtTheRunTypePrompt) {
  const struct {
    const char* id;
    const char* typed;
    const char* shown;    // behind RUN TYPE:
    // Blanks around an unquoted answer are dropped, but those inside quotes are kept, so "t " is
    // no longer the code t. A recognised code is stored as a capital; an unknown one keeps its
    // typed form and is still written when c is pressed.
    const char* written;  // the record's start
  } cases[] = {
      {"blanks-around-t", "  t  ", "TRAINING RUN", "T,"},
      {"quoted-with-blank", "\"t \"", "UNKNOWN RUN CODE, REDO", "t ,"},
      {"quoted-race", "\"R\"", "RACE", "R,"},
      {"unclosed-quote", "\"T", "TRAINING RUN", "T,"},
      {"trailing-blanks-dropped", "R   ", "RACE", "R,"},
      {"empty", "", "UNKNOWN RUN CODE, REDO", ","},
      {"lower-case-word", "race", "UNKNOWN RUN CODE, REDO", "race,"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    const auto run = run_script(to_run_type + steps({std::string("line ") + c.typed, "line 5", "line 12", "line 6.2",
                                                     "line 45", "line 30", "snap confirm.txt", "key c", "key r"}),
                                false);
    EXPECT_EQ(test::rows_of(dir.read("confirm.txt"))[4], std::string("                       RUN TYPE: ") + c.shown)
        << c.id;
    EXPECT_EQ(dir.read("88.DAT"), std::string(c.written) + " 5  12 88 6.2  45  30 \r\n") << c.id;
  }
  TempDir dir;
  const auto two_values = run_script(to_run_type + steps({"line 5,6"}), false);
  EXPECT_EQ(two_values.row(8), "ENTER `T' FOR TRAINING RUN, `R' FOR RACE 5,6");
  EXPECT_EQ(two_values.row(10), "Redo from start") << "two values at a text prompt";
  EXPECT_EQ(two_values.row(11), "ENTER `T' FOR TRAINING RUN, `R' FOR RACE");
}

TEST(TypedAnswers, CtrlCInDataEntryKeepsTheRunsWritten) {
  TempDir dir;
  // The first run is on disk before key a opens the second entry. There, type sends the 1 without
  // ending the line, so Ctrl-C arrives while the day is still being edited. The program ends at
  // that point, and the final step goes unused.
  const auto run = run_script(to_run_type + steps({"line t", "line 5", "line 12", "line 6.2", "line 45", "line 30",
                                                   "key c", "key a", "line r", "line 6", "type 1", "key ctrl-c",
                                                   "line 2"}),
                              false);
  EXPECT_EQ(run.result.status, 130);
  EXPECT_EQ(run.result.last_words, "*Break*");
  EXPECT_EQ(run.row(10), "ENTER DAY (DA) 1*Break*");
  // The race begun for month 6 leaves no partial record, since an entry is written only after its
  // confirmation.
  EXPECT_EQ(dir.read("88.DAT"), "T, 5  12 88 6.2  45  30 \r\n");
}

}  // namespace
}  // namespace sj
