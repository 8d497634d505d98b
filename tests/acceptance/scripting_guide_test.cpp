// The scripting guide (docs/scripting.md) run as it stands, so that it cannot drift from the program.
// Before a fenced block, `<!-- file: NAME -->` writes the block as a file, `<!-- run -->` runs it with sh
// (`stridejournal` being the built program; standard output and error go to the file `output`), and
// `<!-- expect: NAME -->` checks that each of its lines, without its outer blanks, is found in a line of
// NAME, in order. Each `## ` section works in an empty folder of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "acceptance/program_run.h"

namespace sj {
namespace {

std::string trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

struct Block {
  std::string marker;  // "file: may.txt", "run", "expect: table.txt", or empty
  std::string text;
  int line = 0;        // where the block opens in the guide
};

struct Section {
  std::string title;
  std::vector<Block> blocks;
};

std::vector<Section> read_guide(const std::string& guide) {
  std::vector<Section> sections(1);
  std::string marker;
  const std::vector<std::string> lines = lines_of(guide);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    if (l.rfind("## ", 0) == 0) {
      sections.push_back(Section{l.substr(3), {}});
    } else if (l.rfind("<!-- ", 0) == 0 && l.size() > 9 && l.substr(l.size() - 4) == " -->") {
      marker = l.substr(5, l.size() - 9);
    } else if (l.rfind("```", 0) == 0) {
      Block b{marker, "", static_cast<int>(i + 1)};
      for (++i; i < lines.size() && lines[i].rfind("```", 0) != 0; ++i) b.text += lines[i] + "\n";
      sections.back().blocks.push_back(b);
      marker.clear();
    } else if (!trimmed(l).empty()) {
      marker.clear();  // a marker belongs to the block right below it
    }
  }
  return sections;
}

// `stridejournal` on the PATH of the examples is the built program.
class Guide : public ::testing::Test {
protected:
  void SetUp() override {
    std::ifstream in(std::string(SJ_SOURCE_DIR) + "/docs/scripting.md");
    ASSERT_TRUE(in) << "docs/scripting.md is missing";
    std::stringstream ss;
    ss << in.rdbuf();
    sections_ = read_guide(ss.str());
    std::filesystem::create_symlink(SJ_BINARY, bin_.path() / "stridejournal");
  }

  void run_section(const Section& s, int& runs) {
    test::TempDir dir;
    for (const Block& b : s.blocks) {
      const std::string where = "guide line " + std::to_string(b.line) + " (" + s.title + ")";
      if (b.marker.rfind("file: ", 0) == 0) {
        dir.write(b.marker.substr(6), b.text);
      } else if (b.marker == "run") {
        ++runs;
        dir.write(".example.sh", b.text);
        const std::string command = "cd " + test::shell_quoted(dir.path().string()) + " && PATH=" +
                                    test::shell_quoted(bin_.path().string()) + ":\"$PATH\" sh -e .example.sh >output 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << where << ": the example fails:\n"
                                                   << b.text << dir.read("output");
      } else if (b.marker.rfind("expect: ", 0) == 0) {
        const std::string name = b.marker.substr(8);
        const std::vector<std::string> have = lines_of(dir.read(name));
        std::size_t at = 0;
        for (const std::string& want : lines_of(b.text)) {
          if (trimmed(want).empty()) continue;
          while (at < have.size() && have[at].find(trimmed(want)) == std::string::npos) ++at;
          EXPECT_LT(at, have.size()) << where << ": " << name << " has no line with '" << trimmed(want)
                                     << "' (in order); it holds:\n" << dir.read(name);
          if (at < have.size()) ++at;
        }
      } else if (b.marker.empty()) {
        // A command of the program that no test runs would be free to drift.
        for (const std::string& l : lines_of(b.text))
          EXPECT_NE(trimmed(l).rfind("stridejournal ", 0), 0u) << where << ": an example that is not run: " << l;
      } else {
        ADD_FAILURE() << where << ": unknown marker '" << b.marker << "'";
      }
    }
  }

  std::vector<Section> sections_;
  test::TempDir bin_;
};

TEST_F(Guide, EveryExampleRunsAsWritten) {
  int runs = 0;
  for (const Section& s : sections_) run_section(s, runs);
  EXPECT_GE(runs, 5) << "the guide's examples are no longer found: are the markers still there?";
}

}  // namespace
}  // namespace sj
