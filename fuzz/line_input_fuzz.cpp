// Any keys at the line editor, answer after answer of each kind, on either screen mode and from any
// cursor place: every answer is a value of its kind or a re-prompt, and the run ends only when the keys
// run out (or Ctrl-C), never by a crash or a fault of the screen. All in memory: no process, no file.
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/errors.h"
#include "platform/keyboard.h"
#include "platform/line_input.h"
#include "platform/machine.h"
#include "support/test_host.h"

namespace {

// One input byte as one key: most bytes are their own character (controls included: Enter, Backspace,
// Esc, Ctrl-C, Tab); a few stand for the two-byte keys without a character.
std::string key_of(std::uint8_t b) {
  switch (b) {
    case 0xF0: return sj::key::up;
    case 0xF1: return sj::key::left;
    case 0xF2: return sj::key::del;
    case 0xF3: return sj::key::function_key(1);
    case 0xF4: return "";  // a poll with nothing typed
    default: return std::string(1, static_cast<char>(b));
  }
}

void check_answer(const sj::InputValue& v, sj::InputKind kind) {
  if (kind == sj::InputKind::text) {
    if (v.text.size() > 255) __builtin_trap();
    for (char c : v.text)
      if (static_cast<unsigned char>(c) < 32 || c == '\x7f') __builtin_trap();
  }
  if (kind == sj::InputKind::single && !std::isfinite(v.single)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  // Byte 0: the screen mode and whether a question mark follows the prompt; bytes 1 and 2: the cursor.
  sj::test::TestHost host;
  sj::Machine machine(host, sj::MachineOptions{});
  machine.screen.set_screen_mode((data[0] & 1) != 0 ? 2 : 0);
  machine.screen.locate(data[1] % 25 + 1, data[2] % 80 + 1);
  const bool no_question_mark = (data[0] & 2) != 0;
  // Each answer's kind comes from the byte before its keys; the keys end with Enter. At most 64 answers:
  // the screen is full and scrolls at every answer long before, and each further answer only repeats that
  // scroll, the costliest step of an answer, so a long input would take the fuzzer's time for nothing.
  constexpr std::size_t most_answers = 64;
  std::string kinds;
  std::size_t i = 3;
  while (i < size && kinds.size() < most_answers) {
    kinds += static_cast<char>(data[i++] % 3);
    for (; i < size && data[i] != '\r'; ++i) host.key(key_of(data[i]));
    host.key(sj::key::enter);
    ++i;
  }
  std::size_t answer = 0;
  try {
    for (;;) {
      const auto kind = static_cast<sj::InputKind>(answer < kinds.size() ? kinds[answer] : 0);
      ++answer;
      const sj::InputValue v = sj::input_line(machine, "PROMPT", no_question_mark, kind);
      check_answer(v, kind);
      const sj::Screen& s = machine.screen;
      if (s.cursor_row() < 1 || s.cursor_row() > 25 || s.cursor_column() < 1 || s.cursor_column() > 81)
        __builtin_trap();
    }
  } catch (const sj::ProgramEnd& end) {
    if (end.status != 0 && end.status != 130) __builtin_trap();
    if (machine.screen.cursor_shown()) __builtin_trap();  // the cursor goes however the editor is left
  }
  return 0;
}
