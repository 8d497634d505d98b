// The program in a real xterm that shows sixel images (xterm -ti vt340 under Xvfb): the graphics
// screens must show, pixel for pixel, the program's own picture of the same screen scaled to the
// image's size, at the place the terminal's size gives; the end leaves no image behind.
#include <gtest/gtest.h>

#include <png.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "support/headless_run.h"
#include "window/x_session.h"

namespace sj::test {
namespace {

using namespace std::chrono_literals;

// xterm's "fixed" font is 6 x 13 pixels; with no inner border the cells start at the window's corner.
constexpr int cell_w = 6, cell_h = 13;
// 640 x 400 (scale 1) takes 107 columns and 31 rows.
constexpr int image_columns = 107, image_rows = 31;

// Where the image lies in a window of that many pixels: centred in whole cells, the last row kept free.
struct Place {
  int x = 0, y = 0;
};
Place place_in(int window_w, int window_h) {
  const int columns = window_w / cell_w, rows = window_h / cell_h;
  return {(columns - image_columns) / 2 * cell_w, (rows - 1 - image_rows) / 2 * cell_h};
}

// A PNG of the program's (F12) read back as a picture.
std::optional<Picture> read_png(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
  image.format = PNG_FORMAT_GRAY;
  std::vector<unsigned char> grey(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, grey.data(), 0, nullptr)) return std::nullopt;
  Picture p{static_cast<int>(image.width), static_cast<int>(image.height), std::vector<bool>(grey.size())};
  for (std::size_t i = 0; i < grey.size(); ++i) p.on[i] = grey[i] > 127;
  return p;
}

class XtermRun : public ::testing::Test {
protected:
  void SetUp() override {
    if (std::string m = missing_tool({"xterm", "Xvfb", "xdotool", "import"}); !m.empty()) {
      GTEST_SKIP() << m << " is not installed (Debian: xterm, xvfb, xdotool, imagemagick; scripts/setup.sh installs "
                   << "them with SJ_SETUP_TEST_TOOLS=1): images in a real terminal are not tested";
    }
    x_.emplace();
    if (!x_->up()) GTEST_SKIP() << "Xvfb did not start: images in a real terminal are not tested";
    run_dir_ = dir_.path() / "run";
    std::filesystem::create_directory(run_dir_);
    std::filesystem::copy_file(std::filesystem::path(SJ_SOURCE_DIR) / "examples" / "88.DAT", run_dir_ / "88.DAT");
    // A multiplexer around the tests would turn the images off: the program must not think it is in one.
    const std::string line = "unset TMUX STY; '" SJ_BINARY "' --ui terminal 2>stderr.txt; echo $? > status.txt";
    ASSERT_TRUE(xterm_.start({"xterm", "-ti", "vt340", "-geometry", "110x33", "-fn", "fixed", "-b", "0", "+sb",
                              "-hold", "-T", "sj-xterm-test", "-e", "sh", "-c", line},
                             run_dir_.string(), {"DISPLAY=" + x_->display()}, (run_dir_ / "xterm.txt").string(),
                             (run_dir_ / "xterm.txt").string()));
    const auto end = Clock::now() + 15s;
    while (window_.empty() && Clock::now() < end && xterm_.running()) {
      if (auto out = shell_output(x_->with_display("xdotool search --name '^sj-xterm-test$' 2>/dev/null")))
        std::istringstream(*out) >> window_;
      if (window_.empty()) std::this_thread::sleep_for(50ms);
    }
    ASSERT_FALSE(window_.empty()) << "no xterm window appeared: " << dir_.read("run/xterm.txt");
    bool focused = false;
    for (const auto focus_end = Clock::now() + 20s; !focused && Clock::now() < focus_end;) {
      focused = x_->run("xdotool windowfocus --sync " + window_);
      if (!focused) std::this_thread::sleep_for(100ms);
    }
    if (!focused) GTEST_SKIP() << "Xvfb did not give xterm the keyboard within 20 s: nothing to test";
    // The pointer off the window, so that only the moves of a test report.
    xdotool("mousemove 1590 1190");
    // The title screen is text alone (characters, no image): the program has started once it answers.
    std::this_thread::sleep_for(500ms);
  }

  void xdotool(const std::string& args) { ASSERT_TRUE(x_->run("xdotool " + args)) << "xdotool " << args; }

  void window_size(int* w, int* h) {
    auto out = shell_output(x_->with_display("xdotool getwindowgeometry --shell " + window_));
    ASSERT_TRUE(out);
    std::istringstream in(*out);
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("WIDTH=", 0) == 0) *w = std::stoi(line.substr(6));
      if (line.rfind("HEIGHT=", 0) == 0) *h = std::stoi(line.substr(7));
    }
  }

  std::optional<Picture> shot() {
    const std::string file = (dir_.path() / "shot.ppm").string();
    if (!x_->run("import -window " + window_ + " -depth 8 ppm:'" + file + "'")) return std::nullopt;
    return read_netpbm(file);
  }

  std::optional<Picture> headless_picture(const std::string& script) {
    dir_.write("steps.txt", script + "wait\nwait\nwait\n");
    const std::string cmd = "cd '" + dir_.path().string() + "' && cp run/88.DAT . && '" SJ_BINARY
                            "' --script steps.txt --image-out expected.pbm >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) return std::nullopt;
    return read_netpbm((dir_.path() / "expected.pbm").string());
  }

  // What differs between the window and the screen picture as an image of scale 1 (each screen pixel
  // one wide and two high) at `at`; the empty text when nothing does.
  static std::string difference(const Picture& window, const Picture& screen, Place at) {
    if (at.x + 640 > window.w || at.y + 400 > window.h) return "the window is too small for the image";
    long wrong = 0;
    std::string first;
    for (int y = 0; y < 400; ++y)
      for (int x = 0; x < 640; ++x)
        if (window.at(at.x + x, at.y + y) != screen.at(x, y / 2) && wrong++ == 0)
          first = "window pixel (" + std::to_string(at.x + x) + ", " + std::to_string(at.y + y) + ") for screen pixel (" +
                  std::to_string(x) + ", " + std::to_string(y / 2) + ")";
    if (wrong == 0) return {};
    return std::to_string(wrong) + " pixels differ, the first " + first;
  }

  // The window comes to show the picture at the place its size gives.
  void expect_image(const Picture& want, const std::string& what) {
    std::string why = "no picture of the window could be taken";
    for (const auto end = Clock::now() + 15s; Clock::now() < end; std::this_thread::sleep_for(100ms)) {
      int w = 0, h = 0;
      window_size(&w, &h);
      if (auto s = shot()) {
        why = difference(*s, want, place_in(s->w, s->h));
        if (why.empty()) return;
      }
    }
    const std::string keep = (start_dir_ / (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                                            "-xterm.ppm")).string();
    std::error_code ec;
    std::filesystem::copy_file(dir_.path() / "shot.ppm", keep, std::filesystem::copy_options::overwrite_existing, ec);
    ADD_FAILURE() << what << ": " << why << " (the window: " << keep << "); the program's stderr: "
                  << dir_.read("run/stderr.txt");
  }

  void expect_headless_image(const std::string& script) {
    std::optional<Picture> want = headless_picture(script);
    ASSERT_TRUE(want && want->w == 640 && want->h == 200) << "no headless picture for\n" << script;
    expect_image(*want, "the image of\n" + script);
  }

  // The newest F12 picture in the run's folder.
  std::string wait_for_f12_picture() {
    for (const auto end = Clock::now() + 10s; Clock::now() < end; std::this_thread::sleep_for(50ms)) {
      for (const auto& e : std::filesystem::directory_iterator(run_dir_)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("stridejournal-", 0) == 0 && e.path().extension() == ".png") {
          std::this_thread::sleep_for(200ms);  // written in one go: a moment to be closed
          return e.path().string();
        }
      }
    }
    return {};
  }

  std::optional<int> wait_status() {
    for (const auto end = Clock::now() + 10s; Clock::now() < end; std::this_thread::sleep_for(50ms)) {
      std::string s = dir_.read("run/status.txt");
      if (!s.empty() && s.back() == '\n') return std::stoi(s);
    }
    return std::nullopt;
  }

  const std::filesystem::path start_dir_ = std::filesystem::current_path();
  TempDir dir_;
  std::filesystem::path run_dir_;
  std::optional<Xvfb> x_;
  Child xterm_;
  std::string window_;
};

TEST_F(XtermRun, GraphScreensAreThePicturesOwnPixels) {
  xdotool("key x");
  expect_headless_image("key x\n");
  xdotool("key M");
  xdotool("type 88");
  xdotool("key Return");
  expect_headless_image("key x\nkey M\nline 88\n");
  // The month graph, chosen in the picker by a click on June (screen pixel 270, 66), which the
  // pointer reaches through the image's place: scale 1, two terminal rows to a screen row.
  xdotool("key x");
  xdotool("key G");
  expect_headless_image("key x\nkey M\nline 88\nkey x\nkey G\n");
  const Place at = place_in(660, 429);
  xdotool("mousemove --window " + window_ + " " + std::to_string(at.x + 270) + " " + std::to_string(at.y + 133));
  xdotool("click 1");
  // (The script waits for the picker before the click: a script's click may otherwise reach the menu.)
  expect_headless_image("key x\nkey M\nline 88\nkey x\nkey G\nwait\nwait\nclick 270 66\n");
  // F12's picture of that screen is what the terminal shows.
  xdotool("key F12");
  const std::string saved = wait_for_f12_picture();
  ASSERT_FALSE(saved.empty()) << "no F12 picture";
  std::optional<Picture> own = read_png(saved);
  ASSERT_TRUE(own && own->w == 640 && own->h == 200);
  expect_image(*own, "the F12 picture of the month graph");
}

TEST_F(XtermRun, ResizeRedrawsAtTheNewPlace) {
  xdotool("key x");
  expect_headless_image("key x\n");
  xdotool("windowsize --sync " + window_ + " 1000 700");
  expect_headless_image("key x\n");
  int w = 0, h = 0;
  window_size(&w, &h);
  EXPECT_GT(place_in(w, h).x, place_in(660, 429).x) << "the test's resize did not take";
}

TEST_F(XtermRun, TheEndLeavesNoImageBehind) {
  xdotool("key x");
  expect_headless_image("key x\n");
  xdotool("key E");
  std::optional<int> status = wait_status();
  ASSERT_TRUE(status) << "the run did not end; stderr: " << dir_.read("run/stderr.txt");
  EXPECT_EQ(*status, 0);
  // The normal screen is back, empty but for the cursor: xterm's light background everywhere else.
  std::optional<Picture> s;
  long dark = 0;
  for (const auto end = Clock::now() + 5s; Clock::now() < end; std::this_thread::sleep_for(100ms)) {
    s = shot();
    if (!s) continue;
    dark = 0;
    for (bool on : s->on) dark += on ? 0 : 1;
    if (dark < 200) break;
  }
  ASSERT_TRUE(s);
  EXPECT_LT(dark, 200) << "dark pixels on the normal screen after the run: an image stayed behind";
}

}  // namespace
}  // namespace sj::test
