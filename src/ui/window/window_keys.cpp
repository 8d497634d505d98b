#include "ui/window/window_keys.h"

#include <cstdint>

#include "platform/keyboard.h"
#include "platform/text_view.h"

namespace sj::window {

namespace {

// Decodes one UTF-8 character at text[*i]; returns -1 for a malformed sequence (one byte skipped).
long next_code_point(std::string_view text, std::size_t* i) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char b = byte(*i);
  int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
  if (extra < 0 || *i + static_cast<std::size_t>(extra) >= text.size()) {
    ++*i;
    return -1;
  }
  long cp = extra == 0 ? b : b & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    unsigned char c = byte(*i + static_cast<std::size_t>(k));
    if ((c & 0xC0) != 0x80) {
      ++*i;
      return -1;
    }
    cp = (cp << 6) | (c & 0x3F);
  }
  *i += static_cast<std::size_t>(extra) + 1;
  return cp;
}

std::string keypad_without_num_lock(SDL_Scancode sc) {
  switch (sc) {
    case SDL_SCANCODE_KP_8: return key::up;
    case SDL_SCANCODE_KP_2: return key::down;
    case SDL_SCANCODE_KP_4: return key::left;
    case SDL_SCANCODE_KP_6: return key::right;
    case SDL_SCANCODE_KP_7: return key::home;
    case SDL_SCANCODE_KP_1: return key::end;
    case SDL_SCANCODE_KP_9: return key::page_up;
    case SDL_SCANCODE_KP_3: return key::page_down;
    case SDL_SCANCODE_KP_0: return key::insert;
    case SDL_SCANCODE_KP_PERIOD: return key::del;
    default: return {};
  }
}

}  // namespace

std::string key_down_text(SDL_Keycode sym, SDL_Scancode scancode, Uint16 mods) {
  if (!(mods & KMOD_NUM)) {
    std::string k = keypad_without_num_lock(scancode);
    if (!k.empty()) return k;
  }
  // Ctrl with a letter gives its control code, as on the PC keyboard (Ctrl-C is the break key); with
  // Alt too it is left alone, since some layouts type characters that way.
  if ((mods & KMOD_CTRL) && !(mods & KMOD_ALT) && sym >= SDLK_a && sym <= SDLK_z) {
    return std::string(1, static_cast<char>(sym - SDLK_a + 1));
  }
  switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return key::enter;
    case SDLK_BACKSPACE: return key::backspace;
    case SDLK_TAB: return key::tab;
    case SDLK_ESCAPE: return key::esc;
    case SDLK_UP: return key::up;
    case SDLK_DOWN: return key::down;
    case SDLK_LEFT: return key::left;
    case SDLK_RIGHT: return key::right;
    case SDLK_HOME: return key::home;
    case SDLK_END: return key::end;
    case SDLK_PAGEUP: return key::page_up;
    case SDLK_PAGEDOWN: return key::page_down;
    case SDLK_INSERT: return key::insert;
    case SDLK_DELETE: return key::del;
    default: break;
  }
  if (sym >= SDLK_F1 && sym <= SDLK_F11) return key::function_key(static_cast<int>(sym - SDLK_F1) + 1);
  return {};
}

std::vector<std::string> typed_text_keys(std::string_view utf8) {
  std::vector<std::string> keys;
  std::size_t i = 0;
  while (i < utf8.size()) {
    long cp = next_code_point(utf8, &i);
    if (cp >= 32 && cp < 127) {
      keys.emplace_back(1, static_cast<char>(cp));
    } else if (cp >= 128) {
      if (const std::uint8_t code = cp437_of(static_cast<char32_t>(cp)); code != 0)
        keys.emplace_back(1, static_cast<char>(code));
    }
  }
  return keys;
}

}  // namespace sj::window
