// The terminal's input bytes decoded into key texts, mouse reports and answers, on byte strings alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "platform/text_view.h"
#include "ui/terminal/input_parser.h"

namespace sj::term {
namespace {

// An event as a short readable text, so that a failing case shows what came instead.
std::string describe(const InputEvent& e) {
  // Each kind's text starts with a word of its own, so events of two kinds never compare equal,
  // even when their numbers or bytes agree.
  switch (e.kind) {
    case InputEvent::key: {
      std::string name = key::name_of(e.text);
      // Printable ASCII, 32 to 126, is tested before the name is used, so a letter shows as itself
      // and a blank as "key" with two blanks after it. Byte 127 falls through to its name.
      if (e.text.size() == 1 && static_cast<unsigned char>(e.text[0]) >= 32 &&
          static_cast<unsigned char>(e.text[0]) < 127)
        return "key " + e.text;
      // An empty or one-character name is passed over, and the text is then shown by its byte
      // values.
      if (!name.empty() && name.size() > 1) return "key " + name;
      // One decimal number per byte: the two bytes 0 and 15 give "key #0 #15". The loop takes them
      // as unsigned char, since a signed char would turn 130 into -126.
      std::string hex = "key";
      for (unsigned char c : e.text) hex += " #" + std::to_string(c);
      return hex;
    }
    // Motion has no word of its own: whatever is not a release reads "down", so a move with code
    // 35 ends in "down" too.
    case InputEvent::mouse:
      return "mouse " + std::to_string(e.code) + " " + std::to_string(e.x) + " " + std::to_string(e.y) +
             (e.release ? " up" : " down");
    case InputEvent::mode_report:
      return "mode " + std::to_string(e.mode) + " " + std::to_string(e.value);
    case InputEvent::attributes:
      return "attributes " + e.text;
    case InputEvent::string_answer:
      return "apc " + e.text;
    case InputEvent::report:
      return "report " + e.text;
  }
  // Reached only by a kind without a case above. With no default in the switch, a compiler can
  // still warn about an enumerator that was left out.
  return "?";
}

// One parser takes all the chunks, so a sequence cut between two of them is carried over. The
// events gather in one list, in order, and become text only at the end.
std::vector<std::string> decode(const std::vector<std::string>& chunks, bool then_timeout) {
  InputParser p;
  std::vector<InputEvent> events;
  for (const auto& c : chunks) p.feed(c, events);
  // The wait passes once, after the last chunk and never between chunks; a case can't test a pause
  // in the middle of its input.
  if (then_timeout) p.timeout(events);
  std::vector<std::string> out;
  for (const auto& e : events) out.push_back(describe(e));
  return out;
}

// One row of the table. The id also becomes part of the test's name, so it must be unique and hold
// only letters, digits and underscores.
struct Case {
  const char* id;
  std::vector<std::string> chunks;  // fed one after another
  std::vector<std::string> expected;
  bool timeout = false;             // the short wait after the last byte passes
};

// Literals such as "\xc3" "A" are split because a hex escape would swallow the A as another digit,
// and the zero byte needs std::string(1, '\0') because a plain literal would end there. The legacy
// mouse bytes carry their value plus 32: "#*%" is 35, 42, 37, hence code 3 at column 10, row 5.
// Some inputs stand twice, with and without the wait: a lone ESC gives nothing until the wait has
// passed.
const std::vector<Case> cases = {
    {"letter", {"a"}, {"key a"}},
    {"blank_and_digits", {" 12"}, {"key  ", "key 1", "key 2"}},
    {"enter_cr", {"\r"}, {"key enter"}},
    {"enter_lf", {"\n"}, {"key enter"}},
    {"backspace_del", {"\x7f"}, {"key backspace"}},
    {"backspace_bs", {"\x08"}, {"key backspace"}},
    {"ctrl_c_is_a_key", {"\x03"}, {"key ctrl-c"}},
    {"tab", {"\t"}, {"key tab"}},
    {"ctrl_a_as_itself", {"\x01"}, {"key #1"}},
    {"ctrl_space_dropped", {std::string(1, '\0')}, {}},
    {"csi_up", {"\x1b[A"}, {"key up"}},
    {"csi_down", {"\x1b[B"}, {"key down"}},
    {"csi_right", {"\x1b[C"}, {"key right"}},
    {"csi_left", {"\x1b[D"}, {"key left"}},
    {"ss3_up", {"\x1bOA"}, {"key up"}},
    {"ss3_left", {"\x1bOD"}, {"key left"}},
    {"csi_up_with_ctrl", {"\x1b[1;5A"}, {"key up"}},
    {"home_csi_h", {"\x1b[H"}, {"key home"}},
    {"home_ss3_h", {"\x1bOH"}, {"key home"}},
    {"home_tilde_1", {"\x1b[1~"}, {"key home"}},
    {"home_tilde_7", {"\x1b[7~"}, {"key home"}},
    {"end_csi_f", {"\x1b[F"}, {"key end"}},
    {"end_tilde_4", {"\x1b[4~"}, {"key end"}},
    {"end_tilde_8", {"\x1b[8~"}, {"key end"}},
    {"insert", {"\x1b[2~"}, {"key insert"}},
    {"delete", {"\x1b[3~"}, {"key delete"}},
    {"page_up", {"\x1b[5~"}, {"key pageup"}},
    {"page_down", {"\x1b[6~"}, {"key pagedown"}},
    {"f1_ss3", {"\x1bOP"}, {"key f1"}},
    {"f4_ss3", {"\x1bOS"}, {"key f4"}},
    {"f1_vt", {"\x1b[11~"}, {"key f1"}},
    {"f5_vt", {"\x1b[15~"}, {"key f5"}},
    {"f6_vt", {"\x1b[17~"}, {"key f6"}},
    {"f10_vt", {"\x1b[21~"}, {"key f10"}},
    {"f11_vt", {"\x1b[23~"}, {"key f11"}},
    {"f12_vt", {"\x1b[24~"}, {"key f12"}},
    {"f3_with_shift", {"\x1b[1;2R"}, {"key f3"}},
    {"f2_csi", {"\x1b[Q"}, {"key f2"}},
    {"f1_linux_console", {"\x1b[[A"}, {"key f1"}},
    {"f5_linux_console", {"\x1b[[E"}, {"key f5"}},
    {"cursor_report_ignored", {"\x1b[12;40R"}, {}},
    {"unknown_csi_ignored", {"\x1b[5n", "x"}, {"key x"}},
    {"shift_tab_has_no_character", {"\x1b[Z"}, {"key #0 #15"}},
    {"keys_after_a_sequence", {"\x1b[Ab"}, {"key up", "key b"}},
    {"sequence_split_over_reads", {"\x1b", "[", "2", "4~"}, {"key f12"}},
    {"alt_letter_is_esc_then_letter", {"\x1bx"}, {"key esc", "key x"}},
    {"two_escs_then_up", {"\x1b\x1b[A"}, {"key esc", "key up"}},
    {"lone_esc_after_the_wait", {"\x1b"}, {"key esc"}, true},
    {"lone_esc_not_before_the_wait", {"\x1b"}, {}},
    {"esc_bracket_typed", {"\x1b["}, {"key esc", "key ["}, true},
    {"esc_o_typed", {"\x1bO"}, {"key esc", "key O"}, true},
    {"half_sequence_dropped_at_the_wait", {"\x1b[1;"}, {}, true},
    {"broken_sequence_then_key", {"\x1b[1\x01"}, {"key #1"}},
    {"overlong_sequence_dropped", {"\x1b[" + std::string(100, '1') + "~q"}, {"key q"}},
    {"utf8_without_cp437_code_dropped", {"\xe2\x82\xac"}, {}},
    {"utf8_smiley_not_a_control_key", {"\xe2\x98\xba"}, {}},
    {"utf8_emoji_dropped", {"\xf0\x9f\x8f\x83", "a"}, {"key a"}},
    {"utf8_broken_then_letter", {"\xc3" "A"}, {"key A"}},
    {"stray_continuation_dropped", {"\x80" "b"}, {"key b"}},
    {"utf8_cut_at_the_wait", {"\xc3"}, {}, true},
    {"sgr_press", {"\x1b[<0;10;5M"}, {"mouse 0 10 5 down"}},
    {"sgr_release", {"\x1b[<0;10;5m"}, {"mouse 0 10 5 up"}},
    {"sgr_motion", {"\x1b[<35;200;60M"}, {"mouse 35 200 60 down"}},
    {"sgr_split_over_reads", {"\x1b[<2;1", "0;5", "M"}, {"mouse 2 10 5 down"}},
    {"sgr_malformed_ignored", {"\x1b[<0;10M", "z"}, {"key z"}},
    {"legacy_press", {"\x1b[M !!"}, {"mouse 0 1 1 down"}},
    {"legacy_release", {"\x1b[M#*%"}, {"mouse 3 10 5 up"}},
    {"mode_report", {"\x1b[?1003;2$y"}, {"mode 1003 2"}},
    {"mode_report_unknown_mode", {"\x1b[?1016;0$y"}, {"mode 1016 0"}},
    {"device_attributes", {"\x1b[?1;2c"}, {"attributes 1;2"}},
    {"kitty_answer", {"\x1b_Gi=31;OK\x1b\\", "x"}, {"apc Gi=31;OK", "key x"}},
    {"kitty_answer_split_over_reads", {"\x1b_Gi=3", "1;OK\x1b", "\\"}, {"apc Gi=31;OK"}},
    {"apc_overlong_cut", {"\x1b_" + std::string(5000, 'G') + "\x1b\\y"}, {"apc " + std::string(64, 'G'), "key y"}},
    {"apc_broken_by_a_sequence", {"\x1b_Gi=31\x1b[A"}, {"key up"}},
    {"apc_cut_at_the_wait", {"\x1b_Gi=31;O"}, {}, true},
    {"esc_underscore_typed", {"\x1b_"}, {"key esc", "key _"}, true},
    {"cell_size_report", {"\x1b[6;13;6t"}, {"report 6;13;6t"}},
    {"sixel_geometry_report", {"\x1b[?2;0;1000;1000S"}, {"report ?2;0;1000;1000S"}},
};

class InputParserCases : public ::testing::TestWithParam<Case> {};

// The whole lists are compared, so a surplus event or a wrong order fails a case just as a missing
// event does.
TEST_P(InputParserCases, DecodesBytes) {
  const Case& c = GetParam();
  EXPECT_EQ(decode(c.chunks, c.timeout), c.expected) << "case " << c.id;
}

// The id ends the test's full name, as in Table/InputParserCases.DecodesBytes/csi_up, so one row
// can be run alone with a filter.
INSTANTIATE_TEST_SUITE_P(Table, InputParserCases, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.id); });

TEST(InputParser, PendingWhileASequenceIsOpen) {
  InputParser p;
  std::vector<InputEvent> events;
  p.feed("\x1b[", events);
  EXPECT_TRUE(p.pending());
  p.feed("A", events);
  EXPECT_FALSE(p.pending());
  // The byte c3 opens a two-byte character, so one more byte is due.
  p.feed("\xc3", events);
  EXPECT_TRUE(p.pending()) << "half a UTF-8 character";
}

// A garbled answer that never ends holds the keys only until the wait for the rest of a sequence.
TEST(InputParser, UnendedAnswerGivesTheKeysBackAfterTheWait) {
  InputParser p;
  std::vector<InputEvent> events;
  p.feed("\x1b_Gi=31;", events);
  EXPECT_TRUE(p.pending());
  // The wait must pass before the k is fed: it drops the open answer, and the k then starts afresh
  // as a key.
  p.timeout(events);
  p.feed("k", events);
  // A count of one also shows that the dropped answer left no event. The assert stops the test
  // here, before events[0] is read from an empty list.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(describe(events[0]), "key k");
}

// Characters of the code page reach the program as their code; needs the code page table.
TEST(InputParser, Utf8CharactersBecomeTheirCodePageCode) {
  // The skip leaves the test at once, so none of the checks below run without the table.
  if (cp437_utf8(130) != "\xc3\xa9") GTEST_SKIP() << "the code page table is not in this build yet";
  EXPECT_EQ(decode({"\xc3\xa9"}, false), std::vector<std::string>{"key #130"});      // é
  EXPECT_EQ(decode({"\xc3\xbc" "x"}, false), (std::vector<std::string>{"key #129", "key x"}));  // ü
  // Three bytes in, one key of a single byte out; being above 126, it is shown as a number.
  EXPECT_EQ(decode({"\xe2\x96\x88"}, false), std::vector<std::string>{"key #219"});  // █
  EXPECT_EQ(cp437_of(U'\u00e9'), 130);
  EXPECT_EQ(cp437_of(U'\u20ac'), 0) << "the euro sign has no code";
}

}  // namespace
}  // namespace sj::term
