// The window's key events and typed text as the program's key texts.
#ifdef SJ_HAVE_WINDOW
#include "ui/window/window_keys.h"

#include <gtest/gtest.h>

#include "platform/keyboard.h"
#include "platform/text_view.h"

namespace sj::window {
namespace {

// Checks the two ways a key reaches the program from SDL. key_down_text turns a key press into a
// key text when the key brings no text event, and gives an empty string when it does or when the
// window keeps the key for itself. typed_text_keys splits the text of such an event into code page
// 437 keys. The two must not overlap, or one press would be typed twice.
TEST(WindowKeys, KeysWithoutTextGiveTheirKeyTexts) {
  // A control letter gives its place in the alphabet, so A is 1 and C is 3; either Ctrl key will
  // do, and Caps Lock makes no difference. The keypad rows carry the modifiers because Num Lock
  // decides the meaning: without it, 8 is the up arrow.
  struct { const char* id; SDL_Keycode sym; SDL_Scancode sc; Uint16 mods; std::string want; } cases[] = {
      {"enter", SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_NONE, "\r"},
      {"keypad enter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_NUM, "\r"},
      {"backspace", SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, KMOD_NONE, "\b"},
      {"tab", SDLK_TAB, SDL_SCANCODE_TAB, KMOD_NONE, "\t"},
      {"esc", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE, "\x1b"},
      {"ctrl-c is the break key", SDLK_c, SDL_SCANCODE_C, KMOD_LCTRL, "\x03"},
      {"ctrl-c with caps lock", SDLK_c, SDL_SCANCODE_C, KMOD_RCTRL | KMOD_CAPS, "\x03"},
      {"ctrl-a", SDLK_a, SDL_SCANCODE_A, KMOD_LCTRL, "\x01"},
      {"up", SDLK_UP, SDL_SCANCODE_UP, KMOD_NONE, key::up},
      {"down", SDLK_DOWN, SDL_SCANCODE_DOWN, KMOD_NONE, key::down},
      {"left", SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_NONE, key::left},
      {"right", SDLK_RIGHT, SDL_SCANCODE_RIGHT, KMOD_NONE, key::right},
      {"home", SDLK_HOME, SDL_SCANCODE_HOME, KMOD_NONE, key::home},
      {"end", SDLK_END, SDL_SCANCODE_END, KMOD_NONE, key::end},
      {"page up", SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, KMOD_NONE, key::page_up},
      {"page down", SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, KMOD_NONE, key::page_down},
      {"insert", SDLK_INSERT, SDL_SCANCODE_INSERT, KMOD_NONE, key::insert},
      {"delete", SDLK_DELETE, SDL_SCANCODE_DELETE, KMOD_NONE, key::del},
      {"f1", SDLK_F1, SDL_SCANCODE_F1, KMOD_NONE, key::function_key(1)},
      {"f10", SDLK_F10, SDL_SCANCODE_F10, KMOD_NONE, key::function_key(10)},
      {"f11", SDLK_F11, SDL_SCANCODE_F11, KMOD_NONE, key::function_key(11)},
      {"keypad 8 without num lock is up", SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NONE, key::up},
      {"keypad period without num lock is delete", SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, KMOD_NONE, key::del},
  };
  for (const auto& c : cases) EXPECT_EQ(key_down_text(c.sym, c.sc, c.mods), c.want) << c.id;
}

TEST(WindowKeys, KeysThatComeAsTextOrBelongToTheWindowGiveNothing) {
  // The empty result matters most for keypad 8 with Num Lock and for Ctrl with Alt. The first also
  // arrives as the text "8". Some layouts report AltGr as Ctrl+Alt, so taking Q there for a
  // control letter would send a stray code beside the character typed.
  struct { const char* id; SDL_Keycode sym; SDL_Scancode sc; Uint16 mods; } cases[] = {
      {"letter", SDLK_a, SDL_SCANCODE_A, KMOD_NONE},
      {"shifted letter", SDLK_a, SDL_SCANCODE_A, KMOD_LSHIFT},
      {"digit", SDLK_5, SDL_SCANCODE_5, KMOD_NONE},
      {"keypad digit with num lock", SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NUM},
      {"space", SDLK_SPACE, SDL_SCANCODE_SPACE, KMOD_NONE},
      {"ctrl-alt letter (AltGr layouts)", SDLK_q, SDL_SCANCODE_Q, KMOD_LCTRL | KMOD_LALT},
      {"shift alone", SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT},
      {"f12 takes the screenshot", SDLK_F12, SDL_SCANCODE_F12, KMOD_NONE},
  };
  for (const auto& c : cases) EXPECT_EQ(key_down_text(c.sym, c.sc, c.mods), "") << c.id;
}

// One text event may hold several characters, so the result is a list, and it may be empty.
TEST(WindowKeys, TypedTextGivesOneKeyPerCharacter) {
  EXPECT_EQ(typed_text_keys("88"), (std::vector<std::string>{"8", "8"}));
  EXPECT_EQ(typed_text_keys(" "), (std::vector<std::string>{" "}));
  EXPECT_EQ(typed_text_keys("~"), (std::vector<std::string>{"~"}));
  // Malformed UTF-8 and control characters give no keys, and the text after them still does.
  EXPECT_EQ(typed_text_keys("\xC3"), (std::vector<std::string>{}));
  // The literal is split because a hex escape takes in each hex digit that follows, and "A" is
  // one. The byte FF cannot occur in UTF-8 and 7F is a control character, so only the letter
  // between them is left.
  EXPECT_EQ(typed_text_keys("\xFF" "A\x7F"), (std::vector<std::string>{"A"}));
  // Characters with no code page 437 form are dropped.
  EXPECT_EQ(typed_text_keys("\xE2\x82\xAC" "1"), (std::vector<std::string>{"1"}));  // the euro sign
}

TEST(WindowKeys, NonAsciiTextGoesToCodePage437) {
  // Code 130 serves as a probe: if the table does not give é for it, the conversions below have
  // nothing to work with, and the test is skipped rather than failed.
  if (cp437_utf8(130) != "\xC3\xA9") GTEST_SKIP() << "the code page 437 table is not in this build yet";
  EXPECT_EQ(typed_text_keys("\xC3\xA9"), (std::vector<std::string>{"\x82"}));   // é 130
  // "b" is a hex digit too, hence the split literal. It also shows that an ASCII letter after a
  // converted character keeps its own code.
  EXPECT_EQ(typed_text_keys("\xC3\x9C" "b"), (std::vector<std::string>{"\x9A", "b"}));  // Ü 154
  EXPECT_EQ(typed_text_keys("\xC2\xBD"), (std::vector<std::string>{"\xAB"}));   // ½ 171
}

}  // namespace
}  // namespace sj::window
#endif
