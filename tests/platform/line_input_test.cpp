// The number scanner and the value rules of typed answers, driven through a machine with queued keys.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/errors.h"
#include "platform/keyboard.h"
#include "platform/line_input.h"
#include "platform/machine.h"
#include "support/row_text.h"
#include "support/test_host.h"

namespace sj {
namespace {

TEST(ScanNumber, Forms) {
  struct Case {
    const char* id;
    std::string text;
    std::size_t start;
    double value;
    std::size_t end;
    bool digits;
  };
  const double dmax = std::numeric_limits<double>::max();
  const Case cases[] = {
      {"integer", "88", 0, 88, 2, true},
      {"stops_at_letter", "88X", 0, 88, 2, true},
      {"empty", "", 0, 0, 0, false},
      {"leading_blank", " 8", 0, 8, 2, true},
      {"blank_between_digits", "8 8", 0, 88, 3, true},
      {"blank_before_point", "6 .2", 0, 6.2, 4, true},
      {"tab_lf_cr_inside", "1\t2\n3\r4", 0, 1234, 7, true},
      {"trailing_blank_not_taken", "5 ,6", 0, 5, 1, true},
      {"leading_point", ".5", 0, 0.5, 2, true},
      {"negative_point", "-.5", 0, -0.5, 3, true},
      {"plus_sign", "+5", 0, 5, 2, true},
      {"point_after_digits", "5.", 0, 5, 2, true},
      {"second_point_stops", "1.2.3", 0, 1.2, 3, true},
      {"exponent_e", "1E1", 0, 10, 3, true},
      {"exponent_lower_signed", "25e-1", 0, 2.5, 5, true},
      {"exponent_d", "1D2", 0, 100, 3, true},
      {"exponent_d_lower_negative", "5d-1", 0, 0.5, 4, true},
      {"exponent_with_blanks", "1 E + 2", 0, 100, 7, true},
      {"exponent_without_digits", "3E", 0, 3, 2, true},
      {"beyond_single_stays_double", "1E39", 0, 1e39, 4, true},
      {"zeros", "000.000", 0, 0, 7, true},
      {"from_start_position", "A,12", 2, 12, 4, true},
      {"letters_only", "abc", 0, 0, 0, false},
      {"sign_only", "-", 0, 0, 0, false},
      {"point_only", ".", 0, 0, 0, false},
      {"no_digits_keeps_start", "x y", 1, 0, 1, false},
      {"exponent_after_no_digits", "E5", 0, 0, 0, false},
      {"beyond_double_is_largest", "1E400", 0, dmax, 5, true},
      {"negative_beyond_double", "-1E400", 0, -dmax, 6, true},
      {"underflow_is_zero", "1E-400", 0, 0, 6, true},
      {"huge_exponent_digits", "1E99999999999999999999", 0, dmax, 22, true},
      {"huge_negative_exponent", "1E-99999999999999999999", 0, 0, 23, true},
  };
  for (const Case& c : cases) {
    const ScanResult r = scan_number(c.text, c.start);
    EXPECT_EQ(r.value, c.value) << c.id;
    EXPECT_EQ(r.end, c.end) << c.id;
    EXPECT_EQ(r.digits, c.digits) << c.id;
  }
}

TEST(ScanNumber, LongDigitStringsStayCorrectlyRounded) {
  // Far more digits than any double needs: the value must still be the nearest double.
  const std::string ones(5000, '1');
  EXPECT_EQ(scan_number(ones).value, std::numeric_limits<double>::max());
  EXPECT_EQ(scan_number(ones).end, ones.size());
  const std::string tenth = "0." + std::string(3000, '0') + "1";
  EXPECT_EQ(scan_number("0.1" + std::string(3000, '0') + "1").value, 0.1);
  EXPECT_EQ(scan_number(tenth).value, 0.0);
  EXPECT_EQ(scan_number(tenth).end, tenth.size());
  // A halfway case decided by a digit beyond the 800th: 1 + 2^-53 and a bit more rounds up.
  std::string halfway = "1.00000000000000011102230246251565404236316680908203125";
  EXPECT_EQ(scan_number(halfway).value, 1.0);  // exact half: to even
  EXPECT_EQ(scan_number(halfway + std::string(900, '0') + "1").value, std::nextafter(1.0, 2.0));
  const std::string big = std::string(400, '9');
  EXPECT_EQ(scan_number(big).value, std::numeric_limits<double>::max());
  EXPECT_EQ(scan_number(std::string(300, '9')).value, 1e300);
}

TEST(TextToNumber, Cases) {
  struct Case {
    const char* id;
    const char* text;
    double value;
  };
  const Case cases[] = {
      {"digits", "88", 88}, {"trailing_letter", "88X", 88}, {"empty", "", 0},
      {"leading_blank", " 8", 8}, {"blank_between", "8 8", 88}, {"no_number", "XY", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(text_to_number(c.text), c.value) << c.id;
}

// A machine whose keyboard is fed one line after another by the test host.
class LineInput : public ::testing::Test {
protected:
  test::TestHost host;
  Machine machine{host, MachineOptions{}};
};

struct SingleCase {
  const char* id;
  std::vector<std::string> lines;  // typed one after another; all but the last are refused
  float value;
};

TEST_F(LineInput, SingleAnswers) {
  const SingleCase cases[] = {
      {"decimal", {"6.2"}, 6.2f},
      {"exponent", {"1E1"}, 10.0f},
      {"leading_point", {".5"}, 0.5f},
      {"blanks_around_and_inside", {"  6 .2  "}, 6.2f},
      {"negative", {"-3.5"}, -3.5f},
      {"empty_is_zero", {""}, 0.0f},
      {"blanks_only_is_zero", {"   "}, 0.0f},
      {"letters_redo", {"abc", "7"}, 7.0f},
      {"digits_then_letters_redo", {"12abc", "7"}, 7.0f},
      {"second_value_redo", {"5,6", "7"}, 7.0f},
      {"sign_alone_redo", {"-", "7"}, 7.0f},
      {"overflow_then_redo", {"1E39", "-1E39", "1"}, 1.0f},
      {"largest_single_fits", {"3.4028234E38"}, 3.4028234e38f},
      {"underflow_is_zero", {"1E-60"}, 0.0f},
  };
  for (const SingleCase& c : cases) {
    test::TestHost h;
    Machine m{h, MachineOptions{}};
    for (const std::string& l : c.lines) h.line(l);
    EXPECT_EQ(input_single(m, "MILES RUN ", false), c.value) << c.id;
    EXPECT_TRUE(h.done()) << c.id << ": every line should have been read";
  }
}

TEST_F(LineInput, IntegerAnswers) {
  struct Case {
    const char* id;
    std::vector<std::string> lines;
    std::int16_t value;
  };
  const Case cases[] = {
      {"whole", {"3"}, 3},
      {"half_to_even_up", {"17.5"}, 18},
      {"half_to_even_down", {"16.5"}, 16},
      {"lowest", {"-32768"}, -32768},
      {"highest", {"32767.4"}, 32767},
      {"overflow", {"40000", "3"}, 3},
      {"rounds_into_overflow", {"32767.5", "-32768.6", "4"}, 4},
      {"half_to_even_at_lowest", {"-32768.5"}, -32768},
      {"empty_is_zero", {""}, 0},
      {"letters_redo", {"x", "12"}, 12},
  };
  for (const Case& c : cases) {
    test::TestHost h;
    Machine m{h, MachineOptions{}};
    for (const std::string& l : c.lines) h.line(l);
    EXPECT_EQ(input_integer(m, "ENTER MONTH (MO) ", true), c.value) << c.id;
    EXPECT_TRUE(h.done()) << c.id << ": every line should have been read";
  }
}

TEST_F(LineInput, TextAnswers) {
  struct Case {
    const char* id;
    std::vector<std::string> lines;
    const char* value;
  };
  const Case cases[] = {
      {"blanks_around", {"  t  "}, "t"},
      {"quoted_keeps_blank", {"\"t \""}, "t "},
      {"quoted_keeps_comma", {"\"a,b\""}, "a,b"},
      {"unclosed_quote_to_end", {"\"ab c"}, "ab c"},
      {"case_kept", {"Race"}, "Race"},
      {"inner_blanks_kept", {"a b"}, "a b"},
      {"empty", {""}, ""},
      {"comma_redo", {"5,6", "88"}, "88"},
      {"text_after_quote_redo", {"\"t\" x", "r"}, "r"},
      {"blanks_after_quote_fine", {"\"t\"   "}, "t"},
  };
  for (const Case& c : cases) {
    test::TestHost h;
    Machine m{h, MachineOptions{}};
    for (const std::string& l : c.lines) h.line(l);
    EXPECT_EQ(input_text(m, "ENTER PREFIX (YR) OF FILE DESIRED ", true), c.value) << c.id;
    EXPECT_TRUE(h.done()) << c.id << ": every line should have been read";
  }
}

TEST_F(LineInput, EditingKeys) {
  host.type("12").key(key::backspace).type("3").key(key::enter);
  EXPECT_EQ(read_line(machine), "13");
  host.key(key::backspace).key(key::backspace).type("5").key(key::enter);
  EXPECT_EQ(read_line(machine), "5") << "backspace on an empty line does nothing";
  host.type("1").key(key::left).key(key::function_key(1)).key(key::del).type("2").key(key::enter);
  EXPECT_EQ(read_line(machine), "12") << "keys without a character are ignored";
  host.type("abc").key(key::esc).type("d").key(key::enter);
  EXPECT_EQ(read_line(machine), "d") << "Esc clears the line";
}

TEST_F(LineInput, LineHoldsAtMost255Characters) {
  host.type(std::string(256, 'a')).type("b").key(key::backspace).type("c").key(key::enter);
  const std::string line = read_line(machine);
  EXPECT_EQ(line, std::string(254, 'a') + "c");
}

// Counts the beeps the line editor asks its host for.
struct BeepingHost : test::TestHost {
  int beeps = 0;
  void beep(Machine&) override { ++beeps; }
};

TEST(LineEditor, EachRefusedKeyBeeps) {
  BeepingHost host;
  Machine machine{host, MachineOptions{}};
  host.type(std::string(255, 'a'));
  host.type("bc").key(key::backspace).type("d").key(key::enter);
  EXPECT_EQ(read_line(machine), std::string(254, 'a') + "d");
  EXPECT_EQ(host.beeps, 2) << "b and c are refused; backspace and d fit";
}

TEST_F(LineInput, CtrlCEndsTheProgram) {
  machine.keyboard.push("1");
  machine.keyboard.push(key::ctrl_c);
  machine.keyboard.push("2");
  machine.keyboard.push(key::enter);
  try {
    input_single(machine, "SECONDS ", false);
    FAIL() << "Ctrl-C should end the program";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status, 130);
    EXPECT_EQ(end.last_words, "*Break*");
  }
  EXPECT_TRUE(machine.keyboard.empty()) << "type-ahead is dropped";
  EXPECT_FALSE(machine.screen.cursor_shown());
}

// Records whether the text cursor was shown at each poll of the line editor.
class CursorWatch : public Host {
public:
  void poll(Machine& m, PollKind kind) override {
    EXPECT_EQ(kind, PollKind::line_editor);
    shown_at_poll.push_back(m.screen.cursor_shown());
    if (keys.empty()) throw ProgramEnd{0, "out of keys"};
    m.keyboard.push(keys.front());
    keys.erase(keys.begin());
  }
  std::vector<std::string> keys{"4", "\r"};
  std::vector<bool> shown_at_poll;
};

TEST(LineEditor, CursorShownOnlyWhileEditing) {
  CursorWatch watch;
  Machine m{watch, MachineOptions{}};
  EXPECT_EQ(input_integer(m, "ENTER DAY (DA) ", true), 4);
  EXPECT_EQ(watch.shown_at_poll, (std::vector<bool>{true, true}));
  EXPECT_FALSE(m.screen.cursor_shown());
}

TEST_F(LineInput, EndOfInputEndsTheRunWithCursorHidden) {
  host.type("12");
  EXPECT_THROW(input_single(machine, "MILES RUN ", false), ProgramEnd);
  EXPECT_FALSE(machine.screen.cursor_shown());
}

using test::row_text;

TEST_F(LineInput, PromptsOnScreen) {
  host.line("6.2").line("3");
  machine.screen.locate(5, 1);
  input_single(machine, "MILES RUN ", false);
  EXPECT_EQ(row_text(machine.screen, 5), "MILES RUN ? 6.2");
  input_integer(machine, "ENTER MONTH (MO) ", true);
  EXPECT_EQ(row_text(machine.screen, 6), "ENTER MONTH (MO) 3");
  EXPECT_EQ(machine.screen.char_at(6, 18), '3') << "the answer starts right after the prompt";
  EXPECT_EQ(machine.screen.cursor_row(), 7);
  EXPECT_EQ(machine.screen.cursor_column(), 1);
}

TEST_F(LineInput, RedoFromStartOnScreen) {
  host.line("abc").line("7");
  EXPECT_EQ(input_single(machine, "MILES RUN ", false), 7.0f);
  const Screen& s = machine.screen;
  EXPECT_EQ(row_text(s, 1), "MILES RUN ? abc");
  EXPECT_EQ(row_text(s, 2), "");
  EXPECT_EQ(row_text(s, 3), "Redo from start");
  EXPECT_EQ(row_text(s, 4), "MILES RUN ? 7");
  EXPECT_EQ(s.cursor_row(), 5);
}

TEST_F(LineInput, OverflowOnScreen) {
  host.line("40000").line("3");
  EXPECT_EQ(input_integer(machine, "ENTER MONTH (MO) ", true), 3);
  const Screen& s = machine.screen;
  EXPECT_EQ(row_text(s, 1), "ENTER MONTH (MO) 40000");
  EXPECT_EQ(row_text(s, 2), "");
  EXPECT_EQ(row_text(s, 3), "Overflow");
  EXPECT_EQ(row_text(s, 4), "Redo from start");
  EXPECT_EQ(row_text(s, 5), "ENTER MONTH (MO) 3");
}

TEST_F(LineInput, BackspaceErasesOnScreen) {
  host.type("12").key(key::backspace).type("3").line("");
  input_single(machine, "SECONDS ", false);
  EXPECT_EQ(row_text(machine.screen, 1), "SECONDS ? 13");
}

TEST_F(LineInput, BackspaceAcrossWrappedLine) {
  machine.screen.locate(1, 79);
  host.type("ab").key(key::backspace).key(key::backspace).type("c").line("");
  EXPECT_EQ(input_text(machine, "X", true), "c");
  EXPECT_EQ(row_text(machine.screen, 1).substr(78), "Xc");
  EXPECT_EQ(row_text(machine.screen, 2), "");
}

TEST_F(LineInput, BackspaceAfterWrapThatScrolled) {
  machine.screen.locate(24, 78);
  host.type("abc").key(key::backspace).key(key::backspace).type("d").line("");
  EXPECT_EQ(input_text(machine, "X", true), "ad");
  // "c" wrapped to row 24 and scrolled the line up one row; "d" replaces "b" there.
  EXPECT_EQ(row_text(machine.screen, 23).substr(77), "Xad");
  EXPECT_EQ(row_text(machine.screen, 24), "");
}

TEST_F(LineInput, BackspaceOnBottomRowLeavesOtherCellsAlone) {
  Screen& s = machine.screen;
  s.locate(24, 80);
  s.write_char('M');
  s.locate(25, 79);
  host.type("abc").key(key::backspace).key(key::backspace).key(key::backspace).type("d").line("");
  EXPECT_EQ(input_text(machine, "X", true), "d");
  EXPECT_EQ(row_text(s, 25).substr(78), "Xd") << "row 25 never scrolls";
  EXPECT_EQ(s.char_at(22, 80), 'M') << "two line ends scrolled the mark up; it was never blanked";
}

TEST_F(LineInput, BreakMessageOnScreen) {
  host.type("12").key(key::ctrl_c);
  EXPECT_THROW(input_single(machine, "MILES RUN ", false), ProgramEnd);
  EXPECT_EQ(row_text(machine.screen, 1), "MILES RUN ? 12*Break*");
}

}  // namespace
}  // namespace sj
