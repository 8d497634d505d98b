// Free format and templates, text only (no screen).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/format.h"
#include "platform/screen.h"
#include "support/error_code.h"
#include "support/row_text.h"

namespace sj {
namespace {

// The values the program holds are singles: a test value goes through float first.
double single(double v) { return static_cast<double>(static_cast<float>(v)); }

struct NumberCase {
  const char* id;
  double value;
  const char* text;
};

TEST(FormatNumber, FreeFormat) {
  const NumberCase cases[] = {
      {"zero", 0, " 0"},
      {"five", 5, " 5"},
      {"minus_five", -5, "-5"},
      {"half", 0.5, " .5"},
      {"minus_half", -0.5, "-.5"},
      {"single_10_45_shows_seven_digits", single(10.45), " 10.45"},
      {"third", single(1.0 / 3.0), " .3333333"},
      {"two_thirds", single(2.0 / 3.0), " .6666667"},
      {"seven_digits_fixed", 1234567, " 1234567"},
      {"rounded_at_seventh_digit", 8388607.5, " 8388608"},
      {"trailing_zeros_no_point", 1000, " 1000"},
      {"eight_digits_exponent", 12345678, " 1.234568E+07"},
      {"ten_million_single_digit", 10000000, " 1E+07"},
      {"nines_carry_into_exponent", 9999999.5, " 1E+07"},
      {"small_exponent", 0.012345678, " 1.234568E-02"},
      {"two_digits_past_seven_places", 0.00000012, " 1.2E-07"},
      {"no_zero_before_point", 0.05, " .05"},
      {"seventh_place_fixed", 0.0000001, " .0000001"},
      {"negative_exponent_form", -12345678, "-1.234568E+07"},
      {"three_exponent_digits", 1e100, " 1E+100"},
      {"three_negative_exponent_digits", -2.5e-120, "-2.5E-120"},
      {"largest_single", 3.4028234663852886e38, " 3.402823E+38"},
      {"pace_value", single(7.533333), " 7.533333"},
      // 1.2345675 is stored just below the tie; its 16-digit expansion is the tie, which rounds up.
      {"tie_in_sixteen_digits", 1.2345675, " 1.234568"},
      {"tie_below_sixteen_digits", 0.12345674999999, " .1234567"},
  };
  for (const NumberCase& c : cases) EXPECT_EQ(format_number(c.value), c.text) << c.id;
}

TEST(FormatNumber, LongIntegerInFull) {
  struct Case {
    const char* id;
    std::int64_t value;
    const char* text;
  };
  const Case cases[] = {
      {"free_disk_space", 21234688, " 21234688"},
      {"zero", 0, " 0"},
      {"negative", -5, "-5"},
      {"largest_32_bit", 2147483647, " 2147483647"},
      {"lowest_32_bit", -2147483648LL, "-2147483648"},
      {"sixteen_digits", 9999999999999999LL, " 9999999999999999"},
      {"seventeen_digits_round", 12345678901234567LL, " 1.234567890123457E+16"},
  };
  for (const Case& c : cases) EXPECT_EQ(format_long(c.value), c.text) << c.id;
}

struct UsingCase {
  const char* id;
  const char* templ;
  std::vector<UsingValue> values;
  const char* text;
};

void expect_cases(const std::vector<UsingCase>& cases) {
  for (const UsingCase& c : cases) EXPECT_EQ(format_using(c.templ, c.values), c.text) << c.id;
}

const char* const table_row = "##/##/##    ##.#   ###:##    ##:##";

TEST(FormatUsing, SystemTemplates) {
  expect_cases({
      {"table_row", table_row, {3.0, 5.0, 88.0, single(10.5), 45.0, 30.0, 4.0, 20.0},
       " 3/ 5/88    10.5    45:30     4:20"},
      {"seconds_blank_padded", table_row, {3.0, 5.0, 88.0, single(10.5), 45.0, 5.0, 4.0, 7.0},
       " 3/ 5/88    10.5    45: 5     4: 7"},
      {"date_closing_slash_after_day", "##/##/", {3.0, 5.0}, " 3/ 5/"},
      {"minutes_seconds", "###:##", {45.0, 30.0}, " 45:30"},
      {"miles_rounded", "###.#", {single(45.25)}, " 45.3"},
      {"pace", "##:##", {7.0, 32.0}, " 7:32"},
      {"month_and_year_text", "##/\\\\", {3.0, std::string("88")}, " 3/88"},
      {"century_literal", "19\\\\", {std::string("88")}, "1988"},
  });
  EXPECT_EQ(format_using(table_row, {3.0, 5.0, 88.0, single(10.5), 45.0, 30.0, 4.0, 20.0}).size(), 34u);
}

TEST(FormatUsing, NumericFieldRounding) {
  expect_cases({
      {"below_half_is_zero", "##", {single(0.4)}, " 0"},
      {"half_rounds_up", "##", {0.5}, " 1"},
      {"carry_to_new_digit", "##", {9.5}, "10"},
      {"negative_fits", "##", {-5.0}, "-5"},
      {"negative_half_away_from_zero", "##", {-2.5}, "-3"},
      {"decimal_below_half_place", "##.#", {single(0.04)}, " 0.0"},
      {"decimal_rounds_up_to_first_place", "##.#", {single(0.06)}, " 0.1"},
      {"carry_through_point", "##.#", {single(9.96)}, "10.0"},
      {"zero_before_point_negative", "##.#", {-0.5}, "-0.5"},
      {"single_10_45_below_half", "##.#", {single(10.45)}, "10.4"},
      {"no_blank_left_for_zero", "#.#", {0.5}, "0.5"},
      {"negative_no_blank_left_for_zero", "#.#", {-0.5}, "-.5"},
      {"decimals_filled_with_zeros", "###.###", {single(2.5)}, "  2.500"},
      {"small_value_many_decimals", "#.####", {single(0.0012)}, "0.0012"},
      {"point_without_decimals", "##.", {12.0}, "12."},
      {"negative_rounded_to_zero_keeps_sign", "##.#", {single(-0.04)}, "-0.0"},
      {"wide_field_all_digits", "########################", {1e20},
       "   100000000000000000000"},
  });
}

TEST(FormatUsing, TooWideForField) {
  expect_cases({
      {"one_over", "##", {99.5}, "%100"},
      {"negative_one_over", "##", {-15.0}, "%-15"},
      {"decimal_one_over", "##.#", {single(123.45)}, "%123.4"},
      {"four_over", "##", {123456.0}, "%123456"},
      {"five_over_exponent", "##", {1234567.0}, "% 1E+06"},
      {"five_over_exponent_decimals", "##.#", {1234567.0}, "% 1.2E+06"},
      {"negative_exponent_form", "###", {-1234567.0}, "%-12E+05"},
      {"exponent_form_carry", "##", {9600000.0}, "% 1E+07"},
      {"rest_of_line_shifts_right", "##:##", {100.0, 5.0}, "%100: 5"},
  });
}

TEST(FormatUsing, TextFields) {
  expect_cases({
      {"cut_to_width", "\\\\", {std::string("1988")}, "19"},
      {"padded_to_width", "\\\\", {std::string("8")}, "8 "},
      {"blanks_widen", "\\  \\|", {std::string("ab")}, "ab  |"},
      {"empty_text", "[\\\\]", {std::string()}, "[  ]"},
      {"unclosed_backslash_is_literal", "\\a##", {5.0}, "\\a 5"},
  });
}

TEST(FormatUsing, StatementFlow) {
  expect_cases({
      {"template_reused_with_leading_literal", "A## ", {1.0, 2.0, 3.0}, "A 1 A 2 A 3 "},
      {"values_run_out_before_fields", "##/##/##", {3.0}, " 3/"},
      {"literal_after_last_field", "##!", {4.0}, " 4!"},
      {"digits_in_literal", "19## 7", {88.0}, "1988 7"},
      {"no_values_no_output", "x##", {}, ""},
  });
}

int error_of(std::string_view templ, std::vector<UsingValue> values) {
  return test::code_of([&] { format_using(templ, values); });
}

TEST(FormatUsing, Errors) {
  struct Case {
    const char* id;
    std::string templ;
    std::vector<UsingValue> values;
    int code;
  };
  const Case cases[] = {
      {"no_field", "abc", {1.0}, 5},
      {"empty_template", "", {1.0}, 5},
      {"unclosed_backslash_only", "\\ x", {std::string("a")}, 5},
      {"numeric_field_25_long", std::string(25, '#'), {1.0}, 5},
      {"numeric_field_25_with_point", std::string(12, '#') + "." + std::string(12, '#'), {1.0}, 5},
      {"numeric_field_24_is_fine", std::string(12, '#') + "." + std::string(11, '#'), {1.0}, 0},
      {"number_meets_text_field", "\\\\", {1.0}, 13},
      {"text_meets_numeric_field", "##", {std::string("88")}, 13},
      {"mismatch_in_second_field", "##\\\\", {1.0, 2.0}, 13},
  };
  for (const Case& c : cases) EXPECT_EQ(error_of(c.templ, c.values), c.code) << c.id;
}

using test::row_text;

TEST(PrintNumber, NumbersWithStayStepByTheirWidth) {
  Screen s;
  s.locate(1, 20);
  for (int v = 1; v <= 12; ++v) print_number(s, v, PrintEnd::stay);
  EXPECT_EQ(s.char_at(1, 21), '1');
  EXPECT_EQ(s.char_at(1, 24), '2');
  EXPECT_EQ(s.char_at(1, 45), '9');
  EXPECT_EQ(row_text(s, 1).substr(19), " 1  2  3  4  5  6  7  8  9  10  11  12");
  EXPECT_EQ(s.cursor_column(), 59);
}

TEST(PrintNumber, LineFitMovesWholeNumberToNextLine) {
  Screen s;
  s.locate(1, 75);  // 6 columns left, " 12345 " needs 7
  print_number(s, 12345, PrintEnd::stay);
  EXPECT_EQ(row_text(s, 1), "");
  EXPECT_EQ(row_text(s, 2), " 12345");
  EXPECT_EQ(s.cursor_column(), 8);
  s.locate(3, 74);  // 7 columns left, " 21234688 " needs 10
  print_long(s, 21234688, PrintEnd::newline);
  EXPECT_EQ(row_text(s, 3), "");
  EXPECT_EQ(row_text(s, 4), " 21234688");
  s.locate(5, 74);  // exactly 7 columns left: stays on the line
  print_number(s, 12345, PrintEnd::newline);
  EXPECT_EQ(row_text(s, 5).substr(73), " 12345");
  EXPECT_EQ(s.cursor_row(), 6);
  EXPECT_EQ(s.cursor_column(), 1);
}

TEST(PrintNumber, NextZoneAfterMonthNumber) {
  for (double month : {3.0, 12.0}) {
    Screen s;
    s.locate(1, 29);
    s.print_text("MONTH: ", PrintEnd::stay);
    print_number(s, month, PrintEnd::next_zone);
    EXPECT_EQ(s.cursor_column(), 43) << month;
  }
}

TEST(PrintUsing, WritesWithoutLineFitThenEnds) {
  Screen s;
  s.locate(1, 78);
  print_using(s, "##:##", {7.0, 32.0}, PrintEnd::newline);
  EXPECT_EQ(row_text(s, 1).substr(77), " 7:");
  EXPECT_EQ(row_text(s, 2), "32");
  EXPECT_EQ(s.cursor_row(), 3);
  EXPECT_EQ(s.cursor_column(), 1);
  s.locate(5, 1);
  print_using(s, "##/##/", {3.0, 5.0}, PrintEnd::stay);
  EXPECT_EQ(row_text(s, 5), " 3/ 5/");
  EXPECT_EQ(s.cursor_column(), 7);
}

TEST(PrintUsing, TextBeforeAMismatchIsShown) {
  Screen s;
  s.locate(1, 1);
  try {
    print_using(s, "##\\\\", {1.0, 2.0}, PrintEnd::newline);
    FAIL() << "a number in a text field is a type mismatch";
  } catch (const ProgramError& e) {
    EXPECT_EQ(e.code(), 13);
  }
  EXPECT_EQ(row_text(s, 1), " 1");
  EXPECT_EQ(s.cursor_row(), 1) << "no line end after the failure";
}

}  // namespace
}  // namespace sj
