#include "ui/terminal/pixel_detection.h"

#include <charconv>
#include <vector>

namespace sj::term {

namespace {

// The image id of the kitty query: the answer names it.
constexpr std::string_view kitty_query_id = "31";
// Cells or images larger than this are no answer of a real terminal.
constexpr int largest_cell = 1000;
constexpr int largest_image = 100000;

// The numbers of "a;b;c"; nullopt when a field is not a plain number.
std::optional<std::vector<int>> numbers(std::string_view text) {
  std::vector<int> out;
  std::size_t start = 0;
  for (;;) {
    std::size_t end = text.find(';', start);
    if (end == std::string_view::npos) end = text.size();
    int v = 0;
    auto [ptr, ec] = std::from_chars(text.data() + start, text.data() + end, v);
    if (ec != std::errc() || ptr != text.data() + end) return std::nullopt;
    out.push_back(v);
    if (end == text.size()) return out;
    start = end + 1;
  }
}

}  // namespace

std::optional<PixelChoice> parse_pixel_choice(std::string_view text) {
  if (text == "auto") return PixelChoice::automatic;
  if (text == "sixel") return PixelChoice::sixel;
  if (text == "kitty") return PixelChoice::kitty;
  if (text == "cells") return PixelChoice::cells;
  return std::nullopt;
}

std::string pixel_queries() {
  return "\x1b_Gi=" + std::string(kitty_query_id) + ",s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\\x1b[16t\x1b[?2;1;0S";
}

bool inside_multiplexer(const char* tmux, const char* sty, const char* term) {
  auto set = [](const char* v) { return v != nullptr && *v != '\0'; };
  std::string_view t = term != nullptr ? term : "";
  return set(tmux) || set(sty) || t.starts_with("tmux") || t.starts_with("screen");
}

bool attributes_offer_sixel(std::string_view parameters) {
  auto n = numbers(parameters);
  if (!n) return false;
  for (std::size_t i = 1; i < n->size(); ++i)
    if ((*n)[i] == 4) return true;
  return false;
}

bool kitty_answer_ok(std::string_view apc) {
  if (!apc.starts_with('G')) return false;
  apc.remove_prefix(1);
  std::size_t semi = apc.find(';');
  if (semi == std::string_view::npos || apc.substr(semi + 1) != "OK") return false;
  // The keys: the query's own id among them.
  std::string_view keys = apc.substr(0, semi);
  std::size_t start = 0;
  for (;;) {
    std::size_t end = keys.find(',', start);
    if (end == std::string_view::npos) end = keys.size();
    std::string_view key = keys.substr(start, end - start);
    if (key.starts_with("i=") && key.substr(2) == kitty_query_id) return true;
    if (end == keys.size()) return false;
    start = end + 1;
  }
}

void PixelAnswers::take(const InputEvent& event) {
  if (event.kind == InputEvent::attributes) {
    if (attributes_offer_sixel(event.text)) sixel = true;
  } else if (event.kind == InputEvent::string_answer) {
    if (kitty_answer_ok(event.text)) kitty = true;
  } else if (event.kind == InputEvent::report && event.text.size() > 1) {
    std::string_view t = event.text;
    const char final_byte = t.back();
    t.remove_suffix(1);
    if (final_byte == 't') {
      // CSI 6 ; height ; width t: a cell in pixels.
      auto n = numbers(t);
      if (n && n->size() == 3 && (*n)[0] == 6 && (*n)[1] > 0 && (*n)[2] > 0 && (*n)[1] <= largest_cell &&
          (*n)[2] <= largest_cell) {
        cell_height = (*n)[1];
        cell_width = (*n)[2];
      }
    } else if (final_byte == 'S' && t.starts_with('?')) {
      // CSI ? 2 ; 0 ; width ; height S: the largest sixel image, status 0 being success.
      auto n = numbers(t.substr(1));
      if (n && n->size() == 4 && (*n)[0] == 2 && (*n)[1] == 0 && (*n)[2] > 0 && (*n)[3] > 0 &&
          (*n)[2] <= largest_image && (*n)[3] <= largest_image) {
        max_width = (*n)[2];
        max_height = (*n)[3];
      }
    }
  }
}

PixelMode choose_pixel_mode(PixelChoice choice, const PixelAnswers& answers, bool multiplexer) {
  switch (choice) {
    case PixelChoice::cells: return PixelMode::cells;
    case PixelChoice::sixel: return PixelMode::sixel;
    case PixelChoice::kitty: return PixelMode::kitty;
    case PixelChoice::automatic: break;
  }
  if (multiplexer) return PixelMode::cells;
  // The kitty protocol places images to the pixel and never scrolls: the better of the two.
  if (answers.kitty) return PixelMode::kitty;
  if (answers.sixel) return PixelMode::sixel;
  return PixelMode::cells;
}

}  // namespace sj::term
