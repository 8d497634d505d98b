// The window's keys as the program's key texts: typed text as code page 437 characters, and the keys
// without a character (Enter, Backspace, Esc, cursor and function keys, Ctrl with a letter) from their
// key-down events.
#pragma once
#include <SDL.h>

#include <string>
#include <string_view>
#include <vector>

namespace sj::window {

// The key text of a key-down that gives no text input, or the empty text (a key that comes as text,
// a modifier alone, F12, which the window keeps for itself).
std::string key_down_text(SDL_Keycode sym, SDL_Scancode scancode, Uint16 mods);

// One key text per character of UTF-8 typed text; characters outside code page 437 are dropped.
std::vector<std::string> typed_text_keys(std::string_view utf8);

}  // namespace sj::window
