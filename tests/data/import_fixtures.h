// Small activity files for the import tests, written as text by the tests themselves: GPX tracks from
// lists of points, TCX activities from laps, a scratch directory and a zone setting that undo themselves.
#pragma once
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace sj::test {

struct Point {
  double lat, lon;
  const char* time;  // nullptr: none
};
using Seg = std::vector<Point>;

inline std::string gpx_track(const std::vector<Seg>& segments, const char* type = nullptr) {
  std::string s = "  <trk>\n    <name>Morning</name>\n";
  if (type) s += std::string("    <type>") + type + "</type>\n";
  for (const Seg& seg : segments) {
    s += "    <trkseg>\n";
    for (const Point& p : seg) {
      s += "      <trkpt lat=\"" + std::to_string(p.lat) + "\" lon=\"" + std::to_string(p.lon) + "\">";
      s += "<ele>400.5</ele>";
      if (p.time) s += std::string("<time>") + p.time + "</time>";
      s += "</trkpt>\n";
    }
    s += "    </trkseg>\n";
  }
  return s + "  </trk>\n";
}

inline std::string gpx(const std::string& tracks, const char* version = "1.1") {
  return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"") + version +
         "\" creator=\"test\" xmlns=\"http://www.topografix.com/GPX/" + (version[2] == '0' ? "1/0" : "1/1") +
         "\">\n" + tracks + "</gpx>\n";
}

struct Lap {
  const char* start;
  double seconds, metres;
};

inline std::string tcx_activity(const char* sport, const char* id, const std::vector<Lap>& laps) {
  std::string s = std::string("    <Activity Sport=\"") + sport + "\">\n";
  if (id) s += std::string("      <Id>") + id + "</Id>\n";
  for (const Lap& l : laps)
    s += std::string("      <Lap StartTime=\"") + l.start + "\"><TotalTimeSeconds>" + std::to_string(l.seconds) +
         "</TotalTimeSeconds><DistanceMeters>" + std::to_string(l.metres) +
         "</DistanceMeters><Calories>1</Calories></Lap>\n";
  return s + "    </Activity>\n";
}

inline std::string tcx(const std::string& activities) {
  return "<?xml version=\"1.0\"?>\n<TrainingCenterDatabase "
         "xmlns=\"http://www.garmin.com/xmlschemas/TrainingCenterDatabase/v2\">\n  <Activities>\n" +
         activities + "  </Activities>\n</TrainingCenterDatabase>\n";
}

// A directory of its own under the system's temporary one, removed at the end.
class ScratchDir {
public:
  ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "sj-import-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  void write(const std::string& name, const std::string& bytes) const {
    std::filesystem::create_directories(std::filesystem::path(*this / name).parent_path());
    std::ofstream(*this / name, std::ios::binary) << bytes;
  }
  std::string read(const std::string& name) const {
    std::ifstream in(*this / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  bool exists(const std::string& name) const { return std::filesystem::exists(*this / name); }

private:
  std::string path_;
};

// The time zone for the life of the object (a POSIX TZ text: "UTC0", "AAA-10" is ten hours east).
class ZoneSetting {
public:
  explicit ZoneSetting(const char* tz) {
    if (const char* old = std::getenv("TZ")) old_ = old;
    ::setenv("TZ", tz, 1);
    ::tzset();
  }
  ~ZoneSetting() {
    if (old_) {
      ::setenv("TZ", old_->c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }

private:
  std::optional<std::string> old_;
};

}  // namespace sj::test
