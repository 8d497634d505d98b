#include "ui/terminal/input_parser.h"

#include <charconv>
#include <optional>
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

// A finished CSI sequence: its private prefix (< = > ?), parameters, intermediate bytes and final byte.
struct Csi {
  char prefix = 0;
  std::string_view params;
  std::string_view intermediates;
  std::uint8_t final_byte = 0;
};

Csi split_csi(std::string_view s, std::uint8_t f) {
  Csi c;
  c.final_byte = f;
  if (!s.empty() && (s[0] == '<' || s[0] == '=' || s[0] == '>' || s[0] == '?')) {
    c.prefix = s[0];
    s.remove_prefix(1);
  }
  if (auto i = s.find_first_of(" !\"#$%&'()*+,-./"); i != std::string_view::npos) {
    c.intermediates = s.substr(i);
    s = s.substr(0, i);
  }
  c.params = s;
  return c;
}

// An SGR mouse report, or the answer to one of the start's queries (a mode report, the device
// attributes); nothing for any other sequence with a prefix or intermediates.
std::optional<InputEvent> answer_event(const Csi& c) {
  InputEvent e;
  if (c.prefix == '<' && (c.final_byte == 'M' || c.final_byte == 'm') && c.intermediates.empty()) {
    auto n = numbers(c.params);
    if (n.size() != 3) return std::nullopt;
    e.kind = InputEvent::mouse;
    e.code = n[0];
    e.x = n[1];
    e.y = n[2];
    e.release = c.final_byte == 'm';
    return e;
  }
  if (c.prefix == '?' && c.final_byte == 'y' && c.intermediates == "$") {
    auto n = numbers(c.params);
    if (n.size() != 2) return std::nullopt;
    e.kind = InputEvent::mode_report;
    e.mode = n[0];
    e.value = n[1];
    return e;
  }
  if (c.prefix == '?' && c.final_byte == 'c') {
    e.kind = InputEvent::attributes;
    e.text = std::string(c.params);
    return e;
  }
  // The cell size (CSI 6 ; h ; w t) and the largest sixel image (CSI ? 2 ; 0 ; w ; h S), as they came.
  if (((c.prefix == 0 && c.final_byte == 't') || (c.prefix == '?' && c.final_byte == 'S')) && c.intermediates.empty()) {
    e.kind = InputEvent::report;
    e.text = (c.prefix != 0 ? std::string(1, c.prefix) : std::string()) + std::string(c.params) +
             static_cast<char>(c.final_byte);
    return e;
  }
  return std::nullopt;
}

// The key of a plain CSI sequence, or the empty text.
std::string csi_key(const Csi& c) {
  const auto n = numbers(c.params);
  if (c.final_byte == '~') return tilde_key(n[0]);
  if (c.final_byte == 'Z') return std::string("\0\x0f", 2);  // Shift-Tab
  if (c.final_byte == 'R' && n.size() >= 2 && n[0] != 1) return {};  // a cursor position report, not F3
  return common_final_key(c.final_byte);
}

}  // namespace

void InputParser::feed(std::string_view bytes, std::vector<InputEvent>& out) {
  for (char ch : bytes) {
    const auto b = static_cast<std::uint8_t>(ch);
    if (utf8_need_ > 0) {
      utf8_byte(b, out);
      continue;
    }
    switch (state_) {
      case State::ground: ground_byte(b, out); break;
      case State::escape: escape_byte(b, out); break;
      case State::csi: csi_byte(b, out); break;
      case State::ss3: ss3_byte(b, out); break;
      case State::legacy_mouse: legacy_mouse_byte(b, out); break;
      case State::skip_csi: skip_csi_byte(b, out); break;
      case State::linux_function: linux_function_byte(b, out); break;
      case State::apc:
      case State::apc_escape: apc_byte(b, out); break;
    }
  }
}

void InputParser::escape_byte(std::uint8_t b, std::vector<InputEvent>& out) {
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
}

void InputParser::csi_byte(std::uint8_t b, std::vector<InputEvent>& out) {
  if (b >= 0x20 && b <= 0x3f) {
    seq_.push_back(static_cast<char>(b));
    if (seq_.size() > max_sequence) state_ = State::skip_csi;
  } else if (b >= 0x40 && b <= 0x7e) {
    end_csi(b, out);
  } else {
    state_ = State::ground;  // a broken sequence: dropped, the byte read afresh
    ground_byte(b, out);
  }
}

void InputParser::ss3_byte(std::uint8_t b, std::vector<InputEvent>& out) {
  if (b >= 0x30 && b <= 0x3f && seq_.size() < max_sequence) {
    seq_.push_back(static_cast<char>(b));  // modifier digits some terminals put in
  } else if (b >= 0x40 && b <= 0x7e) {
    end_ss3(b, out);
  } else {
    state_ = State::ground;
    ground_byte(b, out);
  }
}

// The three bytes after "CSI M": button code, column and row, each plus 32.
void InputParser::legacy_mouse_byte(std::uint8_t b, std::vector<InputEvent>& out) {
  seq_.push_back(static_cast<char>(b));
  if (seq_.size() < 3) return;
  InputEvent e;
  e.kind = InputEvent::mouse;
  const int raw = static_cast<std::uint8_t>(seq_[0]) - 32;
  e.x = static_cast<std::uint8_t>(seq_[1]) - 32;
  e.y = static_cast<std::uint8_t>(seq_[2]) - 32;
  e.release = (raw & 3) == 3 && (raw & 64) == 0;
  e.code = raw;
  out.push_back(e);
  state_ = State::ground;
}

// The rest of an overlong sequence, up to its final byte.
void InputParser::skip_csi_byte(std::uint8_t b, std::vector<InputEvent>& out) {
  if (b >= 0x40 && b <= 0x7e) {
    state_ = State::ground;
  } else if (b < 0x20 || b > 0x3f) {
    state_ = State::ground;
    ground_byte(b, out);
  }
}

// The Linux console's F1 to F5: "CSI [" and a letter.
void InputParser::linux_function_byte(std::uint8_t b, std::vector<InputEvent>& out) {
  state_ = State::ground;
  if (b >= 'A' && b <= 'E') out.push_back(key_event(key::function_key(b - 'A' + 1)));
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
      escape_byte(b, out);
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
  const Csi c = split_csi(seq_, f);
  if (c.prefix != 0 || !c.intermediates.empty() || f == 't') {
    if (auto e = answer_event(c)) out.push_back(std::move(*e));
    return;  // answers and keys this program never asks for are dropped
  }
  if (f == 'M' && c.params.empty()) {
    state_ = State::legacy_mouse;
    seq_.clear();
    return;
  }
  if (f == '[' && c.params.empty()) {
    state_ = State::linux_function;
    return;
  }
  if (auto k = csi_key(c); !k.empty()) out.push_back(key_event(std::move(k)));
}

void InputParser::end_ss3(std::uint8_t f, std::vector<InputEvent>& out) {
  state_ = State::ground;
  if (f == 'M') {
    out.push_back(key_event(key::enter));  // keypad Enter in application mode
    return;
  }
  if (auto k = common_final_key(f); !k.empty()) out.push_back(key_event(std::move(k)));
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
