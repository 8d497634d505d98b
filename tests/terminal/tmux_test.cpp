// The real program in a real terminal emulator (tmux): keys, mouse reports, the screen read back, and
// the terminal's settings after the run.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string run(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

std::string quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// The terminal column (counted from 0) where text starts in a row of UTF-8.
std::size_t column_of(const std::string& row, const std::string& text) {
  std::size_t at = row.find(text);
  if (at == std::string::npos) return at;
  std::size_t column = 0;
  for (std::size_t i = 0; i < at; ++i)
    if ((static_cast<unsigned char>(row[i]) & 0xc0) != 0x80) ++column;
  return column;
}

bool have_tmux() { return std::system("tmux -V >/dev/null 2>&1") == 0; }

std::string read_file(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// One tmux server of its own, with one window running a shell in a fresh working folder.
class Tmux {
public:
  Tmux(int width, int height) {
    static int count = 0;
    socket_ = "sj-terminal-test-" + std::to_string(getpid()) + "-" + std::to_string(++count);
    dir_ = fs::temp_directory_path() / socket_;
    fs::create_directories(dir_);
    run(tmux() + " new-session -d -s t -x " + std::to_string(width) + " -y " + std::to_string(height) +
        " -c " + quote(dir_.string()) + " 'sh'");
  }
  ~Tmux() {
    run(tmux() + " kill-server 2>/dev/null");
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  std::string tmux() const { return "tmux -f /dev/null -L " + socket_; }
  const fs::path& dir() const { return dir_; }

  // Types a shell command line and Enter.
  void shell(const std::string& line) { run(tmux() + " send-keys -t t -l " + quote(line) + " \\; send-keys -t t Enter"); }
  // Sends keys as tmux names them (x, Enter, C-c).
  void keys(const std::string& names) { run(tmux() + " send-keys -t t " + names); }
  // Sends bytes as they stand (mouse reports).
  void bytes(const std::string& text) { run(tmux() + " send-keys -t t -l " + quote(text)); }
  void resize(int width, int height) {
    run(tmux() + " resize-window -t t -x " + std::to_string(width) + " -y " + std::to_string(height));
  }
  std::vector<std::string> screen(bool attributes = false) {
    std::string text = run(tmux() + " capture-pane -p " + (attributes ? "-e " : "") + "-t t");
    std::vector<std::string> rows;
    std::stringstream s(text);
    for (std::string line; std::getline(s, line);) rows.push_back(line);
    return rows;
  }
  // Waits (up to a generous limit, so a slow machine still passes) until some row holds the text.
  bool wait_for(const std::string& text, bool attributes = false) {
    for (int i = 0; i < 200; ++i) {
      for (const auto& row : screen(attributes))
        if (row.find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  // Waits until the shell has printed a failure status ("status=" and a number other than 0).
  bool wait_for_status() {
    for (int i = 0; i < 200; ++i) {
      for (const auto& row : screen()) {
        auto at = row.find("status=");
        if (at != std::string::npos && at + 7 < row.size() && row[at + 7] >= '1' && row[at + 7] <= '9') return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  // From the title screen to the menu by a key: whether both came.
  bool to_menu() {
    if (!wait_for("TYPE ANY KEY TO CONTINUE")) return false;
    keys("x");
    return wait_for("STRIDEJOURNAL Version 3.3");
  }
  std::string row_with(const std::string& text, bool attributes = false) {
    for (const auto& row : screen(attributes))
      if (row.find(text) != std::string::npos) return row;
    return {};
  }
  // The program's process: the shell's child.
  std::string program_pid() {
    std::string shell = run(tmux() + " display -p -t t '#{pane_pid}'");
    while (!shell.empty() && shell.back() == '\n') shell.pop_back();
    std::string children = read_file("/proc/" + shell + "/task/" + shell + "/children");
    return children.substr(0, children.find(' '));
  }

private:
  std::string socket_;
  fs::path dir_;
};

const std::string program = std::string(SJ_BINARY) + " --ui terminal";
// The shell line that runs the program between two readings of the terminal's settings.
// The settings after the run are saved before the status is shown, so a test that has seen the status
// can read them.
const std::string run_line = "stty -g > before; " + program + "; s=$?; stty -g > after; echo status=$s";

// SGR mouse reports at a terminal cell (column, row counted from 1).
std::string motion(int column, int row) { return "\x1b[<35;" + std::to_string(column) + ";" + std::to_string(row) + "M"; }
std::string click(int column, int row) {
  std::string at = std::to_string(column) + ";" + std::to_string(row);
  return "\x1b[<0;" + at + "M\x1b[<0;" + at + "m";
}

#define NEED_TMUX() \
  if (!have_tmux()) GTEST_SKIP() << "tmux is not installed: the terminal tests need it (apt-get install tmux)"

// In a 100 x 30 terminal the screen is centred: its row r is terminal row r + 2, column c is c + 10.
constexpr int row_offset = 2, column_offset = 10;

TEST(TerminalInTmux, TitleThenMenuByKeyAndEndByE) {
  NEED_TMUX();
  Tmux t(100, 30);
  t.shell(run_line);
  ASSERT_TRUE(t.wait_for("TYPE ANY KEY TO CONTINUE")) << "the title screen";
  t.keys("x");
  ASSERT_TRUE(t.wait_for("STRIDEJOURNAL Version 3.3")) << "the menu after a key";
  std::string item = t.row_with("To end,");
  EXPECT_EQ(column_of(item, "To end,"), static_cast<std::size_t>(12 + column_offset)) << "column 13 of the screen";
  t.keys("E");
  ASSERT_TRUE(t.wait_for("status=0")) << "E ends the run";
  EXPECT_EQ(t.row_with("STRIDEJOURNAL Version"), "") << "the normal screen is back";
}

TEST(TerminalInTmux, SettingsAfterTheRunAreThoseBefore) {
  NEED_TMUX();
  Tmux t(100, 30);
  t.shell(run_line);
  ASSERT_TRUE(t.to_menu()) << "the title, then the menu after a key";
  t.keys("e");
  ASSERT_TRUE(t.wait_for("status=0"));
  std::string before = read_file(t.dir() / "before");
  ASSERT_FALSE(before.empty());
  EXPECT_EQ(read_file(t.dir() / "after"), before) << "stty -g differs after the run";
}

TEST(TerminalInTmux, MouseMovesTheBarAndClickChooses) {
  NEED_TMUX();
  Tmux t(100, 30);
  t.shell(run_line);
  ASSERT_TRUE(t.to_menu()) << "the title, then the menu after a key";
  // Over the race table item (screen row 15): the bar follows, in reverse video.
  t.bytes(motion(40, 15 + row_offset));
  ASSERT_TRUE(t.wait_for("\x1b[7mFor\x1b[0m", true));
  EXPECT_NE(t.row_with("\x1b[7mFor", true).find("race"), std::string::npos) << "the bar is on the race row";
  EXPECT_EQ(t.row_with("\x1b[7mTo", true), "") << "and no longer on the first item";
  // A click on the end item (row 18) ends the run.
  t.bytes(click(30, 18 + row_offset));
  EXPECT_TRUE(t.wait_for("status=0"));
}

TEST(TerminalInTmux, CtrlCInLineInputBreaksOnTheNormalScreen) {
  NEED_TMUX();
  Tmux t(100, 30);
  t.shell(run_line);
  ASSERT_TRUE(t.to_menu()) << "the title, then the menu after a key";
  EXPECT_EQ(run(t.tmux() + " display -p -t t '#{cursor_flag}'"), "0\n") << "no cursor in the menu";
  t.keys("Y");
  ASSERT_TRUE(t.wait_for("ENTER THE LAST TWO DIGITS"));
  t.keys("8");
  ASSERT_TRUE(t.wait_for("ACCESSED 8"));
  std::string row = t.row_with("ACCESSED 8");
  std::string at = std::to_string(column_of(row, "ACCESSED 8") + 10) + "\n";
  EXPECT_EQ(run(t.tmux() + " display -p -t t '#{cursor_flag}'"), "1\n") << "the cursor shows while a line is typed";
  EXPECT_EQ(run(t.tmux() + " display -p -t t '#{cursor_x}'"), at) << "right after the typed 8";
  t.keys("C-c");
  ASSERT_TRUE(t.wait_for("status=130"));
  EXPECT_NE(t.row_with("*Break*"), "") << "the break message stays readable";
  EXPECT_EQ(read_file(t.dir() / "after"), read_file(t.dir() / "before"));
}

struct SignalCase {
  const char* id;
  const char* signal;
  const char* status;  // as the shell reports it; empty: any failure status (a sanitizer may report a crash)
};

class TerminalSignals : public ::testing::TestWithParam<SignalCase> {};

// Ending signals end the run through the front end's poll; a crash signal restores the terminal from
// its handler and then takes its course.
TEST_P(TerminalSignals, RestoreTheTerminal) {
  NEED_TMUX();
  const SignalCase& c = GetParam();
  Tmux t(100, 30);
  t.shell(run_line);
  ASSERT_TRUE(t.to_menu()) << "the title, then the menu after a key";
  std::string pid = t.program_pid();
  ASSERT_FALSE(pid.empty());
  run(std::string("kill -") + c.signal + " " + pid);
  if (*c.status) {
    ASSERT_TRUE(t.wait_for(std::string("status=") + c.status)) << c.id;
  } else {
    ASSERT_TRUE(t.wait_for_status()) << c.id;
  }
  EXPECT_EQ(t.row_with("STRIDEJOURNAL Version"), "") << c.id << ": the normal screen is back";
  EXPECT_EQ(read_file(t.dir() / "after"), read_file(t.dir() / "before")) << c.id << ": stty -g differs";
  std::string modes = run(t.tmux() + " display -p -t t '#{cursor_flag}#{alternate_on}#{mouse_any_flag}'");
  EXPECT_EQ(modes, "100\n") << c.id << ": cursor shown, alternate screen and mouse reports off";
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminalSignals,
                         ::testing::Values(SignalCase{"term", "TERM", "143"}, SignalCase{"hangup", "HUP", "129"},
                                           SignalCase{"segv", "SEGV", ""}, SignalCase{"abort", "ABRT", "134"}),
                         [](const auto& info) { return std::string(info.param.id); });

// The screen's rows as the pane shows them: the 80 columns after the offset, trailing blanks removed.
std::vector<std::string> screen_rows(const std::vector<std::string>& pane) {
  std::vector<std::string> rows;
  for (int r = 0; r < 25; ++r) {
    const std::string& line = r + row_offset < static_cast<int>(pane.size()) ? pane[r + row_offset] : "";
    std::string cut;
    std::size_t column = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
      if ((static_cast<unsigned char>(line[i]) & 0xc0) != 0x80) ++column;
      if (column > column_offset && column <= column_offset + 80) cut += line[i];
    }
    while (!cut.empty() && cut.back() == ' ') cut.pop_back();
    rows.push_back(cut);
  }
  return rows;
}

TEST(TerminalInTmux, RecordingReplaysToTheSameScreen) {
  NEED_TMUX();
  Tmux t(100, 30);
  t.shell(program + " --record run.txt; echo status=$?");
  ASSERT_TRUE(t.to_menu()) << "the title, then the menu after a key";
  t.bytes(motion(40, 13 + row_offset));
  ASSERT_TRUE(t.wait_for("\x1b[7mFor\x1b[0m", true));
  t.bytes(click(40, 16 + row_offset));  // the year choice: a prompt
  ASSERT_TRUE(t.wait_for("ENTER THE LAST TWO DIGITS"));
  t.keys("9 5 BSpace 7");
  ASSERT_TRUE(t.wait_for("ACCESSED 97"));
  std::vector<std::string> live = screen_rows(t.screen());
  run("kill -TERM " + t.program_pid());
  ASSERT_TRUE(t.wait_for("status=143"));
  std::string replay = run("cd " + quote(t.dir().string()) + " && " + SJ_BINARY +
                           " --script run.txt --screen-out replayed.txt 2>&1; echo status=$?");
  EXPECT_NE(replay.find("status=0"), std::string::npos) << replay;
  std::vector<std::string> replayed;
  std::stringstream s(read_file(t.dir() / "replayed.txt"));
  for (std::string line; std::getline(s, line);) replayed.push_back(line);
  EXPECT_EQ(replayed, live) << "the script:\n" << read_file(t.dir() / "run.txt");
}

TEST(TerminalInTmux, F12SavesThePicture) {
  NEED_TMUX();
  Tmux t(100, 30);
  t.shell(program);
  ASSERT_TRUE(t.wait_for("TYPE ANY KEY TO CONTINUE"));
  t.keys("F12");
  ASSERT_TRUE(t.wait_for("saved stridejournal-"));
  std::string name = t.row_with("saved stridejournal-");
  name = name.substr(name.find("stridejournal-"));
  while (!name.empty() && name.back() == ' ') name.pop_back();
  EXPECT_EQ(name.size(), std::string("stridejournal-20261223-011500.png").size()) << name;
  std::string head = read_file(t.dir() / name).substr(0, 8);
  EXPECT_EQ(head, "\x89PNG\r\n\x1a\n") << "a PNG named " << name;
  t.keys("x");
  EXPECT_TRUE(t.wait_for("STRIDEJOURNAL Version 3.3")) << "F12 is no key of the program";
}

TEST(TerminalInTmux, SmallTerminalGetsAMessageAndWaitsForTheResize) {
  NEED_TMUX();
  Tmux t(60, 20);
  t.shell(program + "; echo status=$?");
  ASSERT_TRUE(t.wait_for("needs at least 80 x 25"));
  EXPECT_NE(t.row_with("This terminal is 60 x 20."), "");
  t.resize(100, 30);
  EXPECT_TRUE(t.wait_for("TYPE ANY KEY TO CONTINUE")) << "the title screen once there is room";
}

}  // namespace
