// Choice screens: a letter key chooses, or with a mouse a click on the line under the highlight bar
// that follows the pointer's height (data entry's confirmations, the advice's race distance).
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "program/program.h"

namespace sj {

// Whether a key text is the capital `letter` typed in either case.
bool is_letter_key(std::string_view key_text, char letter);

// One option: its letter and the top pixel row of its line, where the bar stands over it.
struct ChoiceOption {
  char letter;
  std::int16_t bar_y;
};

// With a mouse the bar is drawn over the first option, then follows the pointer: it stands over the
// lowest option whose line begins at or above the pointer's height, else over the first. A key of an
// option's letter in either case, or the left button alone with the bar on its line, chooses it: its
// index is returned. Any other key goes to on_other_key, when there is one.
std::size_t choose_option(Program& p, std::span<const ChoiceOption> options,
                          void (*on_other_key)(Program&) = nullptr);

}  // namespace sj
