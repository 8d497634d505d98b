#include "ui/terminal/input_parser.h"

#include <charconv>
#include <utility>

#include "platform/keyboard.h"
#include "platform/text_view.h"

namespace sj::term {

namespace {

constexpr std::uint8_t esc_byte = 0x1b;
constexpr std::size_t max_sequence = 64;  // longer "sequences" are line noise: dropped

InputEvent key_event(std::string text) {
  InputEvent e;
  e.kind = InputEvent::key;
  e.text = std::move(text);
  return e;
}

// Numbers of a CSI parameter string "1;5" (empty fields are 0).
std::vector<int> numbers(std::string_view params) {
  std::vector<int> out;
  std::size_t start = 0;
  while (start <= params.size()) {
    std::size_t end = params.find(';', start);
    if (end == std::string_view::npos) end = params.size();
    int v = 0;
    std::from_chars(params.data() + start, params.data() + end, v);
    out.push_back(v);
    start = end + 1;
  }
  return out;
}

// The key of a "CSI n ~" sequence (VT220 editing and function keys).
std::string tilde_key(int n) {
  switch (n) {
    case 1: case 7: return key::home;
    case 2: return key::insert;
    case 3: return key::del;
    case 4: case 8: return key::end;
    case 5: return key::page_up;
    case 6: return key::page_down;
    case 11: case 12: case 13: case 14: case 15: return key::function_key(n - 10);
    case 17: case 18: case 19: case 20: case 21: return key::function_key(n - 11);
    case 23: case 24: return key::function_key(n - 12);
    default: return {};
  }
}

// Final bytes shared by CSI and SS3: cursor keys, Home, End and F1 to F4.
std::string common_final_key(std::uint8_t f) {
  switch (f) {
    case 'A': return key::up;
    case 'B': return key::down;
    case 'C': return key::right;
    case 'D': return key::left;
    case 'H': return key::home;
    case 'F': return key::end;
    case 'P': return key::function_key(1);
    case 'Q': return key::function_key(2);
    case 'R': return key::function_key(3);
    case 'S': return key::function_key(4);
    default: return {};
  }
}

}  // namespace

void InputParser::feed(std::string_view bytes, std::vector<InputEvent>& out) {
  for (char ch : bytes) {
    auto b = static_cast<std::uint8_t>(ch);
    if (utf8_need_ > 0) {
      utf8_byte(b, out);
      continue;
    }
    switch (state_) {
      case State::ground:
        ground_byte(b, out);
        break;
      case State::escape:
        if (b == '[') {
          state_ = State::csi;
          seq_.clear();
        } else if (b == 'O') {
          state_ = State::ss3;
          seq_.clear();
        } else if (b == '_') {
          state_ = State::apc;
          seq_.clear();
        } else if (b == esc_byte) {
          out.push_back(key_event(key::esc));
        } else {
          // Esc and a key at once (Alt held, or typed fast): both keys.
          out.push_back(key_event(key::esc));
          state_ = State::ground;
          ground_byte(b, out);
        }
        break;
      case State::csi:
        if (b >= 0x20 && b <= 0x3f) {
          seq_.push_back(static_cast<char>(b));
          if (seq_.size() > max_sequence) state_ = State::skip_csi;
        } else if (b >= 0x40 && b <= 0x7e) {
          end_csi(b, out);
        } else {
          state_ = State::ground;  // a broken sequence: dropped, the byte read afresh
          ground_byte(b, out);
        }
        break;
      case State::ss3:
        if (b >= 0x30 && b <= 0x3f && seq_.size() < max_sequence) {
          seq_.push_back(static_cast<char>(b));  // modifier digits some terminals put in
        } else if (b >= 0x40 && b <= 0x7e) {
          end_ss3(b, out);
        } else {
          state_ = State::ground;
          ground_byte(b, out);
        }
        break;
      case State::legacy_mouse:
        seq_.push_back(static_cast<char>(b));
        if (seq_.size() == 3) {
          InputEvent e;
          e.kind = InputEvent::mouse;
          int raw = static_cast<std::uint8_t>(seq_[0]) - 32;
          e.x = static_cast<std::uint8_t>(seq_[1]) - 32;
          e.y = static_cast<std::uint8_t>(seq_[2]) - 32;
          e.release = (raw & 3) == 3 && (raw & 64) == 0;
          e.code = raw;
          out.push_back(e);
          state_ = State::ground;
        }
        break;
      case State::skip_csi:
        if (b >= 0x40 && b <= 0x7e) {
          state_ = State::ground;
        } else if (b < 0x20 || b > 0x3f) {
          state_ = State::ground;
          ground_byte(b, out);
        }
        break;
      case State::linux_function:
        state_ = State::ground;
        if (b >= 'A' && b <= 'E') out.push_back(key_event(key::function_key(b - 'A' + 1)));
        break;
      case State::apc:
      case State::apc_escape:
        apc_byte(b, out);
        break;
    }
  }
}

void InputParser::ground_byte(std::uint8_t b, std::vector<InputEvent>& out) {
  if (b == esc_byte) {
    state_ = State::escape;
  } else if (b == '\r' || b == '\n') {
    out.push_back(key_event(key::enter));
  } else if (b == 0x7f || b == 0x08) {
    out.push_back(key_event(key::backspace));
  } else if (b == 0) {
    // Ctrl-Space: no key of the program's keyboard.
  } else if (b < 0x80) {
    out.push_back(key_event(std::string(1, static_cast<char>(b))));
  } else if (b >= 0xc2 && b <= 0xf4) {
    utf8_need_ = b >= 0xf0 ? 3 : b >= 0xe0 ? 2 : 1;
    utf8_value_ = b & (0x3f >> utf8_need_);
  }
  // Other bytes of 0x80 and above cannot begin a character: dropped.
}

void InputParser::utf8_byte(std::uint8_t b, std::vector<InputEvent>& out) {
  if ((b & 0xc0) != 0x80) {
    utf8_need_ = 0;  // a broken character: dropped, the byte read afresh
    feed(std::string_view(reinterpret_cast<const char*>(&b), 1), out);
    return;
  }
  utf8_value_ = (utf8_value_ << 6) | (b & 0x3f);
  if (--utf8_need_ > 0) return;
  if (std::uint8_t code = cp437_of(utf8_value_); code != 0)
    out.push_back(key_event(std::string(1, static_cast<char>(code))));
}

void InputParser::end_csi(std::uint8_t f, std::vector<InputEvent>& out) {
  state_ = State::ground;
  std::string_view s = seq_;
  char prefix = 0;
  if (!s.empty() && (s[0] == '<' || s[0] == '=' || s[0] == '>' || s[0] == '?')) {
    prefix = s[0];
    s.remove_prefix(1);
  }
  std::string_view intermediates;
  if (auto i = s.find_first_of(" !\"#$%&'()*+,-./"); i != std::string_view::npos) {
    intermediates = s.substr(i);
    s = s.substr(0, i);
  }
  if (prefix == '<' && (f == 'M' || f == 'm') && intermediates.empty()) {
    auto n = numbers(s);
    if (n.size() != 3) return;
    InputEvent e;
    e.kind = InputEvent::mouse;
    e.code = n[0];
    e.x = n[1];
    e.y = n[2];
    e.release = f == 'm';
    out.push_back(e);
    return;
  }
  if (prefix == '?' && f == 'y' && intermediates == "$") {
    auto n = numbers(s);
    if (n.size() != 2) return;
    InputEvent e;
    e.kind = InputEvent::mode_report;
    e.mode = n[0];
    e.value = n[1];
    out.push_back(e);
    return;
  }
  if (prefix == '?' && f == 'c') {
    InputEvent e;
    e.kind = InputEvent::attributes;
    e.text = std::string(s);
    out.push_back(e);
    return;
  }
  if (((prefix == 0 && f == 't') || (prefix == '?' && f == 'S')) && intermediates.empty()) {
    InputEvent e;
    e.kind = InputEvent::report;
    e.text = seq_ + static_cast<char>(f);
    out.push_back(e);
    return;
  }
  if (prefix != 0 || !intermediates.empty()) return;  // answers and keys this program never asks for
  if (f == 'M' && s.empty()) {
    state_ = State::legacy_mouse;
    seq_.clear();
    return;
  }
  if (f == '[' && s.empty()) {
    state_ = State::linux_function;
    return;
  }
  auto n = numbers(s);
  std::string k;
  if (f == '~') {
    k = tilde_key(n[0]);
  } else if (f == 'Z') {
    k = std::string("\0\x0f", 2);  // Shift-Tab
  } else if (f == 'R' && n.size() >= 2 && n[0] != 1) {
    return;  // a cursor position report, not F3
  } else {
    k = common_final_key(f);
  }
  if (!k.empty()) out.push_back(key_event(std::move(k)));
}

void InputParser::end_ss3(std::uint8_t f, std::vector<InputEvent>& out) {
  state_ = State::ground;
  if (f == 'M') {
    out.push_back(key_event(key::enter));  // keypad Enter in application mode
    return;
  }
  if (auto k = common_final_key(f); !k.empty()) out.push_back(key_event(std::move(k)));
}

// An application program command's text, up to its ESC \ (ST); a longer one than any answer is cut, the
// rest skipped. ESC and anything else ends it broken: the ESC begins a sequence (a key) afresh.
void InputParser::apc_byte(std::uint8_t b, std::vector<InputEvent>& out) {
  if (state_ == State::apc_escape) {
    if (b == '\\') {
      InputEvent e;
      e.kind = InputEvent::string_answer;
      e.text = seq_;
      out.push_back(e);
      state_ = State::ground;
    } else {
      state_ = State::escape;
      feed(std::string_view(reinterpret_cast<const char*>(&b), 1), out);
    }
    return;
  }
  if (b == esc_byte) {
    state_ = State::apc_escape;
  } else if (b == 0x07 || b == 0x9c) {
    state_ = State::ground;  // BEL or the 8-bit ST: ended, but no answer this program asked for
  } else if (seq_.size() < max_sequence) {
    seq_.push_back(static_cast<char>(b));
  }
}

void InputParser::timeout(std::vector<InputEvent>& out) {
  if (state_ == State::escape) {
    out.push_back(key_event(key::esc));
  } else if ((state_ == State::csi || state_ == State::ss3 || state_ == State::apc) && seq_.empty()) {
    // Esc followed by '[', 'O' or '_' and nothing more: the user typed them.
    out.push_back(key_event(key::esc));
    out.push_back(key_event(state_ == State::csi ? "[" : state_ == State::ss3 ? "O" : "_"));
  }
  state_ = State::ground;
  utf8_need_ = 0;
  seq_.clear();
}

}  // namespace sj::term
