// The script language of the headless front end: one step per line.
#include <charconv>
#include <string>

#include "platform/image.h"
#include "platform/keyboard.h"
#include "platform/text_view.h"
#include "ui/headless/headless.h"

namespace sj {

namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

bool parse_int(std::string_view s, int lo, int hi, int& out) {
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size() && out >= lo && out <= hi;
}

// The key of one UTF-8 character: its code page 437 code; nothing for a character the keyboard lacks.
std::optional<std::string> key_of_character(std::string_view utf8) {
  if (utf8.size() == 1) return std::string(utf8);
  for (int code = 128; code < 255; ++code)
    if (cp437_utf8(static_cast<std::uint8_t>(code)) == utf8) return std::string(1, static_cast<char>(code));
  return std::nullopt;
}

// Splits TEXT into one key per character.
bool keys_of_text(std::string_view text, std::vector<std::string>& keys, std::string& why) {
  std::size_t i = 0;
  while (i < text.size()) {
    auto lead = static_cast<unsigned char>(text[i]);
    std::size_t len = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > text.size()) {
      why = "the text is not UTF-8";
      return false;
    }
    auto k = key_of_character(text.substr(i, len));
    if (!k) {
      why = "no key types '" + std::string(text.substr(i, len)) + "'";
      return false;
    }
    keys.push_back(*k);
    i += len;
  }
  return true;
}

std::vector<std::string_view> words(std::string_view s) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    std::size_t j = i;
    while (j < s.size() && s[j] != ' ' && s[j] != '\t') ++j;
    if (j > i) out.push_back(s.substr(i, j - i));
    i = j;
  }
  return out;
}

}  // namespace

std::optional<std::vector<ScriptStep>> parse_script(std::string_view text, std::string* error) {
  std::vector<ScriptStep> steps;
  int number = 0;
  std::size_t pos = 0;
  while (pos <= text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view raw = text.substr(pos, end - pos);
    pos = end + 1;
    ++number;
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    std::string_view line = trim(raw);
    if (line.empty() || line.front() == '#') {
      if (end == text.size()) break;
      continue;
    }
    // The text of type and line is everything after the word and one blank, blanks included.
    std::string_view body = raw.substr(raw.find_first_not_of(" \t"));
    std::vector<std::string_view> w = words(line);
    std::string why;
    ScriptStep step;
    step.line = number;
    auto fail = [&](const std::string& message) {
      if (error) *error = "script line " + std::to_string(number) + ": " + message;
      return std::nullopt;
    };
    const std::string_view verb = w[0];
    if (verb == "type" || verb == "line") {
      std::string_view typed;
      if (body.size() > verb.size()) {
        if (body[verb.size()] != ' ') return fail("unknown step '" + std::string(verb) + "'");
        typed = body.substr(verb.size() + 1);
      } else if (verb == "type") {
        return fail("type needs a text");
      }
      step.kind = ScriptStep::keys;
      if (!keys_of_text(typed, step.key_texts, why)) return fail(why);
      if (verb == "line") step.key_texts.push_back(key::enter);
      steps.push_back(step);
    } else if (verb == "enter") {
      if (w.size() != 1) return fail("enter takes nothing");
      step.kind = ScriptStep::keys;
      step.key_texts.push_back(key::enter);
      steps.push_back(step);
    } else if (verb == "key") {
      // A blank is a single character too: "key" and two blanks is the space bar.
      if (w.size() == 1 && body == "key  ") w.push_back(body.substr(4, 1));
      if (w.size() != 2) return fail("key takes one name");
      auto k = key::from_name(w[1]);
      if (!k && w[1].size() > 1) {
        std::vector<std::string> one;
        if (keys_of_text(w[1], one, why) && one.size() == 1) k = one[0];
      }
      if (!k) return fail("unknown key '" + std::string(w[1]) + "'");
      // F12 is the front ends' picture key and never reaches the program; here a picture is a step.
      if (*k == key::function_key(12)) return fail("f12 is no key of the program; take a picture with shot FILE");
      step.kind = ScriptStep::keys;
      step.key_texts.push_back(*k);
      steps.push_back(step);
    } else if (verb == "mouse" || verb == "click") {
      bool click = verb == "click";
      if (click ? w.size() != 3 : (w.size() != 3 && w.size() != 4))
        return fail(click ? "click takes X Y" : "mouse takes X Y [B]");
      if (!parse_int(w[1], 0, 639, step.x)) return fail("X must be 0 to 639");
      if (!parse_int(w[2], 0, 199, step.y)) return fail("Y must be 0 to 199");
      if (w.size() == 4 && !parse_int(w[3], 0, 3, step.buttons)) return fail("B must be 0 to 3");
      step.kind = ScriptStep::mouse;
      if (click) {
        step.buttons = 1;
        steps.push_back(step);
        step.buttons = 0;
      }
      steps.push_back(step);
    } else if (verb == "wait") {
      if (w.size() != 1) return fail("wait takes nothing");
      step.kind = ScriptStep::wait;
      steps.push_back(step);
    } else if (verb == "snap" || verb == "shot") {
      if (w.size() < 2) return fail(std::string(verb) + " needs a file name");
      std::string_view file = trim(body.substr(verb.size()));
      step.kind = verb == "snap" ? ScriptStep::snap : ScriptStep::shot;
      if (step.kind == ScriptStep::shot && !is_image_name(file)) return fail("shot needs a .png or .pbm file");
      step.file = std::string(file);
      steps.push_back(step);
    } else {
      return fail("unknown step '" + std::string(verb) + "'");
    }
    if (end == text.size()) break;
  }
  return steps;
}

}  // namespace sj
