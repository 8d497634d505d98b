// Which image protocol the terminal offers and how big its cells are in pixels, read from its answers
// to the start's queries, and the choice of --pixels auto|sixel|kitty|cells made from them.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "ui/terminal/input_parser.h"

namespace sj::term {

enum class PixelMode { cells, sixel, kitty };
enum class PixelChoice { automatic, sixel, kitty, cells };

// "auto", "sixel", "kitty" or "cells".
std::optional<PixelChoice> parse_pixel_choice(std::string_view text);

// The queries sent before the device attributes query, whose answer ends the round: the kitty graphics
// query (a 1 x 1 image the terminal checks and does not keep), the cell size (CSI 16 t) and the largest
// sixel image (XTSMGRAPHICS).
std::string pixel_queries();

// Whether the environment is a terminal multiplexer (TMUX or STY set, TERM tmux* or screen*), which
// passes images through badly. Each argument is the variable's value, or null when it is not set.
bool inside_multiplexer(const char* tmux, const char* sty, const char* term);

// The parts of the answers that matter. Garbled or hostile answers leave the fields as they were.
struct PixelAnswers {
  bool sixel = false;                    // attribute 4 in the primary device attributes
  bool kitty = false;                    // the kitty query was answered OK
  int cell_width = 0, cell_height = 0;   // from CSI 16 t; 0 unknown
  int max_width = 0, max_height = 0;     // the largest sixel image; 0 unknown

  // Takes one event of the input parser; others are ignored.
  void take(const InputEvent& event);
};

// Attribute 4 among the attributes after the first (the first is the terminal's class).
bool attributes_offer_sixel(std::string_view parameters);
// The text of an APC answer ("Gi=31;OK"): whether it is the kitty protocol's OK to the query.
bool kitty_answer_ok(std::string_view apc);

PixelMode choose_pixel_mode(PixelChoice choice, const PixelAnswers& answers, bool multiplexer);

}  // namespace sj::term
