// The terminal's input bytes turned into events: keys as the keyboard's key texts, mouse reports and the
// terminal's answers to queries. Fed byte by byte, it knows nothing of the terminal itself.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sj::term {

struct InputEvent {
  enum Kind {
    key,          // text: a key text of the keyboard (one character, or two for keys without one)
    mouse,        // an xterm mouse report (SGR or the legacy three-byte form)
    mode_report,  // DECRPM answer: mode, value (0 unknown mode, 1/2 set/reset, 3/4 permanent)
    attributes,   // the primary device attributes answer (sent last, so it ends a query round)
    string_answer,  // text: an application program command (ESC _ ... ESC \ ), the kitty graphics answers
    report,         // text: a CSI report other answers do not cover (window "6;13;6t", "?2;0;800;480S")
  } kind = key;
  std::string text;
  // mouse: the button code as sent (bits 0-1 button, 32 motion, 64 wheel), the column and row (or the
  // pixel x and y under SGR-pixels) counted from 1, and whether it is a release.
  int code = 0, x = 0, y = 0;
  bool release = false;
  // mode_report
  int mode = 0, value = 0;

  friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

class InputParser {
public:
  void feed(std::string_view bytes, std::vector<InputEvent>& out);
  // An escape sequence has begun and not ended: the caller waits a short while for the rest, then
  // calls timeout(), which takes a lone Esc as the Esc key.
  bool pending() const { return state_ != State::ground || utf8_need_ > 0; }
  void timeout(std::vector<InputEvent>& out);

private:
  enum class State { ground, escape, csi, ss3, legacy_mouse, linux_function, skip_csi, apc, apc_escape };
  // One byte in each state.
  void ground_byte(std::uint8_t b, std::vector<InputEvent>& out);
  void escape_byte(std::uint8_t b, std::vector<InputEvent>& out);
  void csi_byte(std::uint8_t b, std::vector<InputEvent>& out);
  void ss3_byte(std::uint8_t b, std::vector<InputEvent>& out);
  void legacy_mouse_byte(std::uint8_t b, std::vector<InputEvent>& out);
  void skip_csi_byte(std::uint8_t b, std::vector<InputEvent>& out);
  void linux_function_byte(std::uint8_t b, std::vector<InputEvent>& out);
  void apc_byte(std::uint8_t b, std::vector<InputEvent>& out);
  void utf8_byte(std::uint8_t b, std::vector<InputEvent>& out);
  void end_csi(std::uint8_t final_byte, std::vector<InputEvent>& out);
  void end_ss3(std::uint8_t final_byte, std::vector<InputEvent>& out);

  State state_ = State::ground;
  std::string seq_;  // CSI parameter and intermediate bytes, the legacy mouse bytes, or an APC's text
  char32_t utf8_value_ = 0;
  int utf8_need_ = 0;
};

}  // namespace sj::term
